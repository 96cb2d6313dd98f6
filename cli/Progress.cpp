/*
 * Rewrites one counter line after every 1000 readings, and ends it before another message or on
 * destruction.
 */
#include "cli/Progress.h"

#include "cli/StandardStreams.h"
#include "cli/Texts.h"

namespace zirvelon::cli {

Progress::Progress(bool printing) : shown_(StandardErrorIsTerminal() && !(printing && StandardOutputIsTerminal())) {}

Progress::~Progress() { Interrupt(); }

void Progress::Step() {
  if (++done_ % kEvery != 0 || !shown_) return;
  // The carriage return makes each count overwrite the last.
  WriteStandardError('\r' + Texts::tr("Readings: %1").arg(done_).toStdString());
  onLine_ = true;
}

void Progress::Interrupt() {
  if (onLine_) WriteStandardError("\n");
  onLine_ = false;
}

}  // namespace zirvelon::cli
