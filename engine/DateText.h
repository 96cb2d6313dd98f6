// Calendar dates and the fixed date patterns of the program.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace zirvelon {

// A birth date or today's date: a calendar day without a time of day.
using Date = std::chrono::year_month_day;

// Long day and month names of the regional settings, Windows-1251.
struct DateNames {
  std::array<std::string, 7> longDayNames;     // Monday first
  std::array<std::string, 12> longMonthNames;  // January first
};

// Writes a date by a fixed pattern: a run of one pattern letter is one
// field, every other character is copied. "d" is the day, "dd" the day in
// two digits, "dddd" the long day name; "m", "mm" and "mmmm" likewise for the
// month; "yy" is the year in two digits, "yyy" and "yyyy" the year in at least
// four digits. Names are only needed by patterns that use them.
std::string FormatDate(std::string_view pattern, Date date, const DateNames& names = DateNames());

}  // namespace zirvelon
