// The letter sums behind the numbers of a name text, worked out in passes
// that the compiler turns into vector code. Texts are Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace zirvelon {

// The four sums of a text, each the LetterValue of its bytes that count:
//   letters     the bytes that are letters, case as typed (LettersSum);
//   lowered     the same after lower-casing (NameNumber reduces it);
//   vowels      the small vowels as typed (InnerSelfNumber reduces it);
//   consonants  the small consonants and signs as typed (PersonalityNumber
//               reduces it).
struct LetterSums {
  std::int64_t letters = 0;
  std::int64_t lowered = 0;
  std::int64_t vowels = 0;
  std::int64_t consonants = 0;
};

// All four sums in one pass over the text.
LetterSums SumLetters(std::string_view text);

// One sum alone, in a pass of its own: quicker than SumLetters when only one
// of them is needed.
std::int64_t SumLetterValues(std::string_view text);     // LetterSums::letters
std::int64_t SumLoweredValues(std::string_view text);    // LetterSums::lowered
std::int64_t SumVowelValues(std::string_view text);      // LetterSums::vowels
std::int64_t SumConsonantValues(std::string_view text);  // LetterSums::consonants

}  // namespace zirvelon
