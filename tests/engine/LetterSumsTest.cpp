// The sums go through long texts in vector-friendly blocks, with a table
// fallback for blocks holding bytes of 0x80-0xBF; these tests hold them to
// the sums by their definition, one byte at a time, for every byte value and
// for lengths around block boundaries.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/Cp1251.h"
#include "engine/Numerology.h"

namespace zirvelon {
namespace {

std::int64_t DefinedLettersSum(std::string_view text) {
  std::int64_t sum = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsCharAlpha(byte)) sum += LetterValue(byte);
  }
  return sum;
}

std::int64_t DefinedIndexSum(std::string_view text, std::span<const int> indexes) {
  std::int64_t sum = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    for (int index : indexes) {
      if (byte == Alphabet[index]) sum += LetterValue(byte);
    }
  }
  return sum;
}

void ExpectDefinedSums(const std::string& text, const std::string& what) {
  const std::int64_t letters = DefinedLettersSum(text);
  const std::int64_t lowered = DefinedLettersSum(CharLowerBuff(text));
  const std::int64_t vowels = DefinedIndexSum(text, VowelIndexes);
  const std::int64_t consonants = DefinedIndexSum(text, ConsonantIndexes);
  EXPECT_EQ(LettersSum(text), letters) << what;
  EXPECT_EQ(NameNumber(text), ReduceNumber(lowered)) << what;
  EXPECT_EQ(InnerSelfNumber(text), ReduceNumber(vowels)) << what;
  EXPECT_EQ(PersonalityNumber(text), ReduceNumber(consonants)) << what;
  const LetterSums sums = SumLetters(text);
  EXPECT_EQ(sums.letters, letters) << what;
  EXPECT_EQ(sums.lowered, lowered) << what;
  EXPECT_EQ(sums.vowels, vowels) << what;
  EXPECT_EQ(sums.consonants, consonants) << what;
  EXPECT_EQ(NameNumber(sums), ReduceNumber(lowered)) << what;
  EXPECT_EQ(InnerSelfNumber(sums), ReduceNumber(vowels)) << what;
  EXPECT_EQ(PersonalityNumber(sums), ReduceNumber(consonants)) << what;
}

// Lengths next to every multiple of 64 up to a few kilobytes, so that any
// block size of a power of two up to 2 KB is crossed from both sides.
std::vector<std::size_t> LengthsAroundBlocks() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 4160; n += 64) {
    for (std::size_t length : {n, n + 1, n + 63}) lengths.push_back(length);
  }
  return lengths;
}

// The bytes that the arithmetic path handles: all but 0x80-0xBF, with Ё and ё.
std::vector<unsigned char> CommonBytes() {
  std::vector<unsigned char> bytes = {0xA8, 0xB8};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x80 || b >= 0xC0) bytes.push_back(static_cast<unsigned char>(b));
  }
  return bytes;
}

std::string RandomText(std::size_t length, std::span<const unsigned char> bytes, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
  std::string text(length, '\0');
  for (char& c : text) c = static_cast<char>(bytes[pick(random)]);
  return text;
}

TEST(LetterSums, EveryByteValueRepeatedAcrossBlocks) {
  for (int b = 0; b < 256; ++b) {
    for (std::size_t length : {1u, 511u, 512u, 513u, 4096u + 17u}) {
      ExpectDefinedSums(std::string(length, static_cast<char>(b)),
                        "byte " + std::to_string(b) + " x" + std::to_string(length));
    }
  }
}

TEST(LetterSums, RandomTextsOfAllBytesAndOfCommonBytes) {
  std::mt19937 random(1251);
  std::vector<unsigned char> allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<unsigned char>(b));
  const std::vector<unsigned char> commonBytes = CommonBytes();
  for (std::size_t length : LengthsAroundBlocks()) {
    ExpectDefinedSums(RandomText(length, allBytes, random), "all bytes, length " + std::to_string(length));
    ExpectDefinedSums(RandomText(length, commonBytes, random), "common bytes, length " + std::to_string(length));
  }
}

TEST(LetterSums, OneByteOf0x80To0xBFAmongCommonBytes) {
  // A letter (Ђ 0x80, ї 0xBF) or a sign (« 0xAB) at each place of a text of
  // small letters, capitals and Latin letters.
  const std::string base = [] {
    std::string text;
    while (text.size() < 2100) text += "\xDF\xFF\xC0\xE0Zz\xA8\xB8 -";
    return text;
  }();
  for (unsigned char odd : {0x80, 0xAB, 0xBF}) {
    for (std::size_t place = 0; place < base.size(); place += 7) {
      std::string text = base;
      text[place] = static_cast<char>(odd);
      ExpectDefinedSums(text, "byte " + std::to_string(odd) + " at " + std::to_string(place));
    }
  }
}

TEST(LetterSums, LargestValuesDoNotOverflowTheBlockSums) {
  // я is worth 8, the most a byte adds; a long run of it fills every partial sum.
  const std::string text(1 << 20, '\xFF');
  const LetterSums sums = SumLetters(text);
  EXPECT_EQ(sums.letters, 8 << 20);
  EXPECT_EQ(sums.lowered, 8 << 20);
  EXPECT_EQ(sums.vowels, 8 << 20);
  EXPECT_EQ(sums.consonants, 0);
}

}  // namespace
}  // namespace zirvelon
