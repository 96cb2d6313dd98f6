#include "cli/Reading.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "engine/Cp1251.h"
#include "output/Report.h"
#include "qt/ReportInputs.h"
#include "qt/Win1251.h"

namespace zirvelon::cli {
namespace {

QJsonValue NumberJson(const std::optional<int>& number) { return number ? QJsonValue(*number) : QJsonValue(); }

QString IsoDate(Date date) { return QString::fromStdString(FormatDate("yyyy-mm-dd", date)); }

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

QJsonObject ReadingJson(const PersonInput& person, Date today, const ResultListing& listing) {
  QJsonArray lines;
  for (const std::string& line : listing.lines) lines.append(qt::FromCp1251(line));
  return {
      {"surname", qt::FromCp1251(person.surname)},
      {"first", qt::FromCp1251(person.first)},
      {"patronymic", qt::FromCp1251(person.patronymic)},
      {"nickname", qt::FromCp1251(person.nickname)},
      {"birth", person.birth ? QJsonValue(IsoDate(*person.birth)) : QJsonValue()},
      {"today", IsoDate(today)},
      {"numbers", QJsonObject{{"name", NumberJson(listing.nameNumber)},
                              {"birthDate", NumberJson(listing.birthDateNumber)},
                              {"innerSelf", NumberJson(listing.innerSelfNumber)},
                              {"personality", NumberJson(listing.personalityNumber)}}},
      {"listing", lines},
  };
}

QByteArray JsonLine(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; }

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
