#include "cli/Input.h"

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

}  // namespace

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<unsigned> year = Digits(text.substr(0, 4));
  const std::optional<unsigned> month = Digits(text.substr(5, 2));
  const std::optional<unsigned> day = Digits(text.substr(8, 2));
  if (!year || !month || !day || *year == 0) return std::nullopt;
  const Date date{std::chrono::year{static_cast<int>(*year)}, std::chrono::month{*month}, std::chrono::day{*day}};
  if (!date.ok()) return std::nullopt;
  return date;
}

Date IsoDateArgument(std::string_view text, std::string_view where) {
  const std::optional<Date> date = ParseIsoDate(text);
  if (!date) {
    throw InputError(std::string(where) + ": \"" + std::string(text) + "\" is not a date of the form YYYY-MM-DD");
  }
  return *date;
}

std::string NameArgument(std::string_view utf8, std::string_view where) {
  std::string text = Utf8ToCp1251(utf8);
  if (text.find_first_of("\r\n") != std::string::npos) {
    throw InputError(std::string(where) + ": a name cannot hold a line break");
  }
  return text;
}

}  // namespace zirvelon::cli
