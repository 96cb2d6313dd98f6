#include "cli/Reading.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "engine/Cp1251.h"
#include "output/Report.h"
#include "ui/Win1251.h"

namespace zirvelon::cli {
namespace {

QJsonValue NumberJson(const std::optional<int>& number) { return number ? QJsonValue(*number) : QJsonValue(); }

QString IsoDate(Date date) { return QString::fromStdString(FormatDate("yyyy-mm-dd", date)); }

// Long enough for any real surname, short enough for every file system.
constexpr int kMaxSurnameInFileName = 64;

bool FitsInFileName(QChar ch) {
  return ch >= u' ' && ch != u'\x7F' && !QStringView(u"/\\:*?\"<>|").contains(ch);
}

}  // namespace

PersonalData PersonalDataOf(const PersonInput& person, Date today) {
  return {person.first, person.patronymic, person.surname, person.nickname, person.birth.value_or(today)};
}

ResultListing ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts,
                         const ui::RegionalSettings& regional) {
  return BuildResultListing(PersonalDataOf(person, today), today, texts,
                            [&regional](Date date) { return regional.ShortDateText(date); });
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
  for (const std::string& line : listing.lines) lines.append(ui::FromCp1251(line));
  return {
      {"surname", ui::FromCp1251(person.surname)},
      {"first", ui::FromCp1251(person.first)},
      {"patronymic", ui::FromCp1251(person.patronymic)},
      {"nickname", ui::FromCp1251(person.nickname)},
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
                      const ui::RegionalSettings& regional) {
  const PersonalData data = PersonalDataOf(person, today);
  return BuildReport({data.firstName, data.secondName, data.famelie, data.psevdo,
                      regional.ShortDateText(data.birthDate), AnalysisDateText(today, regional.LongNames()),
                      regional.LongTimeText(now), ReportYearText(today), listing.lines});
}

QString ReportFileName(int row, int lastRow, std::string_view surname) {
  QString name = QString::number(row).rightJustified(QString::number(lastRow).size(), u'0');
  if (!surname.empty()) {
    QString text = ui::FromCp1251(surname).left(kMaxSurnameInFileName);
    for (QChar& ch : text) {
      if (!FitsInFileName(ch)) ch = u'_';
    }
    name += u'-' + text;
  }
  return name + ".html";
}

}  // namespace zirvelon::cli
