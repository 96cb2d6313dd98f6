#include "cli/PeopleList.h"

#include <array>
#include <optional>

#include "cli/Csv.h"

namespace zirvelon::cli {
namespace {

enum Column { kSurname, kFirst, kPatronymic, kNickname, kBirth, kColumnCount };
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {"surname", "first", "patronymic", "nickname",
                                                                     "birth"};

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// Header names are matched without blanks around them ("surname, first").
std::optional<Column> ColumnNamed(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string lower = AsciiLower(name.substr(first, name.find_last_not_of(' ') + 1 - first));
  for (int column = 0; column < kColumnCount; ++column) {
    if (lower == kColumnNames[column]) return static_cast<Column>(column);
  }
  return std::nullopt;
}

// "row 3 (line 4)": a text editor counts lines, a spreadsheet rows, and the
// two differ where a quoted field holds a line break.
std::string Fields(std::size_t count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

std::string RowName(int row, int line) { return "row " + std::to_string(row) + " (line " + std::to_string(line) + ")"; }

}  // namespace

PeopleList ReadPeopleList(std::string_view csv) {
  std::vector<CsvRecord> records;
  try {
    records = ParseCsv(csv);
  } catch (const CsvSyntaxError& error) {
    throw InputError("line " + std::to_string(error.Line()) + ": " + error.what());
  }
  if (records.empty()) throw InputError("no header row");

  PeopleList list;
  // For each field of a row, the column it fills, if any.
  std::vector<std::optional<Column>> fieldColumns;
  std::array<bool, kColumnCount> seen{};
  for (const std::string& name : records.front().fields) {
    const std::optional<Column> column = ColumnNamed(name);
    if (!column) {
      list.ignoredColumns.push_back(name);
    } else if (seen[*column]) {
      throw InputError(RowName(1, records.front().line) + ": the column " + std::string(kColumnNames[*column]) +
                       " is named twice");
    } else {
      seen[*column] = true;
    }
    fieldColumns.push_back(column);
  }
  if (list.ignoredColumns.size() == fieldColumns.size()) {
    throw InputError(RowName(1, records.front().line) +
                     ": the header names none of the columns surname, first, patronymic, nickname, birth");
  }

  for (std::size_t index = 1; index < records.size(); ++index) {
    const CsvRecord& record = records[index];
    const int row = static_cast<int>(index) + 1;
    if (record.fields.size() != fieldColumns.size()) {
      throw InputError(RowName(row, record.line) + " has " + Fields(record.fields.size()) + ", the header " +
                       Fields(fieldColumns.size()));
    }
    ListEntry entry{row, {}};
    PersonInput& person = entry.person;
    for (std::size_t field = 0; field < fieldColumns.size(); ++field) {
      if (!fieldColumns[field]) continue;
      const Column column = *fieldColumns[field];
      const std::string& value = record.fields[field];
      const std::string where = RowName(row, record.line) + ", column " + std::string(kColumnNames[column]);
      switch (column) {
        case kSurname: person.surname = NameArgument(value, where); break;
        case kFirst: person.first = NameArgument(value, where); break;
        case kPatronymic: person.patronymic = NameArgument(value, where); break;
        case kNickname: person.nickname = NameArgument(value, where); break;
        case kBirth:
          if (!value.empty()) person.birth = IsoDateArgument(value, where);
          break;
        case kColumnCount: break;
      }
    }
    list.entries.push_back(std::move(entry));
  }
  return list;
}

}  // namespace zirvelon::cli
