// A list of people in a CSV file, as a spreadsheet saves it, read one row
// at a time: a header row naming the columns, then one person per row. The
// columns are named in English or in Russian, in any order: surname or
// фамилия, first or имя, patronymic or отчество, nickname or ник, birth or
// дата рождения (letter case, ё for е and blanks around the names aside). A
// column that the header leaves out is empty for everyone; an empty birth
// means no birth date, and a birth date is written YYYY-MM-DD or DD.MM.YYYY
// (also D.M.YYYY), read as DateArgument reads it.
// Columns with other names are ignored, so a list may carry notes or
// addresses beside the names. The file's encoding is TextDecoder's, its
// separator CsvReader's.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Csv.h"
#include "cli/Input.h"

namespace zirvelon::cli {

struct ListEntry {
  int row = 0;  // the row number as a spreadsheet shows it: the header is row 1
  PersonInput person;
  // Why the row gives no reading ("row 5, column birth: ..."); empty for a
  // good row.
  QString problem;
};

// A record as a list keeps it once read: its fields wherever they stand.
struct RecordView {
  int row = 0;
  std::span<const std::string_view> fields;
  std::span<const CellKind> kinds;  // of each field; empty where all are text
  QString problem;
};

class PeopleListReader {
 public:
  // Reads the header, the file in the encoding given, else in the one that
  // TextDecoder finds. A file that is no text, has no header row, or whose
  // header names a column twice or none of the five raises an InputError;
  // for a file not read as UTF-8 the last says which encoding it was read
  // in, since a header in another one reads as other letters.
  explicit PeopleListReader(ByteSource source, std::optional<TextEncoding> encoding = std::nullopt);
  // The same from the records of a spreadsheet's sheet, or of any other
  // reader.
  explicit PeopleListReader(std::unique_ptr<RecordReader> records);

  // The next row that holds anything; false at the end of the list. A row
  // whose cells are all empty is passed over. A row with more or fewer
  // fields than the header, a character that Windows-1251 lacks or a line
  // break in a name, or a bad birth date make it a bad row, with its
  // problem. Bytes that break the file's encoding raise an InputError.
  bool Next(ListEntry& entry);

  // The same in two steps, the second on any thread: the next record that
  // holds anything, and the entry that it gives.
  bool NextRecord(CsvRecord& record);
  void Fill(const RecordView& record, ListEntry& entry) const;

  const std::vector<std::string>& IgnoredColumns() const { return ignoredColumns_; }  // header names, UTF-8
  TextEncoding Encoding() const { return records_->Encoding(); }

 private:
  enum Column { kSurname, kFirst, kPatronymic, kNickname, kBirth, kColumnCount };

  void FillPerson(const RecordView& record, PersonInput& person) const;

  std::unique_ptr<RecordReader> records_;
  CsvRecord record_;
  std::vector<std::string_view> fields_;  // of record_, for Next
  std::vector<int> fieldColumns_;         // the column of each field, -1 for one that is ignored
  std::vector<std::string> ignoredColumns_;
  std::vector<QString> headerNames_;  // of each column, as the header writes it
};

}  // namespace zirvelon::cli
