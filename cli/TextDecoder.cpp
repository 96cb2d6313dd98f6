#include "cli/TextDecoder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";

// How far the first line with a byte above 0x7F is looked at when it runs
// on and on: the encoding is decided on this much of it.
constexpr std::size_t kDecideWithin = 1 << 20;

constexpr char32_t kByteOrderMark = 0xFEFF;

unsigned char Byte(std::string_view bytes, std::size_t index) { return static_cast<unsigned char>(bytes[index]); }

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

// The code points of the bytes 0x80-0xFF of the single-byte encodings
// other than Windows-1251, whose table the engine holds.
using UpperHalf = std::array<char16_t, 128>;

constexpr UpperHalf kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 0x80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 0x88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 0x90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 0x98
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,  // 0xA0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,  // 0xA8
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,  // 0xB0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,  // 0xB8
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,  // 0xC0
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,  // 0xC8
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,  // 0xD0
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,  // 0xD8
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,  // 0xE0
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,  // 0xE8
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,  // 0xF0
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,  // 0xF8
};

constexpr UpperHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0x80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0x88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0x90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0x98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xA0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xE0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xE8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // 0xF8
};

constexpr UpperHalf kIso8859_5 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,  // 0x80
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,  // 0x88
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,  // 0x90
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,  // 0x98
    0x00A0, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407,  // 0xA0
    0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x00AD, 0x040E, 0x040F,  // 0xA8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xB0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xB8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xC0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xC8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xD0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xD8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xE0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xE8
    0x2116, 0x0451, 0x0452, 0x0453, 0x0454, 0x0455, 0x0456, 0x0457,  // 0xF0
    0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x00A7, 0x045E, 0x045F,  // 0xF8
};

using HighBytes = std::array<std::string, 128>;

HighBytes Utf8Of(char32_t (*codePoint)(unsigned char byte)) {
  HighBytes utf8;
  for (std::size_t byte = 0; byte < utf8.size(); ++byte)
    AppendUtf8(codePoint(static_cast<unsigned char>(0x80 + byte)), utf8[byte]);
  return utf8;
}

// The UTF-8 of each byte from 0x80 on in a single-byte encoding. Windows-1251
// decodes 0x98, the one byte that it leaves unassigned, as U+0098, as the
// engine and Windows itself do, so that a list holds the names that the
// window and the command line take.
const HighBytes& HighBytesOf(TextEncoding encoding) {
  static const HighBytes cp1251 = Utf8Of([](unsigned char byte) { return Cp1251ToUnicode(byte); });
  static const HighBytes koi8r = Utf8Of([](unsigned char byte) -> char32_t { return kKoi8R[byte - 0x80]; });
  static const HighBytes cp866 = Utf8Of([](unsigned char byte) -> char32_t { return kCp866[byte - 0x80]; });
  static const HighBytes iso8859_5 = Utf8Of([](unsigned char byte) -> char32_t { return kIso8859_5[byte - 0x80]; });
  switch (encoding) {
    case TextEncoding::kKoi8R: return koi8r;
    case TextEncoding::kCp866: return cp866;
    case TextEncoding::kIso8859_5: return iso8859_5;
    default: return cp1251;
  }
}

// Each encoding with the names that it goes by, its own first, compared in
// capital letters.
struct KnownEncoding {
  TextEncoding encoding;
  std::string_view name;
  std::array<std::string_view, 7> aliases;
};

constexpr std::array<KnownEncoding, 7> kKnownEncodings = {{
    {TextEncoding::kUtf8, "UTF-8", {"UTF8", "ISO-10646/UTF-8", "ISO-10646/UTF8"}},
    {TextEncoding::kCp1251, "Windows-1251", {"CP1251", "MS-CYRL"}},
    {TextEncoding::kUtf16Le, "UTF-16LE", {"UTF16LE"}},
    {TextEncoding::kUtf16Be, "UTF-16BE", {"UTF16BE"}},
    {TextEncoding::kKoi8R, "KOI8-R", {"KOI8R", "CSKOI8R"}},
    {TextEncoding::kCp866, "CP866", {"866", "IBM866", "CSIBM866"}},
    {TextEncoding::kIso8859_5,
     "ISO-8859-5",
     {"ISO8859-5", "ISO88595", "ISO_8859-5", "ISO_8859-5:1988", "ISO-IR-144", "CYRILLIC", "CSISOLATINCYRILLIC"}},
}};

std::string Capitals(std::string_view text) {
  std::string capitals(text);
  for (char& ch : capitals) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return capitals;
}

// Whether bytes are well-formed UTF-8; a character cut at their end counts
// as well-formed where more may follow.
bool IsUtf8(std::string_view bytes, bool more) {
  for (std::size_t index = 0; index < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes.substr(index));
    if (length == 0) return false;
    if (length == kUtf8Cut) return more;
    index += length;
  }
  return true;
}

// Where the plain text from index on ends: ASCII without NUL characters and
// two-byte sequences (Cyrillic among them), which are well-formed UTF-8
// without a byte-order mark. Sixteen bytes are looked at together; what
// follows is for the byte-by-byte reading.
std::size_t PastPlainText(std::string_view bytes, std::size_t index) {
#ifdef __SSE2__
  unsigned carry = 0;  // the block before ended in a lead byte
  while (index + 16 <= bytes.size()) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + index));
    // As signed bytes: continuations 0x80-0xBF are below -64, leads 0xC2-0xDF from -62 to -33.
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
    const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, _mm_set1_epi8(-64))));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(-63)), _mm_cmplt_epi8(block, _mm_set1_epi8(-32)))));
    if (zeros != 0 || (high & ~(continuations | leads)) != 0 || continuations != (((leads << 1) | carry) & 0xFFFF)) {
      break;
    }
    carry = leads >> 15;
    index += 16;
  }
  return index - carry;  // a lead byte whose continuation is not looked at yet
#else
  static_cast<void>(bytes);
  return index;
#endif
}

}  // namespace

std::string_view EncodingName(TextEncoding encoding) {
  for (const KnownEncoding& known : kKnownEncodings) {
    if (known.encoding == encoding) return known.name;
  }
  return "UTF-8";  // kAscii, which UTF-8 reads alike
}

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  const std::string key = Capitals(name);
  for (const KnownEncoding& known : kKnownEncodings) {
    if (key == Capitals(known.name)) return known.encoding;
    for (std::string_view alias : known.aliases) {
      if (!alias.empty() && key == alias) return known.encoding;
    }
  }
  return std::nullopt;
}

std::string EncodingNames() {
  std::string names;
  for (const KnownEncoding& known : kKnownEncodings) {
    if (!names.empty()) names += ", ";
    names += known.name;
  }
  return names;
}

TextDecoder::TextDecoder(std::optional<TextEncoding> given) {
  if (!given) return;
  encoding_ = *given;
  started_ = true;
}

void TextDecoder::Decode(std::string_view bytes, bool last, std::string& utf8) {
  if (fault_ != Fault::kNone) return;
  std::string_view data = bytes;
  if (!pending_.empty()) {
    pending_.append(bytes);
    data = pending_;
  }
  std::size_t used = 0;
  if (!started_) {
    used = Start(data, last);
    if (used == std::string_view::npos) {
      if (pending_.empty()) pending_ = std::string(data);  // to decide with the next piece
      return;
    }
  }
  const std::string_view rest = data.substr(used);
  switch (encoding_) {
    case TextEncoding::kAscii: used += DecodeAscii(rest, last, utf8); break;
    case TextEncoding::kUtf8: used += DecodeUtf8(rest, last, utf8); break;
    case TextEncoding::kCp1251:
    case TextEncoding::kKoi8R:
    case TextEncoding::kCp866:
    case TextEncoding::kIso8859_5: used += DecodeSingleByte(rest, utf8); break;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: used += DecodeUtf16(rest, last, utf8); break;
  }
  if (fault_ == Fault::kNone && last && used < data.size()) fault_ = Fault::kMalformed;  // a cut character at the end
  std::string tail(fault_ == Fault::kNone ? data.substr(used) : std::string_view());
  pending_.swap(tail);
}

std::size_t TextDecoder::Start(std::string_view data, bool last) {
  for (std::string_view mark : {kUtf8Mark, kUtf16LeMark, kUtf16BeMark}) {
    if (!last && data.size() < mark.size() && mark.starts_with(data)) return std::string_view::npos;
  }
  const struct {
    std::string_view mark;
    TextEncoding encoding;
  } marks[] = {
      {kUtf8Mark, TextEncoding::kUtf8}, {kUtf16LeMark, TextEncoding::kUtf16Le}, {kUtf16BeMark, TextEncoding::kUtf16Be}};
  for (const auto& [mark, encoding] : marks) {
    if (!data.starts_with(mark)) continue;
    started_ = true;
    encoding_ = encoding;
    return mark.size();
  }
  if (!last && data.size() < kUtf16ZerosWithin) return std::string_view::npos;
  started_ = true;
  const std::optional<Utf16Order> utf16 = Utf16ByItsZeros(data);
  encoding_ = !utf16                                ? TextEncoding::kAscii
              : *utf16 == Utf16Order::kLittleEndian ? TextEncoding::kUtf16Le
                                                    : TextEncoding::kUtf16Be;
  return 0;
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
    return index + (encoding_ == TextEncoding::kUtf8 ? DecodeUtf8(rest, last, utf8) : DecodeSingleByte(rest, utf8));
  }
  utf8.append(bytes);
  return bytes.size();
}

std::size_t TextDecoder::DecodeUtf8(std::string_view bytes, bool last, std::string& utf8) {
  std::size_t index = 0;
  std::size_t run = 0;  // where the well-formed bytes not yet appended begin
  while (index < bytes.size()) {
    index = PastPlainText(bytes, index);
    if (index == bytes.size()) break;
    const unsigned char byte = Byte(bytes, index);
    if (byte == 0) {
      fault_ = Fault::kNotText;
      break;
    }
    if (byte < 0x80) {
      ++index;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes.substr(index));
    if (length == 0 || (length == kUtf8Cut && last)) {
      fault_ = Fault::kMalformed;
      break;
    }
    if (length == kUtf8Cut) break;  // finished by the next piece
    if (bytes.substr(index, length) == kUtf8Mark) {
      utf8.append(bytes.substr(run, index - run));  // well-formed: copied as it is
      run = index + length;
    }
    index += length;
  }
  utf8.append(bytes.substr(run, index - run));
  return index;
}

std::size_t TextDecoder::DecodeSingleByte(std::string_view bytes, std::string& utf8) {
  const HighBytes& high = HighBytesOf(encoding_);
  std::size_t run = 0;  // where the run of ASCII bytes not yet appended begins
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const unsigned char byte = Byte(bytes, index);
    if (byte != 0 && byte < 0x80) continue;
    utf8.append(bytes.substr(run, index - run));
    run = index + 1;
    if (byte == 0) {
      fault_ = Fault::kNotText;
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
    if (ch != kByteOrderMark) AppendUtf8(ch, utf8);
    index += length;
  }
  return index;
}

}  // namespace zirvelon::cli
