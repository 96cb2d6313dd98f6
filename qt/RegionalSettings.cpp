/*
 * Formats dates and times by one QLocale and hands them over as Windows-1251 bytes, turning the
 * core's Date into a QDate where Qt needs one.
 */
#include "qt/RegionalSettings.h"

#include "qt/Win1251.h"

namespace zirvelon::qt {

Date ToDate(QDate date) {
  return Date{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
              std::chrono::day{static_cast<unsigned>(date.day())}};
}

QDate ToQDate(Date date) {
  return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())));
}

std::string RegionalSettings::ShortDateText(Date date) const {
  return ToCp1251(locale_.toString(ToQDate(date), QLocale::ShortFormat));
}

namespace {

// Drops the time-zone fields ("t" outside quotes) and the blanks around them.
QString WithoutTimeZone(const QString& format) {
  QString out;
  bool quoted = false;
  for (QChar ch : format) {
    // A doubled quote, which stands for a literal one, flips the state twice and so leaves it
    // unchanged.
    if (ch == u'\'') quoted = !quoted;
    if (!quoted && ch == u't') continue;
    out += ch;
  }
  // "HH:mm:ss t" has become "HH:mm:ss " here, and this trims it to "HH:mm:ss"; inner runs of
  // blanks shrink to one as well.
  return out.simplified();
}

}  // namespace

std::string RegionalSettings::LongTimeText(QTime time) const {
  return ToCp1251(locale_.toString(time, WithoutTimeZone(locale_.timeFormat(QLocale::LongFormat))));
}

DateNames RegionalSettings::LongNames() const {
  DateNames names;
  // Qt numbers the days from 1 for Monday, so Monday's name lands at index 0.
  for (int day = 1; day <= 7; ++day) names.longDayNames[day - 1] = ToCp1251(locale_.dayName(day, QLocale::LongFormat));
  for (int month = 1; month <= 12; ++month) {
    names.longMonthNames[month - 1] = ToCp1251(locale_.standaloneMonthName(month, QLocale::LongFormat));
  }
  return names;
}

}  // namespace zirvelon::qt
