#include "engine/Numerology.h"

#include <cstdlib>

#include "engine/LetterSums.h"

namespace zirvelon {
namespace {

constexpr std::array<unsigned char, 32> MakeAlphabet() {
  std::array<unsigned char, 32> letters{};
  for (int k = 0; k < 32; ++k) letters[k] = static_cast<unsigned char>(0xE0 + k);
  return letters;
}

}  // namespace

std::array<unsigned char, 32> Alphabet = MakeAlphabet();

void SetUpAlphabet() { Alphabet = MakeAlphabet(); }

int LetterValue(unsigned char ch) {
  int k = 0;
  while (k < 32 && Alphabet[k] != ch) ++k;
  return k % 8 + 1;
}

std::int64_t LettersSum(std::string_view text) { return SumLetterValues(text); }

int ReduceNumber(std::int64_t n) {
  // Repeated digit sums end in 1 + (n - 1) mod 9 for every n of 1 or more.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return magnitude == 0 ? 0 : static_cast<int>(1 + (magnitude - 1) % 9);
}

int NameNumber(const LetterSums& sums) { return ReduceNumber(sums.lowered); }
int InnerSelfNumber(const LetterSums& sums) { return ReduceNumber(sums.vowels); }
int PersonalityNumber(const LetterSums& sums) { return ReduceNumber(sums.consonants); }

// Each number of a text needs one of the sums, so only that one is worked out.
int NameNumber(std::string_view text) { return NameNumber(LetterSums{.lowered = SumLoweredValues(text)}); }

int BirthDateNumber(Date date) {
  // The zeros that "dd", "mm" and "yyyy" write in front add nothing.
  const auto digitSum = [](unsigned long value) {
    std::int64_t sum = 0;
    for (; value > 0; value /= 10) sum += static_cast<std::int64_t>(value % 10);
    return sum;
  };
  return ReduceNumber(digitSum(static_cast<unsigned>(date.day())) + digitSum(static_cast<unsigned>(date.month())) +
                      digitSum(static_cast<unsigned long>(std::labs(static_cast<int>(date.year())))));
}

int InnerSelfNumber(std::string_view text) { return InnerSelfNumber(LetterSums{.vowels = SumVowelValues(text)}); }

int PersonalityNumber(std::string_view text) {
  return PersonalityNumber(LetterSums{.consonants = SumConsonantValues(text)});
}

}  // namespace zirvelon
