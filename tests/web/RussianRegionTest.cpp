// The page's Russian regional texts, as the window writes them under
// ru_RU: Qt's Russian short date, long time (without the time zone) and
// names.
#include "web/RussianRegion.h"

#include <gtest/gtest.h>

#include "engine/Cp1251.h"
#include "output/Report.h"

namespace zirvelon::web {
namespace {

// The std::chrono constructors are explicit, so this helper lets the tests write dates as plain
// numbers.
Date D(int y, unsigned m, unsigned d) { return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}; }

TEST(RussianRegion, ShortDateHasTwoDigitDayAndMonthAndFourDigitYear) {
  EXPECT_EQ(RussianShortDate(D(1985, 3, 15)), "15.03.1985");
  EXPECT_EQ(RussianShortDate(D(2024, 6, 7)), "07.06.2024");
  // A year below 1000 is padded with zeros, so 100 becomes "0100".
  EXPECT_EQ(RussianShortDate(D(100, 1, 1)), "01.01.0100");
}

// The hours run from 00 to 23, and midnight is "00:00:00" with no digit dropped.
TEST(RussianRegion, LongTimeHasTwoDigitsEach) {
  EXPECT_EQ(RussianLongTime(14, 5, 9), "14:05:09");
  EXPECT_EQ(RussianLongTime(0, 0, 0), "00:00:00");
  EXPECT_EQ(RussianLongTime(23, 59, 59), "23:59:59");
}

// The seven days from 3 to 9 June 2024 cover each weekday once, Monday to Sunday, and June as
// well; the first days of the other eleven months cover the rest. Unlike the short date, the day
// has no leading zero, and the month keeps its dictionary form, "июнь" rather than "июня".
TEST(RussianRegion, AnalysisDateOfEveryWeekdayAndMonth) {
  const struct {
    Date date;
    const char* text;
  } cases[] = {
      {D(2024, 6, 3), "понедельник 3, июнь 2024"},     {D(2024, 6, 4), "вторник 4, июнь 2024"},
      {D(2024, 6, 5), "среда 5, июнь 2024"},           {D(2024, 6, 6), "четверг 6, июнь 2024"},
      {D(2024, 6, 7), "пятница 7, июнь 2024"},         {D(2024, 6, 8), "суббота 8, июнь 2024"},
      {D(2024, 6, 9), "воскресенье 9, июнь 2024"},     {D(2024, 1, 1), "понедельник 1, январь 2024"},
      {D(2024, 2, 1), "четверг 1, февраль 2024"},      {D(2024, 3, 1), "пятница 1, март 2024"},
      {D(2024, 4, 1), "понедельник 1, апрель 2024"},   {D(2024, 5, 1), "среда 1, май 2024"},
      {D(2024, 7, 1), "понедельник 1, июль 2024"},     {D(2024, 8, 1), "четверг 1, август 2024"},
      {D(2024, 9, 1), "воскресенье 1, сентябрь 2024"}, {D(2024, 10, 1), "вторник 1, октябрь 2024"},
      {D(2024, 11, 1), "пятница 1, ноябрь 2024"},      {D(2024, 12, 1), "воскресенье 1, декабрь 2024"},
  };
  // The text comes back in Windows-1251 and is converted to UTF-8 to match the literals above. A
  // mismatch doesn't stop the loop, so one run reports each wrong date.
  for (const auto& c : cases) EXPECT_EQ(Cp1251ToUtf8(AnalysisDateText(c.date, RussianNames())), c.text);
}

}  // namespace
}  // namespace zirvelon::web
