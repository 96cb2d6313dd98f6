#include "cli/PeopleList.h"

#include <array>
#include <optional>

#include "cli/Csv.h"
#include "cli/Texts.h"
#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

enum Column { kSurname, kFirst, kPatronymic, kNickname, kBirth, kColumnCount };

// Each column's English and Russian name, in UTF-8.
constexpr std::array<std::array<std::string_view, 2>, kColumnCount> kColumnNames = {{
    {"surname", "фамилия"},
    {"first", "имя"},
    {"patronymic", "отчество"},
    {"nickname", "ник"},
    {"birth", "дата рождения"},
}};

constexpr std::string_view kBlanks = " ";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

// A column name as it is compared: in Windows-1251, without blanks around
// it, in small letters, ё as е.
std::string Key(std::string_view utf8) {
  std::string key = CharLowerBuff(Utf8ToCp1251(Trimmed(utf8)));
  for (char& byte : key) {
    if (byte == '\xB8') byte = '\xE5';
  }
  return key;
}

std::optional<Column> ColumnNamed(std::string_view name) {
  const std::string key = Key(name);
  for (int column = 0; column < kColumnCount; ++column) {
    for (std::string_view known : kColumnNames[column]) {
      if (key == Key(known)) return static_cast<Column>(column);
    }
  }
  return std::nullopt;
}

// "row 3 (line 4)": a text editor counts lines, a spreadsheet rows, and the
// two differ where a quoted field holds a line break.
QString RowName(int row, int line) { return Texts::tr("row %1 (line %2)").arg(row).arg(line); }

// A birth date as a spreadsheet writes it, YYYY-MM-DD or DD.MM.YYYY.
Date BirthDate(std::string_view text, const QString& where) {
  if (const std::optional<Date> date = ParseIsoDate(text)) return *date;
  if (const std::optional<Date> date = ParseDottedDate(text)) return *date;
  throw InputError(
      Message(where, Texts::tr("\"%1\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY").arg(FromUtf8(text))));
}

}  // namespace

PeopleList ReadPeopleList(std::string_view csv) {
  PeopleList list;
  // Text that is no UTF-8 comes from a Windows-1251 spreadsheet; as UTF-8 it
  // reads as one piece from then on.
  std::string decoded;
  list.readAsCp1251 = !csv.starts_with("\xEF\xBB\xBF") && !IsUtf8(csv);
  if (list.readAsCp1251) {
    decoded = Cp1251ToUtf8(csv);
    csv = decoded;
  }
  std::vector<CsvRecord> records;
  try {
    records = ParseCsv(csv);
  } catch (const CsvSyntaxError& error) {
    throw InputError(Message(Texts::tr("line %1").arg(error.Line()), QString::fromStdString(error.what())));
  }
  if (records.empty()) throw InputError(Texts::tr("no header row").toStdString());

  // For each field of a row, the column it fills, if any, and the column
  // names as the header writes them.
  const CsvRecord& header = records.front();
  std::vector<std::optional<Column>> fieldColumns;
  std::array<QString, kColumnCount> headerNames;
  for (const std::string& name : header.fields) {
    const std::optional<Column> column = ColumnNamed(name);
    if (!column) {
      list.ignoredColumns.push_back(name);
    } else if (!headerNames[*column].isNull()) {
      throw InputError(
          Message(RowName(1, header.line), Texts::tr("the column %1 is named twice").arg(FromUtf8(Trimmed(name)))));
    } else {
      headerNames[*column] = FromUtf8(Trimmed(name));
    }
    fieldColumns.push_back(column);
  }
  if (list.ignoredColumns.size() == fieldColumns.size()) {
    throw InputError(
        Message(RowName(1, header.line), Texts::tr("the header names none of the columns surname, first, patronymic, "
                                                   "nickname, birth (фамилия, имя, отчество, ник, дата рождения)")));
  }

  for (std::size_t index = 1; index < records.size(); ++index) {
    const CsvRecord& record = records[index];
    const int row = static_cast<int>(index) + 1;
    if (record.fields.size() != fieldColumns.size()) {
      throw InputError(
          Message(RowName(row, record.line), Texts::tr("the number of fields differs from the header's (%1, not %2)")
                                                 .arg(record.fields.size())
                                                 .arg(fieldColumns.size())));
    }
    ListEntry entry{row, {}};
    PersonInput& person = entry.person;
    for (std::size_t field = 0; field < fieldColumns.size(); ++field) {
      if (!fieldColumns[field]) continue;
      const Column column = *fieldColumns[field];
      const std::string& value = record.fields[field];
      const QString where = Texts::tr("%1, column %2").arg(RowName(row, record.line), headerNames[column]);
      switch (column) {
        case kSurname: person.surname = NameArgument(value, where); break;
        case kFirst: person.first = NameArgument(value, where); break;
        case kPatronymic: person.patronymic = NameArgument(value, where); break;
        case kNickname: person.nickname = NameArgument(value, where); break;
        case kBirth:
          if (!value.empty()) person.birth = BirthDate(value, where);
          break;
        case kColumnCount: break;
      }
    }
    list.entries.push_back(std::move(entry));
  }
  return list;
}

}  // namespace zirvelon::cli
