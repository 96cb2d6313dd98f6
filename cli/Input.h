// What one reading is made from, as the command line or a row of a list
// gives it, and the checks that the texts and dates pass on the way in.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/DateText.h"

namespace zirvelon::cli {

// A bad argument or a bad row of a list; the program ends with exit code 2.
// Its text, in UTF-8, is the message after "zirvelon-cli: ".
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The four texts in Windows-1251, and the birth date when there is one.
struct PersonInput {
  std::string surname;
  std::string first;
  std::string patronymic;
  std::string nickname;
  std::optional<Date> birth;
};

// A date written strictly as YYYY-MM-DD, a real day of the years 1 to 9999.
std::optional<Date> ParseIsoDate(std::string_view text);

// The same written DD.MM.YYYY, as Russian spreadsheets write dates.
std::optional<Date> ParseDottedDate(std::string_view text);

// A date as YYYY-MM-DD, or an InputError that names where the text came
// from.
Date IsoDateArgument(std::string_view text, const QString& where);

// A name text from UTF-8 to Windows-1251; what the set cannot hold, and
// malformed bytes, become "?". A line break is refused: each text is one
// line of the listing and of the report.
std::string NameArgument(std::string_view utf8, const QString& where);

}  // namespace zirvelon::cli
