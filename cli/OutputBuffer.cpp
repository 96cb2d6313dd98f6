/*
 * Gathers text in text_ and hands it to sink_ once about kPiece, 65536 bytes, have come together.
 * Finish flushes the rest and then calls finish_. A failure of either goes to Failed, which builds
 * its exception from errno, so errno is zeroed before each call lest an older error be reported.
 */
#include "cli/OutputBuffer.h"

#include <cerrno>
#include <utility>

#include "cli/FileReason.h"
#include "cli/Runs.h"
#include "cli/StandardStreams.h"
#include "cli/Texts.h"

namespace zirvelon::cli {

OutputBuffer::OutputBuffer() : sink_(WriteStandardOutput), finish_(FlushStandardOutput) {}

OutputBuffer::OutputBuffer(Sink sink) : sink_(std::move(sink)), finish_([] { return true; }) {}

void OutputBuffer::ReadingDone() {
  if (text_.size() >= kPiece) Flush();
}

void OutputBuffer::Write(std::string_view text) {
  if (text_.size() + text.size() < kPiece) {
    text_ += text;
    return;
  }
  Flush();
  errno = 0;
  if (!sink_(text)) Failed();
}

void OutputBuffer::Write(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (text_.size() + size >= kPiece) Flush();
  for (const std::string_view piece : pieces) text_ += piece;
}

void OutputBuffer::Flush() {
  errno = 0;
  const bool written = text_.empty() || sink_(text_);
  // Cleared even after a failed write, so that a later Flush or Finish does not send the same text
  // again.
  text_.clear();
  if (!written) Failed();
}

void OutputBuffer::Finish() {
  Flush();
  errno = 0;
  if (!finish_()) Failed();
}

void OutputBuffer::Failed() {
  throw FileFailure(Texts::tr("standard output"), FileReason(FileErrorFromErrno(errno ? errno : EIO, {}), {}));
}

}  // namespace zirvelon::cli
