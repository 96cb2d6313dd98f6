// The text of a list file, piece by piece, in UTF-8. A list is UTF-8, with
// or without a byte-order mark, Windows-1251, or UTF-16 (little or big
// endian) with a byte-order mark. A file without a mark is UTF-8 or
// Windows-1251 by its first line that holds a byte above 0x7F: UTF-8 when
// that line is well-formed UTF-8, Windows-1251 otherwise; until that line
// it is plain ASCII, which both read alike. The file is then held to that
// encoding to its end: it is never read again as another one.
#pragma once

#include <string>
#include <string_view>

namespace zirvelon::cli {

enum class TextEncoding {
  kAscii,  // no byte above 0x7F yet, and no byte-order mark
  kUtf8,
  kCp1251,
  kUtf16Le,
  kUtf16Be,
};

class TextDecoder {
 public:
  enum class Fault {
    kNone,
    kNotText,    // a NUL character: a binary file, or UTF-16 without its mark
    kMalformed,  // bytes that the file's encoding does not allow
  };

  // Decodes the next piece of the file and appends its text to utf8; last
  // says that no piece follows. A character cut at the end of a piece is
  // finished with the next one. Decoding stops before the first fault: the
  // text up to it is appended, nothing after it.
  void Decode(std::string_view bytes, bool last, std::string& utf8);

  TextEncoding Encoding() const { return encoding_; }
  Fault FaultFound() const { return fault_; }

 private:
  // Each decodes from the start of bytes, appends to utf8 and returns how
  // many bytes it used; the rest begins a character that the piece cuts.
  std::size_t DecodeAscii(std::string_view bytes, bool last, std::string& utf8);
  std::size_t DecodeUtf8(std::string_view bytes, bool last, std::string& utf8);
  std::size_t DecodeCp1251(std::string_view bytes, std::string& utf8);
  std::size_t DecodeUtf16(std::string_view bytes, bool last, std::string& utf8);

  std::string pending_;   // the bytes of a cut character, or of the start while a byte-order mark may come
  bool started_ = false;  // past the byte-order mark, or sure that there is none
  TextEncoding encoding_ = TextEncoding::kAscii;
  Fault fault_ = Fault::kNone;
};

}  // namespace zirvelon::cli
