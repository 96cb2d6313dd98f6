// What one reading is made from, as the command line or a row of a list
// gives it, and the checks that the texts and dates pass on the way in.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/DateText.h"
#include "engine/DateTyping.h"

namespace zirvelon::cli {

// A bad argument, or a list that cannot be read on; the program ends with
// exit code 2. Its text, in UTF-8, is the message after "zirvelon-cli: ".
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

// A date as YYYY-MM-DD or DD.MM.YYYY (the day and the month also of one
// digit, 5.3.1985), blanks around it aside, read by the engine's reader of
// written dates, of the years 100 to 9999; or an InputError that names where
// the text came from and says whether the text is no date of these forms, a
// date with a two-digit year as spreadsheets show them (15.03.80), a year
// before 100 or a day that does not exist (31.02.1990).
// where is asked for only when the text is refused.
using Where = std::function<QString()>;
Date DateArgument(std::string_view utf8, const Where& where);

// A name text from UTF-8 to Windows-1251. A character that the set cannot
// hold is refused, named by its code point, as is a line break: each text
// is one line of the listing and of the report.
std::string NameArgument(std::string_view utf8, const Where& where);

// "row 5": a row of a list as a spreadsheet numbers it.
QString RowName(int row);

}  // namespace zirvelon::cli
