#include "cli/Reading.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/Cp1251.h"
#include "output/Report.h"
#include "qt/ReportInputs.h"
#include "qt/Win1251.h"

namespace zirvelon::cli {
namespace {

void AppendNumber(std::string& out, const std::optional<int>& number) {
  if (number && *number >= 0 && *number <= 9) {
    out += static_cast<char>('0' + *number);
  } else {
    out += number ? std::to_string(*number) : "null";
  }
}

// The date as "YYYY-MM-DD", quoted, or without quotes.
void AppendDate(std::string& out, Date date, bool quoted = true) {
  const int year = static_cast<int>(date.year());
  if (year < 1 || year > 9999) {
    out += quoted ? '"' + FormatDate("yyyy-mm-dd", date) + '"' : FormatDate("yyyy-mm-dd", date);
    return;
  }
  const unsigned month = static_cast<unsigned>(date.month()), day = static_cast<unsigned>(date.day());
  const char text[] = {'"',
                       static_cast<char>('0' + year / 1000),
                       static_cast<char>('0' + year / 100 % 10),
                       static_cast<char>('0' + year / 10 % 10),
                       static_cast<char>('0' + year % 10),
                       '-',
                       static_cast<char>('0' + month / 10),
                       static_cast<char>('0' + month % 10),
                       '-',
                       static_cast<char>('0' + day / 10),
                       static_cast<char>('0' + day % 10),
                       '"'};
  if (quoted) {
    out.append(text, sizeof text);
  } else {
    out.append(text + 1, sizeof text - 2);
  }
}

// What a Windows-1251 byte becomes inside a JSON string: its UTF-8, escaped
// where JSON needs it, in at most six bytes.
struct JsonCharacter {
  // Longer than the six bytes needed, so that AppendJsonString can copy a fixed eight bytes for
  // any character.
  char bytes[8];
  std::size_t size;
};

const std::array<JsonCharacter, 256>& JsonCharacters() {
  // Built on the first call; C++ runs this initialization once even when several threads arrive
  // together.
  static const std::array<JsonCharacter, 256> table = [] {
    std::array<JsonCharacter, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
      const char ch = static_cast<char>(byte);
      std::string text;
      switch (ch) {
        case '"': text = "\\\""; break;
        case '\\': text = "\\\\"; break;
        case '\b': text = "\\b"; break;
        case '\f': text = "\\f"; break;
        case '\n': text = "\\n"; break;
        case '\r': text = "\\r"; break;
        case '\t': text = "\\t"; break;
        default:
          // The remaining control bytes take the six-byte form: 0x1F becomes a backslash and
          // u001f.
          if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            text = std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15];
          } else {
            text = Cp1251ToUtf8(std::string_view(&ch, 1));
          }
      }
      text.copy(characters[byte].bytes, sizeof characters[byte].bytes);
      characters[byte].size = text.size();
    }
    return characters;
  }();
  return table;
}

// Lines shorter than this (names, dates) are quicker written than looked up.
constexpr std::size_t kShortLine = 16;

std::uint64_t Load8(const char* bytes) {
  std::uint64_t value;
  // A copy works at any address, where reading through a cast pointer would break the alignment
  // and aliasing rules.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A hash of the length and of the first and last 8 bytes of a line of at
// least kShortLine bytes: enough to tell the listing's headings and texts
// apart.
std::size_t QuickHash(std::string_view line) {
  // In a line of 16 bytes the two loads just meet. The middle of a longer line is not looked at,
  // so lines of one length that differ only there share a hash, and the caller has to compare the
  // lines themselves.
  const std::uint64_t mixed =
      (Load8(line.data()) * 0x9E3779B97F4A7C15u) ^ Load8(line.data() + line.size() - 8) ^ line.size();
  return static_cast<std::size_t>(mixed * 0xC2B2AE3D27D4EB4Fu >> 32);
}

// The UTF-8 of each Windows-1251 byte, a quote doubled, as it stands in a
// quoted CSV field.
const std::array<JsonCharacter, 256>& CsvCharacters() {
  static const std::array<JsonCharacter, 256> table = [] {
    std::array<JsonCharacter, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
      const char ch = static_cast<char>(byte);
      const std::string text = ch == '"' ? std::string("\"\"") : Cp1251ToUtf8(std::string_view(&ch, 1));
      text.copy(characters[byte].bytes, sizeof characters[byte].bytes);
      characters[byte].size = text.size();
    }
    return characters;
  }();
  return table;
}

// The characters of a Windows-1251 text through a table of their forms,
// written a piece at a time into a buffer on the stack and appended from
// there, so that out grows once per piece and is never filled in advance.
void AppendThrough(const std::array<JsonCharacter, 256>& characters, std::string& out, std::string_view cp1251) {
  constexpr std::size_t kPiece = 256;  // characters, each of at most six bytes
  char buffer[kPiece * 6 + sizeof(JsonCharacter::bytes)];
  for (std::size_t at = 0; at < cp1251.size(); at += kPiece) {
    char* end = buffer;
    for (const char ch : cp1251.substr(at, kPiece)) {
      const JsonCharacter& character = characters[static_cast<unsigned char>(ch)];
      std::memcpy(end, character.bytes, sizeof character.bytes);
      end += character.size;
    }
    out.append(buffer, static_cast<std::size_t>(end - buffer));
  }
}

// Whether a spreadsheet would take a field that begins so for a formula.
bool LooksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

void AppendCsvField(std::string& out, std::string_view cp1251) {
  const bool formula = LooksLikeFormula(cp1251);
  const bool quoted = cp1251.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quoted) out += '"';
  if (formula) out += '\'';
  AppendThrough(CsvCharacters(), out, cp1251);
  if (quoted) out += '"';
}

void AppendCsvNumber(std::string& out, const std::optional<int>& number) {
  out += ',';
  if (number) out += std::to_string(*number);
}

// A Windows-1251 text as a JSON string.
void AppendJsonString(std::string& out, std::string_view cp1251) {
  out += '"';
  AppendThrough(JsonCharacters(), out, cp1251);
  out += '"';
}

// Long enough for any real surname, short enough for every file system.
constexpr int kMaxSurnameInFileName = 64;

bool FitsInFileName(QChar ch) { return ch >= u' ' && ch != u'\x7F' && !QStringView(u"/\\:*?\"<>|").contains(ch); }

// A line of a listing in a writer's form: a short one written in place, one
// of the list's long texts as a piece of its one written copy, any other
// from the writer's known lines, written there when its slot held another.
template <typename Write>
void AppendListingLine(std::string& out, const std::string& line, const SharedPieces* shared,
                       const std::string* (WrittenTexts::*form)(std::string_view) const, KnownLines& known,
                       Write write) {
  if (line.size() < kShortLine) {
    write(out, line);
    return;
  }
  if (const std::string* text = shared ? (shared->texts.*form)(line) : nullptr) {
    shared->pieces.push_back({out.size(), *text});
    return;
  }
  KnownLine& slot = known[QuickHash(line) % known.size()];
  if (slot.line != line) {
    slot.line = line;
    slot.written.clear();
    write(slot.written, line);
  }
  out += slot.written;
}

}  // namespace

PersonalData PersonalDataOf(const PersonInput& person, Date today) {
  // The first name leads here, the surname in PersonInput; strings put in the wrong order would
  // still compile.
  return {person.first, person.patronymic, person.surname, person.nickname, person.birth.value_or(today)};
}

ResultListing ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts) {
  // A birth date given on the command line is always listed.
  return BuildResultListing(PersonalDataOf(person, today), person.birth.has_value(), texts);
}

void ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts, ResultListing& listing) {
  BuildResultListing(PersonalDataOf(person, today), person.birth.has_value(), texts, listing);
}

QByteArray ListingText(const ResultListing& listing) {
  QByteArray text;
  for (const std::string& line : listing.lines) {
    text += QByteArray::fromStdString(Cp1251ToUtf8(line));
    text += '\n';
  }
  return text;
}

WrittenTexts::WrittenTexts(const NumberTextTable& texts) {
  for (int number = 1; number <= NumberTextTable::kCount; ++number) {
    const std::string& line = texts.Entry(number);
    if (line.size() < kShortest || Find(line)) continue;
    Text& text = texts_.emplace_back();
    text.line = line;
    AppendJsonString(text.json, line);
    AppendThrough(CsvCharacters(), text.csv, line);
  }
}

const WrittenTexts::Text* WrittenTexts::Find(std::string_view line) const {
  if (line.size() < kShortest) return nullptr;
  for (const Text& text : texts_) {
    if (text.line == line) return &text;
  }
  return nullptr;
}

const std::string* WrittenTexts::Json(std::string_view line) const {
  const Text* text = Find(line);
  return text ? &text->json : nullptr;
}

const std::string* WrittenTexts::Csv(std::string_view line) const {
  const Text* text = Find(line);
  return text ? &text->csv : nullptr;
}

void JsonWriter::Append(std::string& out, const PersonInput& person, Date today, const ResultListing& listing,
                        std::optional<int> row, const SharedPieces* shared) {
  out += "{\"birth\":";
  if (person.birth) {
    AppendDate(out, *person.birth);
  } else {
    out += "null";
  }
  out += ",\"first\":";
  AppendJsonString(out, person.first);
  out += ",\"listing\":[";
  for (std::size_t index = 0; index < listing.lines.size(); ++index) {
    if (index > 0) out += ',';
    AppendListingLine(out, listing.lines[index], shared, &WrittenTexts::Json, known_,
                      [](std::string& to, const std::string& line) { AppendJsonString(to, line); });
  }
  out += "],\"nickname\":";
  AppendJsonString(out, person.nickname);
  out += ",\"numbers\":{\"birthDate\":";
  AppendNumber(out, listing.birthDateNumber);
  out += ",\"innerSelf\":";
  AppendNumber(out, listing.innerSelfNumber);
  out += ",\"name\":";
  AppendNumber(out, listing.nameNumber);
  out += ",\"personality\":";
  AppendNumber(out, listing.personalityNumber);
  out += "},\"patronymic\":";
  AppendJsonString(out, person.patronymic);
  if (row) {
    out += ",\"row\":";
    out += std::to_string(*row);
  }
  out += ",\"surname\":";
  AppendJsonString(out, person.surname);
  out += ",\"today\":";
  AppendDate(out, today);
  out += "}\n";
}

void TableWriter::AppendHeader(std::string& out) {
  out += "\xEF\xBB\xBFrow,surname,first,patronymic,nickname,birth,birthDate,innerSelf,name,personality,listing\r\n";
}

void TableWriter::Append(std::string& out, const PersonInput& person, const ResultListing& listing, int row,
                         const SharedPieces* shared) {
  out += std::to_string(row);
  for (const std::string* text : {&person.surname, &person.first, &person.patronymic, &person.nickname}) {
    out += ',';
    AppendCsvField(out, *text);
  }
  out += ',';
  if (person.birth) AppendDate(out, *person.birth, false);
  AppendCsvNumber(out, listing.birthDateNumber);
  AppendCsvNumber(out, listing.innerSelfNumber);
  AppendCsvNumber(out, listing.nameNumber);
  AppendCsvNumber(out, listing.personalityNumber);
  out += ",\"";
  if (!listing.lines.empty() && LooksLikeFormula(listing.lines.front())) out += '\'';
  for (std::size_t index = 0; index < listing.lines.size(); ++index) {
    if (index > 0) out += '\n';
    AppendListingLine(out, listing.lines[index], shared, &WrittenTexts::Csv, known_,
                      [](std::string& to, const std::string& line) { AppendThrough(CsvCharacters(), to, line); });
  }
  out += "\"\r\n";
}

std::string ReportFor(const PersonInput& person, Date today, QTime now, const ResultListing& listing,
                      const qt::RegionalSettings& regional) {
  // Fixed once, so that the report gets the same time however often it asks.
  const QDateTime moment(qt::ToQDate(today), now);
  return BuildReport(qt::ReportInputs(PersonalDataOf(person, today), listing.lines, regional, [&] { return moment; }));
}

QString ReportFileName(int row, int lastRow, std::string_view surname) {
  // Row 7 with a lastRow of 120 gives "007"; a row number wider than lastRow is not cut.
  QString name = QString::number(row).rightJustified(QString::number(lastRow).size(), u'0');
  if (!surname.empty()) {
    QString text = qt::FromCp1251(surname).left(kMaxSurnameInFileName);
    for (QChar& ch : text) {
      if (!FitsInFileName(ch)) ch = u'_';
    }
    name += u'-' + text;
  }
  return name + ".html";
}

}  // namespace zirvelon::cli
