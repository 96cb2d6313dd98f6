/*
 * Converts text between Windows-1251, UTF-8 and UTF-16, and tests and lower-cases Windows-1251
 * letters through tables built at compile time. Utf8LeadOf holds the rules for lead bytes on which
 * the decoder, the length measure, the in-place conversion and the piecewise check all rest, so
 * that they agree on what is malformed. Characters beyond ASCII reach the set through
 * UnicodeToCp1251, either directly or by the table of Below0x800, which is filled from it.
 * Utf8Check and Utf16ToCp1251 keep the state of a cut character between calls, so the pieces of a
 * text must come in order.
 */
#include "engine/Cp1251.h"

#include <array>
#include <cstdint>

namespace zirvelon {
namespace {

// Code points of the bytes 0x80-0xBF; 0xC0-0xFF are А-я in Unicode order.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// Letters among 0x80-0xBF.
constexpr unsigned char kUpperHalfLetters[] = {
    0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2,
    0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4, 0xB5, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF,
};

// Capital and small letter pairs among 0x80-0xBF.
constexpr std::pair<unsigned char, unsigned char> kUpperHalfCases[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
    {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

constexpr std::array<bool, 256> MakeLetterTable() {
  std::array<bool, 256> table{};
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = true;
  for (int b = 'a'; b <= 'z'; ++b) table[b] = true;
  // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
  // end.
  for (int b = 0xC0; b <= 0xFF; ++b) table[b] = true;
  for (unsigned char b : kUpperHalfLetters) table[b] = true;
  return table;
}

constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> table{};
  // The table starts as the identity, so a byte that no later line overwrites maps to itself.
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>(b + 0x20);
  // Capitals here lie 0x20 below their small letters: 0xC0 becomes 0xE0. The pairs of 0x80-0xBF
  // have no fixed distance (0x80 and 0x90, but 0xB2 and 0xB3), hence their list.
  for (int b = 0xC0; b <= 0xDF; ++b) table[b] = static_cast<unsigned char>(b + 0x20);
  for (auto [capital, small] : kUpperHalfCases) table[capital] = small;
  return table;
}

constexpr std::array<bool, 256> kIsLetter = MakeLetterTable();
constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

// What a byte above 0x7F says of the UTF-8 sequence it leads: how many
// continuation bytes follow (0: it leads none) and the bounds of the first
// of them, which leave out overlong forms, surrogates and code points past
// U+10FFFF; the others are 0x80 to 0xBF.
struct Utf8Lead {
  int continuations = 0;
  unsigned char low = 0x80, high = 0xBF;
};

// The order matters: 0xED must be tested before the range 0xE1-0xEF that contains it, or
// surrogates would pass. 0xC0, 0xC1 and 0xF5-0xFF match no case and fall to the end as leading
// nothing, like the continuation bytes 0x80-0xBF.
constexpr Utf8Lead Utf8LeadOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1};
  if (lead == 0xE0) return {2, 0xA0};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2};
  if (lead == 0xF0) return {3, 0x90};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {3};
  return {};
}

// The Windows-1251 byte of a decoded character; "?" for one that the set
// lacks or for a malformed sequence.
char QuestionMarkOr(std::optional<char32_t> ch) {
  const std::optional<unsigned char> byte = ch ? UnicodeToCp1251(*ch) : std::nullopt;
  return byte ? static_cast<char>(*byte) : '?';
}

// The Windows-1251 bytes of the characters below U+0800, ASCII and Cyrillic
// among them, for the conversions of long texts.
const std::array<char, 0x800>& Below0x800() {
  // Filled once, at the first call, by the slow search for each character; later calls only return
  // the table.
  static const std::array<char, 0x800> table = [] {
    std::array<char, 0x800> bytes{};
    for (char32_t ch = 0; ch < bytes.size(); ++ch) bytes[ch] = QuestionMarkOr(ch);
    return bytes;
  }();
  return table;
}

// Writes at most three bytes, enough for U+FFFF; the highest character that Cp1251ToUnicode gives
// is U+2122. For example U+2116 becomes E2 84 96.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

// The lead byte is passed at once and the continuation bytes only when all of them fit. After a
// malformed sequence the caller therefore goes on right behind the lead: in E2 41 the first call
// gives nothing and the next one reads "A".
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  const Utf8Lead sequence = Utf8LeadOf(lead);
  if (sequence.continuations == 0 || pos + sequence.continuations > text.size()) return std::nullopt;
  // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes. For D0 96 that is 0x10, and the loop makes it 0x10 << 6 | 0x16 = U+0416.
  char32_t ch = lead & (0x3F >> sequence.continuations);
  for (int i = 0; i < sequence.continuations; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if (next < (i == 0 ? sequence.low : 0x80) || next > (i == 0 ? sequence.high : 0xBF)) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  pos += sequence.continuations;
  return ch;
}

std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  const Utf8Lead sequence = Utf8LeadOf(lead);
  if (sequence.continuations == 0) return 0;
  for (int i = 0; i < sequence.continuations; ++i) {
    // The end is tested byte by byte, not up front, so that a wrong byte already present counts as
    // malformed: E2 82 is cut, but E0 80 gives 0 because 0xE0 needs at least 0xA0 next.
    if (static_cast<std::size_t>(i) + 1 >= bytes.size()) return kUtf8Cut;
    const auto next = static_cast<unsigned char>(bytes[i + 1]);
    if (next < (i == 0 ? sequence.low : 0x80) || next > (i == 0 ? sequence.high : 0xBF)) return 0;
  }
  return static_cast<std::size_t>(sequence.continuations) + 1;
}

char32_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kUpperHalf[byte - 0x80];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(ch - 0x0410 + 0xC0);
  // Ё and ё (U+0401, U+0451) lie outside the run А-я and are found here with the signs and the
  // other letters.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes hold any letter of the set; only signs such as the dashes take three, and then the
  // string may grow.
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out(utf8);
  Utf8ToCp1251InPlace(out);
  return out;
}

// from must not lie beyond the end of text, since the last line sets the length to what was
// written, and it should stand at the start of a character.
void Utf8ToCp1251InPlace(std::string& text, std::size_t from) {
  // The characters of one or two bytes, ASCII and Cyrillic among them, are
  // looked up in a table; the rest take the general way.
  const std::array<char, 0x800>& below0x800 = Below0x800();
  const std::size_t size = text.size();
  std::size_t out = from;
  for (std::size_t pos = from; pos < size;) {
    // Each step reads at least one byte and writes one, so out never
    // overtakes pos.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      text[out++] = static_cast<char>(lead);
      ++pos;
      continue;
    }
    const Utf8Lead sequence = Utf8LeadOf(lead);
    // A bad or missing second byte is not handled here but falls through to NextUtf8, which gives
    // "?" and moves one byte on.
    if (sequence.continuations == 1 && pos + 1 < size) {
      const auto next = static_cast<unsigned char>(text[pos + 1]);
      if (next >= sequence.low && next <= sequence.high) {
        // Five bits and six bits make at most 0x7FF, the table's last index.
        text[out++] = below0x800[(lead & 0x1F) << 6 | (next & 0x3F)];
        pos += 2;
        continue;
      }
    }
    // The right side is evaluated first, so the sequence has been read before its first byte can
    // be overwritten.
    text[out++] = QuestionMarkOr(NextUtf8(text, pos));
  }
  text.resize(out);
}

bool IsUtf8(std::string_view bytes) {
  Utf8Check check;
  check.Feed(bytes);
  return check.Complete();
}

// Works as a state machine over single bytes, so a sequence cut between two calls goes on where it
// stopped. The first failure is final: later bytes are not looked at.
void Utf8Check::Feed(std::string_view bytes) {
  for (std::size_t index = 0; index < bytes.size() && !failed_; ++index) {
    const auto byte = static_cast<unsigned char>(bytes[index]);
    if (need_ > 0) {
      failed_ = byte < low_ || byte > high_;
      --need_;
      ++seen_;
      if (need_ == 0 && !failed_) multibyte_ = true;
      // The narrowed bounds of a lead such as 0xE0 hold for the first continuation byte alone.
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (byte < 0x80) continue;
    const Utf8Lead sequence = Utf8LeadOf(byte);
    // A stray continuation byte or an impossible lead fails here, with need_ left at 0.
    failed_ = sequence.continuations == 0;
    need_ = sequence.continuations;
    seen_ = 1;
    low_ = sequence.low;
    high_ = sequence.high;
  }
}

std::optional<Utf16Order> Utf16ByItsZeros(std::string_view start) {
  const std::string_view bytes = start.substr(0, kUtf16ZerosWithin);
  bool even = false, odd = false;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (bytes[index] == 0) (index % 2 == 0 ? even : odd) = true;
  }
  // Equal means no zeros at all or zeros at both offsets, and neither tells a byte order.
  if (even == odd) return std::nullopt;
  const std::size_t low = odd ? 0 : 1;  // where the low byte of each unit stands
  // Looks at whole units, so a line end counts only with its zero high byte beside it: 0A 00 in
  // little endian, 00 0A in big endian. The bytes 0A 41 are another character.
  for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
    const char ch = bytes[index + low];
    if ((ch == '\n' || ch == '\r') && bytes[index + 1 - low] == 0) {
      return odd ? Utf16Order::kLittleEndian : Utf16Order::kBigEndian;
    }
  }
  return std::nullopt;
}

void Utf16ToCp1251::Decode(std::string_view bytes, std::string& out) {
  const auto unit = [this](char first, char second) {
    const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
    return static_cast<char16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
  };
  out.reserve(out.size() + bytes.size() / 2 + 1);
  std::size_t index = 0;
  // An empty piece leaves the cut byte waiting. Otherwise it is joined to the first byte of this
  // piece, and the pairs are then counted from offset 1.
  if (cut_ && !bytes.empty()) {
    Unit(unit(*cut_, bytes[0]), out);
    cut_.reset();
    index = 1;
  }
  for (; index + 2 <= bytes.size(); index += 2) Unit(unit(bytes[index], bytes[index + 1]), out);
  if (index < bytes.size()) cut_ = bytes[index];
}

// A high surrogate writes nothing until the next unit shows what it was. D83D DE00 gives one "?"
// for the pair; D83D 0041 gives "?" and "A"; of two high surrogates the first gives "?" and the
// second waits in its turn.
void Utf16ToCp1251::Unit(char16_t unit, std::string& out) {
  const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (highSurrogate_ != 0) {
    highSurrogate_ = 0;
    out += '?';  // a pair, a character past U+FFFF, or a lone high surrogate
    if (low) return;
  }
  if (high) {
    highSurrogate_ = unit;
  } else if (unit < 0x800) {
    out += Below0x800()[unit];
  } else {
    out += low ? '?' : QuestionMarkOr(char32_t{unit});
  }
}

// A waiting surrogate and a cut byte together still give one "?". The state is cleared afterwards,
// so the object can take another text of the same byte order.
void Utf16ToCp1251::Finish(std::string& out) {
  if (highSurrogate_ != 0 || cut_) out += '?';
  Forget();
}

void Utf16ToCp1251::Forget() {
  highSurrogate_ = 0;
  cut_.reset();
}

bool IsCharAlpha(unsigned char byte) { return kIsLetter[byte]; }

unsigned char CharLower(unsigned char byte) { return kLower[byte]; }

std::string CharLowerBuff(std::string_view text) {
  std::string out(text);
  for (char& byte : out) byte = static_cast<char>(kLower[static_cast<unsigned char>(byte)]);
  return out;
}

}  // namespace zirvelon
