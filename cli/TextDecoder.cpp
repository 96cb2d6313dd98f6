#include "cli/TextDecoder.h"

#include <array>
#include <cstdint>
#include <limits>

#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";

// How far the first line with a byte above 0x7F is looked at when it runs
// on and on: the encoding is decided on this much of it.
constexpr std::size_t kDecideWithin = 1 << 20;

constexpr std::size_t kCut = std::numeric_limits<std::size_t>::max();

unsigned char Byte(std::string_view bytes, std::size_t index) { return static_cast<unsigned char>(bytes[index]); }

// The length of the well-formed UTF-8 sequence that begins bytes: 0 when it
// is malformed (a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF), kCut when the bytes end inside a sequence that
// is well-formed so far.
std::size_t SequenceLength(std::string_view bytes) {
  const unsigned char lead = Byte(bytes, 0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t index = 1; index < length; ++index) {
    if (index >= bytes.size()) return kCut;
    const unsigned char byte = Byte(bytes, index);
    if (byte < (index == 1 ? low : 0x80) || byte > (index == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

void AppendUtf8(char32_t ch, std::string& utf8) {
  if (ch < 0x80) {
    utf8 += static_cast<char>(ch);
  } else if (ch < 0x800) {
    utf8 += static_cast<char>(0xC0 | (ch >> 6));
    utf8 += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (ch >> 12));
    utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (ch >> 18));
    utf8 += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The UTF-8 of each Windows-1251 byte from 0x80 on.
const std::array<std::string, 128>& Cp1251High() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> utf8;
    for (std::size_t byte = 0; byte < utf8.size(); ++byte) {
      AppendUtf8(Cp1251ToUnicode(static_cast<unsigned char>(0x80 + byte)), utf8[byte]);
    }
    return utf8;
  }();
  return table;
}

// Whether bytes are well-formed UTF-8; a character cut at their end counts
// as well-formed where more may follow.
bool IsUtf8(std::string_view bytes, bool more) {
  for (std::size_t index = 0; index < bytes.size();) {
    const std::size_t length = SequenceLength(bytes.substr(index));
    if (length == 0) return false;
    if (length == kCut) return more;
    index += length;
  }
  return true;
}

}  // namespace

void TextDecoder::Decode(std::string_view bytes, bool last, std::string& utf8) {
  if (fault_ != Fault::kNone) return;
  std::string_view data = bytes;
  if (!pending_.empty()) {
    pending_.append(bytes);
    data = pending_;
  }
  std::size_t used = 0;
  if (!started_) {
    for (std::string_view mark : {kUtf8Mark, kUtf16LeMark, kUtf16BeMark}) {
      if (!last && data.size() < mark.size() && mark.starts_with(data)) {
        pending_ = std::string(data);  // the mark may go on in the next piece
        return;
      }
    }
    started_ = true;
    if (data.starts_with(kUtf8Mark)) {
      encoding_ = TextEncoding::kUtf8;
      used = kUtf8Mark.size();
    } else if (data.starts_with(kUtf16LeMark)) {
      encoding_ = TextEncoding::kUtf16Le;
      used = kUtf16LeMark.size();
    } else if (data.starts_with(kUtf16BeMark)) {
      encoding_ = TextEncoding::kUtf16Be;
      used = kUtf16BeMark.size();
    }
  }
  const std::string_view rest = data.substr(used);
  switch (encoding_) {
    case TextEncoding::kAscii: used += DecodeAscii(rest, last, utf8); break;
    case TextEncoding::kUtf8: used += DecodeUtf8(rest, last, utf8); break;
    case TextEncoding::kCp1251: used += DecodeCp1251(rest, utf8); break;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: used += DecodeUtf16(rest, last, utf8); break;
  }
  if (fault_ == Fault::kNone && last && used < data.size()) fault_ = Fault::kMalformed;  // a cut character at the end
  std::string tail(fault_ == Fault::kNone ? data.substr(used) : std::string_view());
  pending_.swap(tail);
}

std::size_t TextDecoder::DecodeAscii(std::string_view bytes, bool last, std::string& utf8) {
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const unsigned char byte = Byte(bytes, index);
    if (byte == 0) {
      utf8.append(bytes.substr(0, index));
      fault_ = Fault::kNotText;
      return index;
    }
    if (byte < 0x80) continue;
    // The first byte above 0x7F: the rest of its line decides.
    const std::size_t lineEnd = bytes.find_first_of("\r\n", index);
    if (lineEnd == std::string_view::npos && !last && bytes.size() - index < kDecideWithin) {
      utf8.append(bytes.substr(0, index));
      return index;  // to look again with the next piece
    }
    const bool more = lineEnd == std::string_view::npos && !last;
    encoding_ = IsUtf8(bytes.substr(index, lineEnd - index), more) ? TextEncoding::kUtf8 : TextEncoding::kCp1251;
    utf8.append(bytes.substr(0, index));
    const std::string_view rest = bytes.substr(index);
    return index + (encoding_ == TextEncoding::kUtf8 ? DecodeUtf8(rest, last, utf8) : DecodeCp1251(rest, utf8));
  }
  utf8.append(bytes);
  return bytes.size();
}

std::size_t TextDecoder::DecodeUtf8(std::string_view bytes, bool last, std::string& utf8) {
  std::size_t index = 0;
  while (index < bytes.size()) {
    const unsigned char byte = Byte(bytes, index);
    if (byte == 0) {
      fault_ = Fault::kNotText;
      break;
    }
    if (byte < 0x80) {
      ++index;
      continue;
    }
    const std::size_t length = SequenceLength(bytes.substr(index));
    if (length == 0 || (length == kCut && last)) {
      fault_ = Fault::kMalformed;
      break;
    }
    if (length == kCut) break;  // finished by the next piece
    index += length;
  }
  utf8.append(bytes.substr(0, index));  // well-formed: copied as it is
  return index;
}

std::size_t TextDecoder::DecodeCp1251(std::string_view bytes, std::string& utf8) {
  const std::array<std::string, 128>& high = Cp1251High();
  std::size_t run = 0;  // where the run of ASCII bytes not yet appended begins
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const unsigned char byte = Byte(bytes, index);
    if (byte != 0 && byte < 0x80) continue;
    utf8.append(bytes.substr(run, index - run));
    run = index + 1;
    if (byte == 0 || byte == 0x98) {  // 0x98 is the one byte that Windows-1251 leaves unassigned
      fault_ = byte == 0 ? Fault::kNotText : Fault::kMalformed;
      return index;
    }
    utf8 += high[byte - 0x80];
  }
  utf8.append(bytes.substr(run));
  return bytes.size();
}

std::size_t TextDecoder::DecodeUtf16(std::string_view bytes, bool last, std::string& utf8) {
  const bool little = encoding_ == TextEncoding::kUtf16Le;
  const auto unit = [&](std::size_t index) -> char32_t {
    const unsigned first = Byte(bytes, index), second = Byte(bytes, index + 1);
    return little ? first | second << 8 : first << 8 | second;
  };
  std::size_t index = 0;
  while (index + 2 <= bytes.size()) {
    char32_t ch = unit(index);
    std::size_t length = 2;
    if (ch == 0) {
      fault_ = Fault::kNotText;
      break;
    }
    if (ch >= 0xD800 && ch <= 0xDBFF) {  // a high surrogate, which a low one must follow
      if (index + 4 > bytes.size()) {
        if (last) fault_ = Fault::kMalformed;
        break;
      }
      const char32_t low = unit(index + 2);
      if (low < 0xDC00 || low > 0xDFFF) {
        fault_ = Fault::kMalformed;
        break;
      }
      ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
      length = 4;
    } else if (ch >= 0xDC00 && ch <= 0xDFFF) {
      fault_ = Fault::kMalformed;
      break;
    }
    AppendUtf8(ch, utf8);
    index += length;
  }
  return index;
}

}  // namespace zirvelon::cli
