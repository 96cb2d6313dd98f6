/*
 * Answers time queries through one shared function, which is empty while the system clock counts.
 */
#include "qt/Clock.h"

#include <utility>

namespace zirvelon::qt {
namespace {

ClockReading& CurrentClock() {
  static ClockReading clock;
  return clock;
}

}  // namespace

QDateTime Now() {
  const ClockReading& clock = CurrentClock();
  return clock ? clock() : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

// Test clocks nest, each restoring its predecessor, so they must end in reverse order.
TestClock::TestClock(ClockReading clock) : previous_(std::exchange(CurrentClock(), std::move(clock))) {}

TestClock::~TestClock() { CurrentClock() = std::move(previous_); }

}  // namespace zirvelon::qt
