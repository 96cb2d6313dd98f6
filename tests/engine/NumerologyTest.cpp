/*
 * Checks letter values, the sums and reduced numbers built on them, and the birth date number,
 * mostly through tables of worked cases. A text's letters are valued, summed and reduced to one
 * digit; a date goes the same way with its written digits. The last test compares against a second
 * calculation made from the formatted date.
 */
#include "engine/Numerology.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon {
namespace {

using testing::W;
using namespace std::chrono;

TEST(Alphabet, HoldsTheSmallLettersAndSplitsIntoVowelsAndConsonants) {
  SetUpAlphabet();
  for (int k = 0; k < 32; ++k) EXPECT_EQ(Alphabet[k], 0xE0 + k);
  std::array<int, 32> named{};
  // Each position must be counted exactly once: 0 would mean a letter in neither list, 2 a letter
  // in both or listed twice.
  for (int index : VowelIndexes) ++named[index];
  for (int index : ConsonantIndexes) ++named[index];
  for (int count : named) EXPECT_EQ(count, 1);
  std::string vowels;
  for (int index : VowelIndexes) vowels += static_cast<char>(Alphabet[index]);
  EXPECT_EQ(vowels, W("аеийоуыэюя"));
}

// The value is the position modulo 8, plus 1: ь at position 28 gives 28 % 8 + 1 = 5. Capitals, ё
// and other bytes outside the alphabet give 1.
TEST(LetterValue, FollowsTheAlphabetByEights) {
  const struct {
    const char* letter;
    int value;
  } cases[] = {{"а", 1}, {"з", 8}, {"и", 1}, {"п", 8}, {"р", 1}, {"я", 8}, {"й", 2},
               {"ь", 5}, {"А", 1}, {"ё", 1}, {"Ё", 1}, {"q", 1}, {"7", 1}, {" ", 1}};
  for (const auto& c : cases) EXPECT_EQ(LetterValue(W(c.letter)[0]), c.value) << c.letter;
  for (int b = 0; b < 256; ++b) {
    EXPECT_GE(LetterValue(static_cast<unsigned char>(b)), 1);
    EXPECT_LE(LetterValue(static_cast<unsigned char>(b)), 8);
  }
}

// A space or digit has the value 1 too, so the sum has to leave out non-letters itself. Case
// matters: петр is 8 + 6 + 3 + 1 = 18, while the capital П counts 1 and gives 11.
TEST(LettersSum, CountsLettersOnlyAndKeepsCase) {
  const struct {
    const char* text;
    std::int64_t sum;
  } cases[] = {
      {"", 0},
      {" 12-3 ", 0},
      {"петр", 18},
      {"Петр", 11},
      {"Ivan", 4},
      {"ёЁ", 2},
      {"Анна-Мария", 26},
      {"АннаМария", 26},
      {"«№»—…", 0},                             // punctuation of 0x80-0xBF is no letter
      {"ЂЃѓЉЊЌЋЏђљњќћџЎўЈҐЁЄЇІіґµёєјЅѕї", 31},  // every letter of 0x80-0xBF counts 1
  };
  for (const auto& c : cases) EXPECT_EQ(LettersSum(W(c.text)), c.sum) << c.text;
  // The explicit length keeps the zero byte in the text.
  EXPECT_EQ(LettersSum(std::string("\x98\xA0\xAD\x00", 4)), 0);
}

// Digits are added repeatedly: 76 gives 13, then 4. 4294967296 is 2^32, which would become 0 if
// cut to 32 bits.
TEST(ReduceNumber, BringsDownToOneDigit) {
  const std::pair<std::int64_t, int> cases[] = {{0, 0},  {1, 1},  {9, 9},  {10, 1},         {11, 2},          {19, 1},
                                                {22, 4}, {76, 4}, {99, 9}, {2147483647, 1}, {4294967296LL, 4}};
  for (auto [n, reduced] : cases) EXPECT_EQ(ReduceNumber(n), reduced) << n;
}

// Only the name number lower-cases first. Иван gives 1 + 3 + 1 + 6 = 11, so 2, but its inner self
// counts just the small а, and its personality в and н, 3 + 6 = 9.
TEST(NameNumbers, WorkedExamples) {
  const struct {
    const char* nameText;
    int name, innerSelf, personality;
  } cases[] = {
      {"Иван", 2, 1, 9}, {"иван", 2, 2, 9}, {"ИВАН", 2, 0, 0},  {"ПетровИванСергеевич", 4, 6, 5},
      {"Ия", 9, 8, 0},   {"   ", 0, 0, 0},  {"12-34", 0, 0, 0}, {"Mary", 4, 0, 0},
      {"Ёлка", 9, 1, 7},  // Ё lower-cases to ё, outside the alphabet: 1
      {"ёЁ", 2, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string text = W(c.nameText);
    EXPECT_EQ(NameNumber(text), c.name) << c.nameText;
    EXPECT_EQ(InnerSelfNumber(text), c.innerSelf) << c.nameText;
    EXPECT_EQ(PersonalityNumber(text), c.personality) << c.nameText;
  }
}

TEST(BirthDateNumber, AddsTheDigitsOfDayMonthAndYear) {
  const struct {
    Date date;
    int number;
  } cases[] = {
      {2005y / July / 21, 8},    {1980y / March / 15, 9},   {2000y / January / 1, 4},
      {1985y / March / 15, 5},   {999y / December / 31, 7},  // "31120999"
      {12345y / January / 1, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(BirthDateNumber(c.date), c.number) << static_cast<int>(c.date.year());
}

// The number is the reduced sum of the digits that "ddmmyyyy" writes, for
// every kind of date: years of one to five digits and before year 0.
TEST(BirthDateNumber, IsTheSumOfTheWrittenDigits) {
  const auto written = [](Date date) {
    std::int64_t sum = 0;
    for (char digit : FormatDate("ddmmyyyy", date)) {
      // Anything but a digit, such as a minus sign, adds nothing.
      if (digit >= '0' && digit <= '9') sum += digit - '0';
    }
    return ReduceNumber(sum);
  };
  for (std::chrono::sys_days day{-99y / January / 1}; day < std::chrono::sys_days{10100y / January / 1};
       day += std::chrono::days{5}) {
    const Date date{day};
    // Stops at the first mismatch, as the loop runs through several hundred thousand dates.
    ASSERT_EQ(BirthDateNumber(date), written(date)) << FormatDate("yyyy-mm-dd", date);
  }
}

}  // namespace
}  // namespace zirvelon
