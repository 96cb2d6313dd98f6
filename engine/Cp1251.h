// Windows-1251, the program's single-byte character set: conversion to and
// from UTF-8, the letter test and lower-casing. All text inside the core is
// Windows-1251 bytes held in std::string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zirvelon {

// The character that a Windows-1251 byte stands for. The one unassigned byte,
// 0x98, decodes to U+0098 so that every byte survives a round trip.
char32_t Cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a character, or nothing when the set lacks it.
std::optional<unsigned char> UnicodeToCp1251(char32_t ch);

std::string Cp1251ToUtf8(std::string_view bytes);

// Characters that Windows-1251 cannot hold, and malformed UTF-8 sequences,
// become "?".
std::string Utf8ToCp1251(std::string_view utf8);

// Decodes the UTF-8 sequence at text[pos] and moves pos past it; a malformed
// sequence gives nothing and moves pos one byte on. pos must be inside text.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

// Utf8ToCp1251 done in place on text from offset from on: the converted
// part is never longer than the UTF-8 it replaces, so no memory is needed.
void Utf8ToCp1251InPlace(std::string& text, std::size_t from = 0);

// True when the bytes are well-formed UTF-8: no stray or missing
// continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF.
bool IsUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that begins bytes (which
// are not empty): 0 when it is malformed (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF), kUtf8Cut when
// the bytes end inside a sequence that is well-formed so far.
inline constexpr std::size_t kUtf8Cut = static_cast<std::size_t>(-1);
std::size_t Utf8SequenceLength(std::string_view bytes);

// IsUtf8 for a text that comes piece by piece: a sequence may be cut
// between two pieces.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  // True when every byte so far is well-formed and the last sequence is
  // whole.
  bool Complete() const { return !failed_ && need_ == 0; }
  // When every byte so far is well-formed but the last sequence is cut: the
  // number of its bytes that came; else 0.
  int CutLength() const { return failed_ || need_ == 0 ? 0 : seen_; }
  // Whether a whole sequence of two bytes or more came, one that only UTF-8
  // makes; ASCII alone shows nothing of the encoding.
  bool SawMultibyte() const { return multibyte_; }

 private:
  bool failed_ = false;
  bool multibyte_ = false;
  int need_ = 0;                            // continuation bytes that the current sequence still needs
  int seen_ = 0;                            // the bytes of the current sequence so far
  unsigned char low_ = 0x80, high_ = 0xBF;  // the bounds of the next one
};

// Whether a text without a byte-order mark is UTF-16, and in which byte
// order, by the zero bytes of its first kUtf16ZerosWithin bytes: the high
// bytes of ASCII characters, all at odd offsets (little endian) or all at
// even ones (big endian), with a line end among its characters. Nothing
// when it has no zeros, zeros at both, or no line end: a text with a stray
// NUL is no UTF-16.
inline constexpr std::size_t kUtf16ZerosWithin = 1 << 16;
enum class Utf16Order { kLittleEndian, kBigEndian };
std::optional<Utf16Order> Utf16ByItsZeros(std::string_view start);

// UTF-16 of either byte order, given piece by piece, in Windows-1251: a
// character that the set lacks, a lone surrogate and a unit cut at the end
// each become one "?".
class Utf16ToCp1251 {
 public:
  explicit Utf16ToCp1251(bool bigEndian) : bigEndian_(bigEndian) {}

  // Appends the characters of the piece; a unit or a surrogate pair cut at
  // its end is finished by the next piece.
  void Decode(std::string_view bytes, std::string& out);
  // The text has ended: what is left of a cut character becomes "?".
  void Finish(std::string& out);
  // Forgets what is left of a cut character.
  void Forget();

 private:
  void Unit(char16_t unit, std::string& out);

  bool bigEndian_;
  std::optional<char> cut_;     // the first byte of a cut unit
  char16_t highSurrogate_ = 0;  // waiting for its low surrogate
};

// True when the byte stands for a letter (Unicode general category L):
// A-Z, a-z, 0xC0-0xFF and 31 Cyrillic and other letters of 0x80-0xBF.
bool IsCharAlpha(unsigned char byte);

// Maps each capital letter of Windows-1251 to its small letter; every other
// byte stays as it is.
unsigned char CharLower(unsigned char byte);
std::string CharLowerBuff(std::string_view text);

}  // namespace zirvelon
