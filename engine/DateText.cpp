/*
 * Writes a date by walking the pattern one run of equal characters at a time, each run being a
 * number, a name or literal text. The month must be 1 to 12, as it indexes the names unchecked.
 */
#include "engine/DateText.h"

#include <cstdlib>
#include <iterator>

namespace zirvelon {
namespace {

// The value in decimal digits, at least width of them, after a minus sign
// where it is negative.
void AppendDigits(std::string& out, long value, int width) {
  char digits[24];
  char* first = std::end(digits);
  // Negated as unsigned, because the lowest long has no positive counterpart.
  unsigned long magnitude = value < 0 ? 0 - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // Digits come last first, so the buffer fills from its end; a zero still gets its one digit.
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) out += '-';
  const int count = static_cast<int>(std::end(digits) - first);
  if (count < width) out.append(static_cast<std::size_t>(width - count), '0');
  out.append(first, std::end(digits));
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
          // iso_encoding counts Monday as 1 and Sunday as 7, which fits the order of the names.
          const std::chrono::weekday weekday{std::chrono::sys_days{date}};
          out += names.longDayNames[weekday.iso_encoding() - 1];
        } else {
          AppendDigits(out, day, static_cast<int>(run));
        }
        break;
      case 'm':
        if (run >= 3) {
          out += names.longMonthNames[month - 1];
        } else {
          AppendDigits(out, month, static_cast<int>(run));
        }
        break;
      // The second remainder keeps negative years within 0 to 99: -1 gives 99, and 2005 gives
      // "05".
      case 'y': AppendDigits(out, run >= 3 ? year : ((year % 100) + 100) % 100, run >= 3 ? 4 : 2); break;
      default: out.append(run, letter);
    }
  }
  return out;
}

}  // namespace zirvelon
