/*
 * Turns the records of a list into entries, each a person or the reason why there is none. The
 * constructor reads up to the header and notes in fieldColumns_ which column each field position
 * belongs to; rows are then read through that map. Next is NextRecord followed by Fill. NextRecord
 * moves the shared reader on, while Fill only reads what the constructor set up. A bad row ends up
 * in its entry's problem, but a bad header leaves the constructor as an InputError.
 */
#include "cli/PeopleList.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cli/Texts.h"
#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

// Each column's English and Russian name, in UTF-8, in the order of Column.
constexpr std::array<std::array<std::string_view, 2>, 5> kColumnNames = {{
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
  // Small letters come first: Ё (A8) has to become ё (B8) before the loop can turn it into е (E5).
  std::string key = CharLowerBuff(Utf8ToCp1251(Trimmed(utf8)));
  for (char& byte : key) {
    if (byte == '\xB8') byte = '\xE5';
  }
  return key;
}

// The index in kColumnNames, which serves as the Column value, so both must keep the same order;
// -1 for a name that is not known.
int ColumnNamed(std::string_view name) {
  const std::string key = Key(name);
  for (std::size_t column = 0; column < kColumnNames.size(); ++column) {
    for (std::string_view known : kColumnNames[column]) {
      if (key == Key(known)) return static_cast<int>(column);
    }
  }
  return -1;
}

// True also for a record without fields. A cell holding only a blank is not empty here.
bool AllEmpty(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); });
}

}  // namespace

PeopleListReader::PeopleListReader(ByteSource source, std::optional<TextEncoding> encoding)
    : PeopleListReader(std::make_unique<CsvReader>(std::move(source), encoding)) {}

PeopleListReader::PeopleListReader(std::unique_ptr<RecordReader> records)
    : records_(std::move(records)), headerNames_(kColumnCount) {
  // A record with a problem ends the search even if its fields are empty, so that the problem is
  // reported and not skipped.
  do {
    if (!records_->Next(record_)) throw InputError(Texts::tr("no header row").toStdString());
  } while (record_.problem.isEmpty() && AllEmpty(record_));  // empty lines before the header
  const QString header = RowName(record_.row);
  if (!record_.problem.isEmpty()) throw InputError(Message(header, record_.problem));
  for (const std::string& name : record_.fields) {
    const int column = ColumnNamed(name);
    if (column < 0) {
      ignoredColumns_.push_back(name);
    } else if (!headerNames_[column].isNull()) {
      // A name that is no longer null marks the column as taken. Since both languages lead to one
      // column, a header with "first" and "имя" is refused too.
      throw InputError(Message(header, Texts::tr("the column %1 is named twice").arg(FromUtf8(Trimmed(name)))));
    } else {
      headerNames_[column] = FromUtf8(Trimmed(name));
    }
    // Ignored fields get their -1 as well, to keep the index equal to the field's position:
    // "note,surname,birth" gives -1, 0, 4.
    fieldColumns_.push_back(column);
  }
  if (ignoredColumns_.size() == fieldColumns_.size()) {
    QString reason = Texts::tr(
        "the header names none of the columns surname, first, patronymic, nickname, birth (фамилия, имя, отчество, "
        "ник, дата рождения)");
    const TextEncoding read = records_->Encoding();
    if (read != TextEncoding::kAscii && read != TextEncoding::kUtf8) {
      reason += Texts::tr(" in %1, the encoding that the file was read in; --encoding names its own (%2)")
                    .arg(FromUtf8(EncodingName(read)), FromUtf8(EncodingNames()));
    }
    throw InputError(Message(header, reason));
  }
}

bool PeopleListReader::Next(ListEntry& entry) {
  if (!NextRecord(record_)) return false;
  // Views of the strings in record_, good only until the next record is read into it.
  fields_.assign(record_.fields.begin(), record_.fields.end());
  Fill({record_.row, fields_, record_.kinds, record_.problem}, entry);
  return true;
}

bool PeopleListReader::NextRecord(CsvRecord& record) {
  do {
    if (!records_->Next(record)) return false;
  } while (record.problem.isEmpty() && AllEmpty(record));
  return true;
}

// Resets the whole entry, so a caller can use one for many rows. When a problem is set, person may
// still hold the columns read before the bad one, so problem has to be looked at first.
void PeopleListReader::Fill(const RecordView& record, ListEntry& entry) const {
  entry.row = record.row;
  entry.person = {};
  entry.problem.clear();
  try {
    FillPerson(record, entry.person);
  } catch (const InputError& error) {
    entry.problem = FromUtf8(error.what());
  }
}

void PeopleListReader::FillPerson(const RecordView& record, PersonInput& person) const {
  if (!record.problem.isEmpty()) throw InputError(Message(RowName(record.row), record.problem));
  // Must come before the loop, which indexes the row's fields by the header's positions and would
  // run past the end of a shorter row.
  if (record.fields.size() != fieldColumns_.size()) {
    throw InputError(
        Message(RowName(record.row), Texts::tr("the number of fields differs from the header's (%1, not %2)")
                                         .arg(record.fields.size())
                                         .arg(fieldColumns_.size())));
  }
  for (std::size_t field = 0; field < fieldColumns_.size(); ++field) {
    const int column = fieldColumns_[field];
    if (column < 0) continue;
    const std::string_view value = record.fields[field];
    if (value.empty()) continue;
    // Two references, which std::function keeps without allocating.
    const QString& header = headerNames_[column];
    const Where where = [&record, &header] { return Texts::tr("%1, column %2").arg(RowName(record.row), header); };
    // An empty kinds means that all cells are text, so it is tested before it is indexed. Only the
    // birth column refuses number cells; in a name column their text is taken as it stands.
    if (column == kBirth && !record.kinds.empty() && record.kinds[field] == CellKind::kNumber) {
      throw InputError(Message(where(), Texts::tr("the cell holds the number %1, not a date: format the column as "
                                                  "a date (DD.MM.YYYY)")
                                            .arg(FromUtf8(value))));
    }
    switch (column) {
      case kSurname: person.surname = NameArgument(value, where); break;
      case kFirst: person.first = NameArgument(value, where); break;
      case kPatronymic: person.patronymic = NameArgument(value, where); break;
      case kNickname: person.nickname = NameArgument(value, where); break;
      case kBirth: person.birth = DateArgument(value, where); break;
      default: break;
    }
  }
}

}  // namespace zirvelon::cli
