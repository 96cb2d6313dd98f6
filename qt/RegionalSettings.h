// Date and time texts by the user's regional settings (QLocale::system()),
// in Windows-1251 for the core.
#pragma once

#include <QDate>
#include <QLocale>
#include <QTime>
#include <string>

#include "engine/DateText.h"

namespace zirvelon::qt {

Date ToDate(QDate date);
QDate ToQDate(Date date);

class RegionalSettings {
 public:
  explicit RegionalSettings(QLocale locale = QLocale::system()) : locale_(std::move(locale)) {}

  // The short date format, as a date editor displays it, and a date in it.
  QString ShortDateFormat() const { return locale_.dateFormat(QLocale::ShortFormat); }
  std::string ShortDateText(Date date) const;
  // The time in the long time format: hours, minutes and seconds, without
  // the time zone that Qt's long format adds.
  std::string LongTimeText(QTime time) const;
  // Long day names and the long month names as they stand alone (nominative).
  DateNames LongNames() const;

 private:
  QLocale locale_;
};

}  // namespace zirvelon::qt
