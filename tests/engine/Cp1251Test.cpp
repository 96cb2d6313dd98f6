// The conversion and character tables are checked for every byte value
// against glibc's iconv and ICU's character properties, and on Windows
// against the system's own code page 1251, letter test and lower-casing.
#include "engine/Cp1251.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
// The system's names for its A and W forms, which the engine's own take.
#undef IsCharAlpha
#undef CharLower
#undef CharLowerBuff
#else
#include <iconv.h>
#include <unicode/uchar.h>
#endif

#include <optional>
#include <string>

namespace zirvelon {
namespace {

#ifndef _WIN32
std::optional<char32_t> IconvDecode(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1251");
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = 4;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

std::optional<unsigned char> IconvEncode(char32_t ch) {
  iconv_t cd = iconv_open("CP1251", "UTF-32LE");
  unsigned char in[4] = {static_cast<unsigned char>(ch), static_cast<unsigned char>(ch >> 8),
                         static_cast<unsigned char>(ch >> 16), static_cast<unsigned char>(ch >> 24)};
  char out[4] = {};
  char* inPtr = reinterpret_cast<char*>(in);
  char* outPtr = out;
  std::size_t inLeft = 4, outLeft = 4;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

TEST(Cp1251, EveryByteDecodesAsIconvDoes) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const std::optional<char32_t> expected = IconvDecode(byte);
    if (!expected) {
      // The one unassigned byte keeps its value as a C1 control.
      EXPECT_EQ(b, 0x98);
      EXPECT_EQ(Cp1251ToUnicode(byte), U'\u0098');
    } else {
      EXPECT_EQ(Cp1251ToUnicode(byte), *expected) << "byte " << b;
    }
    EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(byte)), byte) << "byte " << b;
  }
}

TEST(Cp1251, LetterTestIsUnicodeGeneralCategoryL) {
  int letters = 0;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const bool expected = (U_GET_GC_MASK(static_cast<UChar32>(Cp1251ToUnicode(byte))) & U_GC_L_MASK) != 0;
    EXPECT_EQ(IsCharAlpha(byte), expected) << "byte " << b;
    letters += expected;
  }
  EXPECT_EQ(letters, 26 + 26 + 64 + 31);
}

TEST(Cp1251, LowerCasingIsUnicodeLowerCaseWithinTheSet) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(Cp1251ToUnicode(byte))));
    const std::optional<unsigned char> expected = IconvEncode(lower);
    EXPECT_EQ(CharLower(byte), expected.value_or(byte)) << "byte " << b;
  }
  EXPECT_EQ(CharLowerBuff("\xC8\xE2\xE0\xED ABC \xA8"), "\xE8\xE2\xE0\xED abc \xB8");
}
#else
// The wide forms whatever the machine's ANSI code page; IsCharAlphaA and
// CharLowerBuffA themselves where it is 1251.
TEST(Cp1251, EveryByteAsWindowsTakesIt) {
  int letters = 0;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    char in = static_cast<char>(b);
    wchar_t wide[2] = {};
    ASSERT_EQ(MultiByteToWideChar(1251, 0, &in, 1, wide, 2), 1) << "byte " << b;
    EXPECT_EQ(Cp1251ToUnicode(byte), static_cast<char32_t>(wide[0])) << "byte " << b;

    const bool letter = IsCharAlphaW(wide[0]) != 0;
    EXPECT_EQ(IsCharAlpha(byte), letter) << "byte " << b;
    letters += letter;
    wchar_t lower = wide[0];
    CharLowerBuffW(&lower, 1);
    char lowerByte = 0;
    BOOL unmapped = FALSE;
    ASSERT_EQ(WideCharToMultiByte(1251, 0, &lower, 1, &lowerByte, 1, nullptr, &unmapped), 1) << "byte " << b;
    EXPECT_EQ(CharLower(byte), unmapped ? byte : static_cast<unsigned char>(lowerByte)) << "byte " << b;

    if (GetACP() == 1251) {
      EXPECT_EQ(IsCharAlpha(byte), IsCharAlphaA(in) != 0) << "byte " << b;
      CharLowerBuffA(&in, 1);
      EXPECT_EQ(CharLower(byte), static_cast<unsigned char>(in)) << "byte " << b;
    }
  }
  EXPECT_EQ(letters, 26 + 26 + 64 + 31);
}
#endif

TEST(Cp1251, Utf8RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_EQ(Cp1251ToUtf8("\xC8\xE2\xE0\xED \xB8\xA8 \xB9"), "Иван ёЁ №");
}

TEST(Cp1251, WhatTheSetCannotHoldBecomesQuestionMark) {
  const struct {
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"Жёлтый", "\xC6\xB8\xEB\xF2\xFB\xE9"},
      {"日本", "??"},
      {"a😀b", "a?b"},
      {"Ω", "?"},
      {"\xFF", "?"},       // not a lead byte
      {"\xC0\x80", "??"},  // overlong form
      {"\xD0", "?"},       // cut short
      {"\xD0"
       "A",
       "?A"},                   // cut short before an ASCII byte
      {"\xED\xA0\x80", "???"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
}

TEST(Cp1251, WellFormedUtf8) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", true},
      {"surname,first", true},
      {"Жёлтый 日本 a😀b", true},
      {"\xEF\xBB\xBF\xD0\x98", true},           // a byte-order mark and И
      {"\xD4\xE0\xEC\xE8\xEB\xE8\xFF", false},  // Фамилия in Windows-1251
      {"\xFF", false},                          // not a lead byte
      {"\x80", false},                          // a continuation byte alone
      {"\xC0\x80", false},                      // overlong form
      {"\xD0", false},                          // cut short
      {"\xED\xA0\x80", false},                  // a surrogate
      {"\xF4\x90\x80\x80", false},              // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", true},               // U+10FFFF
      {"\xE0\x9F\xBF", false},                  // overlong in three bytes
      {"\xF0\x8F\xBF\xBF", false},              // overlong in four bytes
      {"\xED\x9F\xBF", true},                   // U+D7FF, just below the surrogates
      {"\xD0\x98\xD0", false},                  // cut short after a whole letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
    // The same, sequence by sequence.
    bool sequences = true;
    for (std::size_t at = 0; at < c.bytes.size() && sequences;) {
      const std::size_t length = Utf8SequenceLength(std::string_view(c.bytes).substr(at));
      sequences = length != 0 && length != kUtf8Cut;
      at += sequences ? length : 0;
    }
    EXPECT_EQ(sequences, c.utf8) << c.bytes;
    // The same, cut in two anywhere.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      Utf8Check check;
      check.Feed(std::string_view(c.bytes).substr(0, cut));
      check.Feed(std::string_view(c.bytes).substr(cut));
      EXPECT_EQ(check.Complete(), c.utf8) << c.bytes << " cut at " << cut;
    }
  }
}

// What a text that comes piece by piece shows of its end: a cut sequence and
// its length, and whether a whole sequence of two bytes or more came.
TEST(Cp1251, Utf8CheckTellsACutEndAndWholeLetters) {
  const struct {
    std::string bytes;
    int cutLength;
    bool multibyte;
  } cases[] = {
      {"AB", 0, false},
      {"AB\xD0", 1, false},           // ASCII, then the lead of a letter
      {"\xD0\x98", 0, true},          // И
      {"\xD0\x98\xD0", 1, true},      // И, then a cut letter
      {"\xD0\x98\xE2\x84", 2, true},  // И, then two bytes of №
      {"\xD0\x98\xFF", 0, true},      // not UTF-8 after all: nothing is cut
      {"\xC8\xD0", 0, false},         // Windows-1251's "ИР"
  };
  for (const auto& c : cases) {
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      Utf8Check check;
      check.Feed(std::string_view(c.bytes).substr(0, split));
      check.Feed(std::string_view(c.bytes).substr(split));
      EXPECT_EQ(check.CutLength(), c.cutLength) << c.bytes << " split at " << split;
      EXPECT_EQ(check.SawMultibyte(), c.multibyte) << c.bytes << " split at " << split;
    }
  }
}

TEST(Cp1251, Utf8ConvertedInPlaceFromAnOffset) {
  std::string text = "\xD0\x96 kept|\xD0\x96\xD1\x91 \xF0\x9F\x98\x80\xD0";
  Utf8ToCp1251InPlace(text, text.find('|') + 1);
  EXPECT_EQ(text, "\xD0\x96 kept|\xC6\xB8 ??");
}

TEST(Cp1251, Utf16InAnyPieces) {
  const struct {
    std::string bytes;  // big-endian
    std::string expected;
  } cases[] = {
      {std::string("\x04\x16\x04\x51\x00 \x21\x16", 8), "\xC6\xB8 \xB9"},  // Жё №
      {std::string("\x03\xA9\x00\xE9", 4), "??"},                          // Ω é, not in the set
      {std::string("\xD8\x3D\xDE\x00\x00"
                   "A",
                   6),
       "?A"},  // past U+FFFF: one character
      {std::string("\xD8\x3D\x00"
                   "A",
                   4),
       "?A"},  // a lone high surrogate
      {std::string("\xDE\x00\x00"
                   "A",
                   4),
       "?A"},                             // a lone low surrogate
      {std::string("\xD8\x3D", 2), "?"},  // a high surrogate at the end
      {std::string("\x00"
                   "A\x04",
                   3),
       "A?"},                                                          // a unit cut at the end
      {std::string("\x00\x00\x00\x98", 4), std::string("\0\x98", 2)},  // NUL, and U+0098 for 0x98
  };
  for (const auto& c : cases) {
    std::string littleEndian = c.bytes;
    for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2) std::swap(littleEndian[i], littleEndian[i + 1]);
    if (littleEndian.size() % 2) littleEndian.back() = c.bytes.back();
    for (const bool bigEndian : {true, false}) {
      const std::string& bytes = bigEndian ? c.bytes : littleEndian;
      for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        Utf16ToCp1251 decoder(bigEndian);
        std::string out;
        decoder.Decode(std::string_view(bytes).substr(0, cut), out);
        decoder.Decode(std::string_view(bytes).substr(cut), out);
        decoder.Finish(out);
        EXPECT_EQ(out, c.expected) << (bigEndian ? "BE " : "LE ") << c.expected << " cut at " << cut;
      }
    }
  }
}

}  // namespace
}  // namespace zirvelon
