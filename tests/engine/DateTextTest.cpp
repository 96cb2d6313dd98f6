/*
 * Formats fixed dates with FormatDate and Russian day and month names, and compares the result
 * with the expected text passed through W.
 */
#include "engine/DateText.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon {
namespace {

using testing::W;
using namespace std::chrono;

// Index 0 of the day names is Monday, so Sunday is 6: 20 December 2026, a Sunday, must come out as
// воскресенье.
DateNames RussianNames() {
  DateNames names;
  const char* days[] = {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
  const char* months[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                          "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  for (int i = 0; i < 7; ++i) names.longDayNames[i] = W(days[i]);
  for (int i = 0; i < 12; ++i) names.longMonthNames[i] = W(months[i]);
  return names;
}

// yyyy pads the year to four digits, 999 to 0999, but does not cut 12345; yy keeps the last two,
// 1905 to 05. A single d has no leading zero.
TEST(FormatDate, FixedPatterns) {
  const DateNames names = RussianNames();
  const struct {
    const char* pattern;
    Date date;
    const char* text;
  } cases[] = {
      {"ddmmyyyy", 2005y / July / 21, "21072005"},
      {"ddmmyyyy", 999y / January / 2, "02010999"},
      {"yyyy-mm-dd", 1980y / March / 15, "1980-03-15"},
      {"yyyy-mm-dd", 12345y / October / 5, "12345-10-05"},
      {"dddd d, mmmm yyy", 2024y / June / 7, "пятница 7, Июнь 2024"},
      {"dddd d, mmmm yyy", 2026y / December / 20, "воскресенье 20, Декабрь 2026"},
      {"yyyy", 2024y / June / 7, "2024"},
      {"dd.mm.yy", 1905y / March / 1, "01.03.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDate(c.pattern, c.date, names), W(c.text)) << c.pattern;
}

}  // namespace
}  // namespace zirvelon
