/*
 * Checks the texts that RegionalSettings makes for a fixed QLocale, so the settings of the machine
 * play no part, and the conversion between QDate and Date.
 */
#include <QTest>

#include "qt/RegionalSettings.h"
#include "tests/TestText.h"

using namespace std::chrono;
using zirvelon::qt::RegionalSettings;
using zirvelon::testing::W;

class RegionalSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void russianTexts() {
    const RegionalSettings russian(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(russian.ShortDateText(1985y / March / 15), W("15.03.1985"));
    QCOMPARE(russian.LongTimeText(QTime(14, 5, 9)), W("14:05:09"));
    const zirvelon::DateNames names = russian.LongNames();
    // Index 4 is Friday and index 5 below is June: days count from Monday and months from January,
    // both from 0.
    QCOMPARE(names.longDayNames[4], W("пятница"));
    QCOMPARE(names.longMonthNames[5], W("июнь"));  // nominative, as it stands alone
  }

  void longTimeKeepsSecondsAndDropsTheZone() {
    const RegionalSettings american(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(american.LongTimeText(QTime(14, 5, 9)), std::string("2:05:09 PM"));
  }

  void datesConvertBothWays() {
    // Includes the first and the last day of the years 1 to 9999.
    for (const QDate date : {QDate(1, 1, 1), QDate(2005, 7, 21), QDate(9999, 12, 31)}) {
      QCOMPARE(zirvelon::qt::ToQDate(zirvelon::qt::ToDate(date)), date);
    }
  }
};

QTEST_GUILESS_MAIN(RegionalSettingsTest)
#include "RegionalSettingsTest.moc"
