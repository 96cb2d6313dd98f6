// The text of a list file, piece by piece, in UTF-8. Unless the user names
// the file's encoding, a list is UTF-8, with or without a byte-order mark,
// Windows-1251, or UTF-16 (little or big endian), with a byte-order mark or
// without one, when the zero bytes of its first 64 KB all stand in every
// other place (the high bytes of the ASCII characters) and a line end is
// among its characters. A file without a mark and without such zeros is
// UTF-8 or Windows-1251 by its first line that holds a byte above 0x7F:
// UTF-8 when that line is well-formed UTF-8, Windows-1251 otherwise; until
// that line it is plain ASCII, which both read alike. The file is then held
// to that encoding to its end: it is never read again as another one. A
// byte-order mark (U+FEFF) is dropped wherever it stands: spreadsheets write
// one in the middle of a file too. Windows-1251's unassigned byte 0x98 is
// U+0098, as the engine reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zirvelon::cli {

enum class TextEncoding {
  kAscii,  // no byte above 0x7F yet, and no byte-order mark
  kUtf8,
  kCp1251,
  kUtf16Le,
  kUtf16Be,
  kKoi8R,
  kCp866,
  kIso8859_5,
};

// The encoding's name as iconv -l gives it, "Windows-1251" for kCp1251 and
// "UTF-8" for kAscii.
std::string_view EncodingName(TextEncoding encoding);

// The encoding that a user names: the name as iconv -l gives it or one of
// its usual aliases (CP1251, UTF8, IBM866, ...), letter case aside. Nothing
// for another name; kAscii is never named.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

// The names that EncodingNamed knows, one for each encoding: "UTF-8,
// Windows-1251, ...".
std::string EncodingNames();

class TextDecoder {
 public:
  // Detects the encoding as above, or reads the file in the one given.
  explicit TextDecoder(std::optional<TextEncoding> given = std::nullopt);

  enum class Fault {
    kNone,
    kNotText,    // a NUL character: a binary file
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
  std::size_t DecodeSingleByte(std::string_view bytes, std::string& utf8);
  std::size_t DecodeUtf16(std::string_view bytes, bool last, std::string& utf8);

  // Decides the encoding at the start of data, or holds it back in pending_
  // until it can; returns how many bytes a byte-order mark takes, or npos to
  // wait for more.
  std::size_t Start(std::string_view data, bool last);

  std::string pending_;   // the bytes of a cut character, or of the start until the encoding is decided
  bool started_ = false;  // the encoding is decided
  TextEncoding encoding_ = TextEncoding::kAscii;
  Fault fault_ = Fault::kNone;
};

}  // namespace zirvelon::cli
