// The nine interpretation texts and the reader of their file, "shifr.dat".
//
// File format: Windows-1251 lines ending in LF or CR LF; every CR is dropped.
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
#include <string>
#include <string_view>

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
// the work is linear in the file's size whatever the line lengths.
class NumberTextsReader {
 public:
  // sizeHint, the expected size of the input, lets an entry reserve its
  // room once instead of growing step by step.
  explicit NumberTextsReader(NumberTextTable& table, std::uint64_t sizeHint = 0);

  void Feed(std::string_view bytes);
  // Takes back the line being read, for a read that failed in the middle.
  void DropPartialLine();
  // True once the rest of the input cannot change the table: after a 0x1A
  // at the start of a line, or after the ninth separator.
  bool Done() const { return done_; }

 private:
  void BeginLine(std::uint64_t position);
  void EndLine();
  void AppendText(std::string_view bytes);
  void Settle();

  // Unused room of an entry that is not worth the copy of giving it back.
  static constexpr std::size_t kUnusedRoomKept = 1 << 16;

  NumberTextTable& table_;
  std::uint64_t sizeHint_;
  std::uint64_t consumed_ = 0;
  int entry_ = 1;
  bool done_ = false;
  bool inLine_ = false;     // a line has begun and not yet ended
  bool separator_ = false;  // the current line holds "@"
  std::size_t lineStart_ = 0;
};

// Parses a whole file image; for tests and tools.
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
