#include "cli/Reading.h"

#include <array>

#include "engine/Cp1251.h"
#include "output/Report.h"
#include "qt/ReportInputs.h"
#include "qt/Win1251.h"

namespace zirvelon::cli {
namespace {

void AppendNumber(std::string& out, const std::optional<int>& number) {
  out += number ? std::to_string(*number) : "null";
}

// The UTF-8 of each Windows-1251 byte, escaped where JSON needs it.
const std::array<std::string, 256>& JsonCharacters() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> characters;
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
      const char ch = static_cast<char>(byte);
      switch (ch) {
        case '"': characters[byte] = "\\\""; break;
        case '\\': characters[byte] = "\\\\"; break;
        case '\b': characters[byte] = "\\b"; break;
        case '\f': characters[byte] = "\\f"; break;
        case '\n': characters[byte] = "\\n"; break;
        case '\r': characters[byte] = "\\r"; break;
        case '\t': characters[byte] = "\\t"; break;
        default:
          if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            characters[byte] = std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15];
          } else {
            characters[byte] = Cp1251ToUtf8(std::string_view(&ch, 1));
          }
      }
    }
    return characters;
  }();
  return table;
}

// A Windows-1251 text as a JSON string.
void AppendJsonString(std::string& out, std::string_view cp1251) {
  const std::array<std::string, 256>& characters = JsonCharacters();
  out += '"';
  std::size_t run = 0;  // the start of the bytes that stand for themselves, not yet appended
  for (std::size_t index = 0; index < cp1251.size(); ++index) {
    const auto byte = static_cast<unsigned char>(cp1251[index]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') continue;
    out.append(cp1251.substr(run, index - run));
    out += characters[byte];
    run = index + 1;
  }
  out.append(cp1251.substr(run));
  out += '"';
}

// Long enough for any real surname, short enough for every file system.
constexpr int kMaxSurnameInFileName = 64;

bool FitsInFileName(QChar ch) { return ch >= u' ' && ch != u'\x7F' && !QStringView(u"/\\:*?\"<>|").contains(ch); }

}  // namespace

PersonalData PersonalDataOf(const PersonInput& person, Date today) {
  return {person.first, person.patronymic, person.surname, person.nickname, person.birth.value_or(today)};
}

ResultListing ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts) {
  // A birth date given on the command line is always listed.
  return BuildResultListing(PersonalDataOf(person, today), person.birth.has_value(), texts);
}

QByteArray ListingText(const ResultListing& listing) {
  QByteArray text;
  for (const std::string& line : listing.lines) {
    text += QByteArray::fromStdString(Cp1251ToUtf8(line));
    text += '\n';
  }
  return text;
}

void JsonWriter::Append(std::string& out, const PersonInput& person, Date today, const ResultListing& listing,
                        std::optional<int> row) {
  constexpr std::size_t kMaxLines = 256;
  out += "{\"birth\":";
  if (person.birth) {
    out += '"' + FormatDate("yyyy-mm-dd", *person.birth) + '"';
  } else {
    out += "null";
  }
  out += ",\"first\":";
  AppendJsonString(out, person.first);
  out += ",\"listing\":[";
  for (std::size_t index = 0; index < listing.lines.size(); ++index) {
    if (index > 0) out += ',';
    const std::string& line = listing.lines[index];
    const auto known = lines_.find(line);
    if (known != lines_.end()) {
      out += known->second;
      continue;
    }
    const std::size_t start = out.size();
    AppendJsonString(out, line);
    if (lines_.size() < kMaxLines) lines_.emplace(line, out.substr(start));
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
  out += ",\"today\":\"" + FormatDate("yyyy-mm-dd", today) + "\"}\n";
}

std::string ReportFor(const PersonInput& person, Date today, QTime now, const ResultListing& listing,
                      const qt::RegionalSettings& regional) {
  const QDateTime moment(qt::ToQDate(today), now);
  return BuildReport(qt::ReportInputs(PersonalDataOf(person, today), listing.lines, regional, [&] { return moment; }));
}

QString ReportFileName(int row, int lastRow, std::string_view surname) {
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
