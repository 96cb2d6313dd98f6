// What a run prints, gathered a reading at a time and written in large
// pieces: standard output in the program, a string in tests.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zirvelon::cli {

class OutputBuffer {
 public:
  // Writes a piece; false, with errno set, when that fails.
  using Sink = std::function<bool(std::string_view)>;

  // Standard output.
  OutputBuffer();
  // Another place, with nothing to flush after the last piece.
  explicit OutputBuffer(Sink sink);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  std::string& Text() { return text_; }
  // After each reading: writes the text once it fills a piece.
  void ReadingDone();
  // Adds text made elsewhere: a large one is written as it is, after what
  // is gathered, without a copy.
  void Write(std::string_view text);
  // Adds the pieces of one row that follow one another: gathered like the
  // reading's text, the pieces before written first where the row would
  // take the gathered text past a piece, so that every write ends after a
  // whole row.
  void Write(std::span<const std::string_view> pieces);
  // Writes what is gathered. A write that fails (a full disk, a closed pipe)
  // raises a FileFailure on standard output, here or at the latest in Finish.
  void Flush();
  // Writes what is gathered through to standard output itself, for a
  // message on standard error to follow it there.
  void Finish();

 private:
  [[noreturn]] static void Failed();

  static constexpr std::size_t kPiece = 1 << 16;
  Sink sink_;
  std::function<bool()> finish_;
  std::string text_;
};

}  // namespace zirvelon::cli
