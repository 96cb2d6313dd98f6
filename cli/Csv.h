// A reader of comma-separated values as RFC 4180 describes them, one
// record at a time, from a file of any length: fields separated by the
// separator that the file uses (comma, semicolon or tab), records ending in
// CR LF, LF or CR, and quoted fields that may hold separators, line breaks
// and doubled quotes standing for one quote. The bytes are decoded by
// TextDecoder; fields come out in UTF-8.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/TextDecoder.h"

namespace zirvelon::cli {

// Fills the buffer with the next bytes of the file and says how many; 0 at
// its end. A failing read raises its FileError.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// A source that gives the bytes of a string, for tests and tools: pieces of
// at most pieceSize bytes.
ByteSource StringSource(std::string bytes, std::size_t pieceSize = 1 << 16);

// What a spreadsheet's cell holds; a CSV file's fields are all text.
enum class CellKind : unsigned char {
  kText,
  kDate,    // a date cell, its field written YYYY-MM-DD
  kNumber,  // a number that is no date, its field as the cell shows it
};

struct CsvRecord {
  std::vector<std::string> fields;  // the text of each field, quotes removed
  std::vector<CellKind> kinds;      // of each field; empty where all are text
  // The record's row as a spreadsheet numbers it: the file's first record is
  // row 1, and an empty line is a row too.
  int row = 0;
  // Why the record cannot be read (a stray quote, a quoted field without
  // its end, a record too long); empty when it can. Its fields are then
  // whatever was read.
  QString problem;
};

// A record longer than this is not kept: its row is refused as too long.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

// The records of a list, from a CSV file or a spreadsheet's sheet.
class RecordReader {
 public:
  virtual ~RecordReader() = default;
  // The next record; false at the end of the list.
  virtual bool Next(CsvRecord& record) = 0;
  // The encoding that the list's text was read in.
  virtual TextEncoding Encoding() const = 0;
};

class CsvReader : public RecordReader {
 public:
  // Reads the first record far enough to know the separator, the file in
  // the encoding given, else in the one that TextDecoder finds. A file that
  // is no text (a NUL in its first piece) raises an InputError at once.
  explicit CsvReader(ByteSource source, std::optional<TextEncoding> encoding = std::nullopt);

  // The next record; false at the end of the file. A line break at the very
  // end begins no further record. A record with a problem ends at the end of
  // the line where the problem is found. A NUL character, or bytes that
  // break the file's encoding, raise an InputError that names the row.
  bool Next(CsvRecord& record) override;

  // Of comma, semicolon and tab, the one that the first record holds most
  // often outside quotes; on a tie the one that comes first there; a comma
  // when there is none.
  char Separator() const { return separator_; }
  TextEncoding Encoding() const override { return decoder_.Encoding(); }

 private:
  bool Fill();  // decodes the next piece of the file behind the text held; false at its end
  // The next character's first byte, -1 at the end of the file.
  int Peek() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : More(); }
  int More();  // Peek once the text held is used up
  void ReadRecord(CsvRecord& record);
  std::size_t FieldEnd(std::size_t pos) const;  // the first byte of ends_ from pos on, or the end of text_
  std::string& NextField(CsvRecord& record);    // the field to read next, empty
  void SkipLineEnd();                           // at CR or LF: past CR LF, LF or CR
  void SkipRestOfLine();
  void Append(std::string& field, std::string_view text);
  [[noreturn]] void Refuse();

  ByteSource source_;
  TextDecoder decoder_;
  std::vector<char> buffer_;
  std::string text_;  // decoded text, read from pos_ on
  std::size_t pos_ = 0;
  bool end_ = false;  // the source has given its last byte
  char separator_ = ',';
  int row_ = 1;
  std::array<bool, 256> ends_{};  // the bytes that end a field outside quotes
  std::size_t recordBytes_ = 0;   // the bytes of the record being read
  std::size_t fieldsRead_ = 0;    // of the record being read
};

}  // namespace zirvelon::cli
