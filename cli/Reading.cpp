#include "cli/Reading.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "engine/Cp1251.h"
#include "ui/Win1251.h"

namespace zirvelon::cli {
namespace {

QJsonValue NumberJson(const std::optional<int>& number) { return number ? QJsonValue(*number) : QJsonValue(); }

QString IsoDate(Date date) { return QString::fromStdString(FormatDate("yyyy-mm-dd", date)); }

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

}  // namespace zirvelon::cli
