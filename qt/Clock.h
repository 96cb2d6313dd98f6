// The one place that says what time it is. Start-up, Clear, the listing's
// test of an entered birth date, the report and zirvelon-cli all ask here,
// and tests put a clock of their own in its place.
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace zirvelon::qt {

using ClockReading = std::function<QDateTime()>;

// The local date and time, from the system clock unless a test clock is set.
// The checks of the real program under Wine start it with
// ZIRVELON_CLOCK_START=YYYY-MM-DDTHH:MM:SS, a clock that starts there and
// runs on.
QDateTime Now();
QDate Today();

// While it exists, Now() returns what clock returns.
class TestClock {
 public:
  explicit TestClock(ClockReading clock);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

 private:
  ClockReading previous_;
};

}  // namespace zirvelon::qt
