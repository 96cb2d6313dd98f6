#include "cli/Input.h"

#include "cli/Texts.h"
#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

std::optional<unsigned> Digits(std::string_view text) {
  unsigned value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
  }
  return value;
}

// The day of the three digit runs, when each is one and it is a real day of
// the years 100 to 9999, those that the window's date picker takes.
std::optional<Date> RealDay(std::string_view year, std::string_view month, std::string_view day) {
  const std::optional<unsigned> y = Digits(year), m = Digits(month), d = Digits(day);
  if (!y || !m || !d || *y < 100) return std::nullopt;
  const Date date{std::chrono::year{static_cast<int>(*y)}, std::chrono::month{*m}, std::chrono::day{*d}};
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return RealDay(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
}

std::optional<Date> ParseDottedDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  return RealDay(text.substr(6, 4), text.substr(3, 2), text.substr(0, 2));
}

Date IsoDateArgument(std::string_view text, const QString& where) {
  const std::optional<Date> date = ParseIsoDate(text);
  if (!date)
    throw InputError(Message(where, Texts::tr("\"%1\" is not a date of the form YYYY-MM-DD").arg(FromUtf8(text))));
  return *date;
}

std::string NameArgument(std::string_view utf8, const QString& where) {
  std::string text = Utf8ToCp1251(utf8);
  if (text.find_first_of("\r\n") != std::string::npos) {
    throw InputError(Message(where, Texts::tr("a name cannot hold a line break")));
  }
  return text;
}

}  // namespace zirvelon::cli
