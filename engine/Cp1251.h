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

// True when the bytes are well-formed UTF-8: no stray or missing
// continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF.
bool IsUtf8(std::string_view bytes);

// True when the byte stands for a letter (Unicode general category L):
// A-Z, a-z, 0xC0-0xFF and 31 Cyrillic and other letters of 0x80-0xBF.
bool IsCharAlpha(unsigned char byte);

// Maps each capital letter of Windows-1251 to its small letter; every other
// byte stays as it is.
unsigned char CharLower(unsigned char byte);
std::string CharLowerBuff(std::string_view text);

}  // namespace zirvelon
