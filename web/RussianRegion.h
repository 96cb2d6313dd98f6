// The regional texts that the window takes from a Russian locale (short
// date, long time, day and month names), for the page, which has no Qt and
// shows the same report whatever the browser's language.
#pragma once

#include <string>

#include "engine/DateText.h"

namespace zirvelon::web {

// "15.03.1985": the day and the month in two digits, the year in four.
std::string RussianShortDate(Date date);

// "14:05:09": hours, minutes and seconds in two digits each.
std::string RussianLongTime(int hours, int minutes, int seconds);

// "понедельник" to "воскресенье", and the month names as they stand alone,
// "январь" to "декабрь"; Windows-1251.
const DateNames& RussianNames();

}  // namespace zirvelon::web
