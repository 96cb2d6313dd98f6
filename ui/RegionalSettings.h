// Date and time texts by the user's regional settings (QLocale::system()),
// in Windows-1251 for the core.
#pragma once

#include <QDate>
#include <QLocale>
#include <QTime>
#include <string>

#include "engine/DateText.h"

namespace zirvelon::ui {

Date ToDate(QDate date);
QDate ToQDate(Date date);

class RegionalSettings {
 public:
  explicit RegionalSettings(QLocale locale = QLocale::system()) : locale_(std::move(locale)) {}

  // The date in the short date format.
  std::string ShortDateText(Date date) const;
  // The time in the long time format: hours, minutes and seconds, without
  // the time zone that Qt's long format adds.
  std::string LongTimeText(QTime time) const;
  // Long day names and the long month names as they stand alone (nominative).
  DateNames LongNames() const;

 private:
  QLocale locale_;
};

}  // namespace zirvelon::ui
