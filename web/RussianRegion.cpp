/*
 * Builds Russian date, time and name texts from fixed patterns and tables, so no system locale is
 * consulted.
 */
#include "web/RussianRegion.h"

#include "engine/Cp1251.h"

namespace zirvelon::web {

std::string RussianShortDate(Date date) { return FormatDate("dd.mm.yyyy", date); }

std::string RussianLongTime(int hours, int minutes, int seconds) {
  // Holds for 0 to 99 only: 9 gives '0' and '9', while 100 would give a character past '9'.
  const auto twoDigits = [](int value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
  return twoDigits(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(seconds);
}

const DateNames& RussianNames() {
  // Built on the first call and kept, so the returned reference stays valid afterwards.
  static const DateNames names = [] {
    const char* const days[] = {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
    const char* const months[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                  "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    DateNames cp1251;
    // Index 0 is Monday, not Sunday.
    for (int i = 0; i < 7; ++i) cp1251.longDayNames[i] = Utf8ToCp1251(days[i]);
    for (int i = 0; i < 12; ++i) cp1251.longMonthNames[i] = Utf8ToCp1251(months[i]);
    return cp1251;
  }();
  return names;
}

}  // namespace zirvelon::web
