// The nine interpretation texts and the reader of their file, "shifr.dat".
//
// Encoding: a file that is UTF-8 throughout, or UTF-8 or UTF-16 (either byte
// order) with its byte-order mark, or UTF-16 without one that its zero bytes
// show (Utf16ByItsZeros, the rule of zirvelon-cli's lists), is read as the
// characters it holds, each turned into its Windows-1251 byte, "?" where the
// set lacks it; the mark is not part of the text. Any other file is
// Windows-1251 bytes, taken as they are. Whether a file without a mark is
// UTF-8 is decided on all of it that is read, so that a Windows-1251 text
// whose bytes form UTF-8 here and there stays Windows-1251; a file that is
// UTF-8 up to a character cut at its very end, with a whole character of
// two bytes or more before it, is UTF-8, the cut character one "?".
//
// File format: lines ending in LF or CR LF; every CR is dropped.
// A line holding "@" anywhere is a separator and moves on to the next number;
// every other line, an empty one too, adds one blank and the line to the
// current number's text. The lines before the first separator belong to
// number 1. A 0x1A byte where a line begins ends the file. Lines after a
// ninth separator have no number and are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Cp1251.h"

namespace zirvelon {

class NumberTextTable {
 public:
  static constexpr int kCount = 9;

  void Clear();
  // Entry n (1 to 9), the interpretation text of number n.
  const std::string& Entry(int n) const { return entries_.at(n - 1); }
  std::string& Entry(int n) { return entries_.at(n - 1); }

 private:
  std::array<std::string, kCount> entries_;
};

// The program-wide table, filled once at start-up and only read afterwards.
extern NumberTextTable NumberTexts;

// Reads the file format piece by piece into a table, appending to what the
// table holds. Each byte is looked at once and each text byte copied once, so
// the work is linear in the file's size whatever the line lengths. A file
// without a mark is read as its bytes and, once it has ended and has turned
// out to be UTF-8, its text is converted where it stands, so that the
// entries never need more room than the file's size.
class NumberTextsReader {
 public:
  // sizeHint, the expected size of the input, lets an entry reserve its
  // room once instead of growing step by step.
  explicit NumberTextsReader(NumberTextTable& table, std::uint64_t sizeHint = 0);

  void Feed(std::string_view bytes);
  // Takes back the line being read, for a read that failed in the middle.
  void DropPartialLine();
  // The input has ended, or stops here: the last line, when it has no line
  // end, is taken as it is, and the text becomes Windows-1251. The table
  // holds the file's texts only after this.
  void Finish();
  // True once the rest of the input cannot change the table: after a 0x1A
  // at the start of a line, or after the ninth separator.
  bool Done() const { return done_; }

 private:
  enum class Encoding {
    kStart,     // the first bytes, which may still be a byte-order mark
    kUnmarked,  // UTF-8 if all of it is, else Windows-1251
    kUtf8,      // marked as UTF-8
    kUtf16,     // marked as UTF-16
  };

  void TakeStart();
  void FeedDecoded(std::string_view bytes);
  void FeedText(std::string_view bytes);
  void BeginLine(std::uint64_t position);
  void EndLine();
  void AppendText(std::string_view bytes);
  void Settle(std::string& text);

  // Unused room of an entry that is not worth the copy of giving it back.
  static constexpr std::size_t kUnusedRoomKept = 1 << 16;

  NumberTextTable& table_;
  std::uint64_t sizeHint_;
  std::array<std::size_t, NumberTextTable::kCount> loadedFrom_;  // where this input's text begins in each entry
  Encoding encoding_ = Encoding::kStart;
  std::string start_;  // the first bytes while the encoding is open
  std::optional<Utf16ToCp1251> utf16_;
  Utf8Check utf8_;           // the bytes of an unmarked input so far
  Utf8Check utf8AtLineEnd_;  // those up to the last line end
  std::uint64_t consumed_ = 0;
  int entry_ = 1;
  bool done_ = false;
  bool inLine_ = false;     // a line has begun and not yet ended
  bool separator_ = false;  // the current line holds "@"
  std::size_t lineStart_ = 0;
};

// Parses a whole file image; for the page, tests and tools.
void ReadNumberTexts(std::string_view bytes, NumberTextTable& table);

// Reads the file at path into the table, appending. Only a regular file is
// read (OpenRegularFile); anything else is refused as "File access denied".
// The file is read up to the size it has when it is opened, or less where it
// becomes shorter meanwhile. A failure raises a FileError, lack of memory
// included; the lines read before it stay in the table. afterEachRead, for
// tests, runs after each piece read from the file.
void LoadNumberTextsFile(const std::filesystem::path& path, NumberTextTable& table,
                         const std::function<void()>& afterEachRead = {});

}  // namespace zirvelon
