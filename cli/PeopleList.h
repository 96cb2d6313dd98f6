// A list of people in a CSV file, as a spreadsheet saves it: a header row
// naming the columns, then one person per row. The columns are named in
// English or in Russian, in any order: surname or фамилия, first or имя,
// patronymic or отчество, nickname or ник, birth or дата рождения (letter
// case, ё for е and blanks around the names aside). A column that the
// header leaves out is empty for everyone; an empty birth means no birth
// date, and a birth date is written YYYY-MM-DD or DD.MM.YYYY. Columns with
// other names are ignored, so a list may carry notes or addresses beside the
// names. The file is UTF-8, with or without a byte-order mark, or else
// Windows-1251; its separator is a comma, a semicolon or a tab (CsvSeparator).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Input.h"

namespace zirvelon::cli {

struct ListEntry {
  int row = 0;  // the row number as a spreadsheet shows it: the header is row 1
  PersonInput person;
};

struct PeopleList {
  std::vector<ListEntry> entries;
  std::vector<std::string> ignoredColumns;  // header names, UTF-8
  // The file was no UTF-8 and was read as Windows-1251. A file that begins
  // with UTF-8's byte-order mark is UTF-8 whatever follows.
  bool readAsCp1251 = false;
};

// Reads the whole file image. A malformed file, a header that names a
// column twice or none of the five, a row with more or fewer fields than the
// header, a line break in a name or a bad birth date raise an InputError
// naming the row and column.
PeopleList ReadPeopleList(std::string_view csv);

}  // namespace zirvelon::cli
