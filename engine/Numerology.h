// The numerology engine: letter values by the Russian alphabet and the four
// numbers of a reading. Texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/DateText.h"
#include "engine/LetterSums.h"

namespace zirvelon {

// The 32 small Russian letters а (0xE0) to я (0xFF) in alphabet order; ё is
// not among them. Ready from program start; SetUpAlphabet fills it again.
extern std::array<unsigned char, 32> Alphabet;
void SetUpAlphabet();

// а е и й о у ы э ю я
inline constexpr std::array<int, 10> VowelIndexes = {0, 5, 8, 9, 14, 19, 27, 29, 30, 31};
// б в г д ж з к л м н п р с т ф х ц ч ш щ ъ ь
inline constexpr std::array<int, 22> ConsonantIndexes = {1,  2,  3,  4,  6,  7,  10, 11, 12, 13, 15,
                                                         16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 28};

// 1 to 8 by the letter's place in the alphabet; every byte that is not a
// small Russian letter is worth 1.
int LetterValue(unsigned char ch);

// The letter values of the bytes that are letters; case is not changed, so a
// capital counts 1.
std::int64_t LettersSum(std::string_view text);

// Adds up the decimal digits until one digit remains: 0 stays 0, 76 gives 4.
int ReduceNumber(std::int64_t n);

// The number of the name: the letter sum of the lower-cased text, reduced.
int NameNumber(std::string_view text);

// The digits of the date written as "ddmmyyyy", added up and reduced: 1 to 9.
int BirthDateNumber(Date date);

// The values of the small vowels of the text as typed, reduced.
int InnerSelfNumber(std::string_view text);

// The values of the small consonants and signs of the text as typed, reduced.
int PersonalityNumber(std::string_view text);

// The three numbers of a name text from its letter sums (SumLetters), the
// same as the functions above give for the text.
int NameNumber(const LetterSums& sums);
int InnerSelfNumber(const LetterSums& sums);
int PersonalityNumber(const LetterSums& sums);

}  // namespace zirvelon
