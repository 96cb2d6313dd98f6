// A list of people in a CSV file: UTF-8, a header row naming the columns
// surname, first, patronymic, nickname and birth in any order (letter case
// and blanks around the names aside), then one person per row. A column that the header leaves out is
// empty for everyone; an empty birth means no birth date. Columns with other
// names are ignored, so a list may carry notes or addresses beside the
// names.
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
};

// Reads the whole file image. A malformed file, a header that names a
// column twice or none of the five (a file saved with semicolons, say), a
// row with more or fewer fields than the header, a line break in a name or a
// bad birth date raise an InputError naming the row and column.
PeopleList ReadPeopleList(std::string_view csv);

}  // namespace zirvelon::cli
