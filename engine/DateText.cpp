/*
 * Writes a date by splitting the pattern into runs of one repeated character, each becoming a
 * number, a name or a plain copy.
 */
#include "engine/DateText.h"

#include <cstdlib>

namespace zirvelon {
namespace {

std::string Digits(long value, int width) {
  std::string text = std::to_string(std::labs(value));
  // The width is a minimum, so longer numbers stay whole; the sign comes on top of it: -5 in four
  // digits gives -0005.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::string FormatDate(std::string_view pattern, Date date, const DateNames& names) {
  const int year = static_cast<int>(date.year());
  const unsigned month = static_cast<unsigned>(date.month());
  const unsigned day = static_cast<unsigned>(date.day());
  std::string out;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char letter = pattern[pos];
    std::size_t run = 1;
    while (pos + run < pattern.size() && pattern[pos + run] == letter) ++run;
    pos += run;
    switch (letter) {
      case 'd':
        if (run >= 3) {
          const std::chrono::weekday weekday{std::chrono::sys_days{date}};
          // iso_encoding counts Monday as 1 and Sunday as 7, hence the 1 taken off.
          out += names.longDayNames[weekday.iso_encoding() - 1];
        } else {
          out += Digits(day, static_cast<int>(run));
        }
        break;
      case 'm': out += run >= 3 ? names.longMonthNames[month - 1] : Digits(month, static_cast<int>(run)); break;
      // The remainder of a negative year is negative, so 100 is added: -1 gives 99.
      case 'y': out += run >= 3 ? Digits(year, 4) : Digits(((year % 100) + 100) % 100, 2); break;
      default: out.append(run, letter);
    }
  }
  return out;
}

}  // namespace zirvelon
