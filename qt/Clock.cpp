#include "qt/Clock.h"

#include <utility>

namespace zirvelon::qt {
namespace {

ClockReading& CurrentClock() {
  static ClockReading clock;
  return clock;
}

// The system clock; or, where the environment names a start in
// kClockStartVariable (YYYY-MM-DDTHH:MM:SS, local time), a clock that starts
// there when the program first asks and runs on from it. Only the checks of
// the real program set it: under Wine, which libfaketime cannot reach, it
// puts the program on the day that the check types dates for.
constexpr char kClockStartVariable[] = "ZIRVELON_CLOCK_START";

QDateTime SystemNow() {
  static const QDateTime start =
      QDateTime::fromString(QString::fromLocal8Bit(qgetenv(kClockStartVariable)), Qt::ISODate);
  static const QDateTime realStart = QDateTime::currentDateTime();
  const QDateTime now = QDateTime::currentDateTime();
  return start.isValid() ? start.addMSecs(realStart.msecsTo(now)) : now;
}

}  // namespace

QDateTime Now() {
  const ClockReading& clock = CurrentClock();
  return clock ? clock() : SystemNow();
}

QDate Today() { return Now().date(); }

// Test clocks nest, each restoring its predecessor, so they must end in reverse order.
TestClock::TestClock(ClockReading clock) : previous_(std::exchange(CurrentClock(), std::move(clock))) {}

TestClock::~TestClock() { CurrentClock() = std::move(previous_); }

}  // namespace zirvelon::qt
