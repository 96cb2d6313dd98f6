#include "engine/Numerology.h"

#include "engine/Cp1251.h"

namespace zirvelon {
namespace {

constexpr std::array<unsigned char, 32> MakeAlphabet() {
  std::array<unsigned char, 32> letters{};
  for (int k = 0; k < 32; ++k) letters[k] = static_cast<unsigned char>(0xE0 + k);
  return letters;
}

// Per-byte contributions to the sums, derived from the alphabet, the two
// index tables and the letter test, so each sum is one pass of lookups.
struct ValueTables {
  std::array<std::uint8_t, 256> letters{};     // LettersSum
  std::array<std::uint8_t, 256> lowered{};     // LettersSum after lower-casing
  std::array<std::uint8_t, 256> vowels{};      // InnerSelfNumber
  std::array<std::uint8_t, 256> consonants{};  // PersonalityNumber
};

ValueTables MakeValueTables() {
  ValueTables tables;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    tables.letters[b] = IsCharAlpha(byte) ? static_cast<std::uint8_t>(LetterValue(byte)) : 0;
  }
  for (int b = 0; b < 256; ++b) tables.lowered[b] = tables.letters[CharLower(static_cast<unsigned char>(b))];
  for (int index : VowelIndexes) tables.vowels[Alphabet[index]] = static_cast<std::uint8_t>(LetterValue(Alphabet[index]));
  for (int index : ConsonantIndexes) {
    tables.consonants[Alphabet[index]] = static_cast<std::uint8_t>(LetterValue(Alphabet[index]));
  }
  return tables;
}

const ValueTables& Tables() {
  static const ValueTables tables = MakeValueTables();
  return tables;
}

std::int64_t Sum(std::string_view text, const std::array<std::uint8_t, 256>& values) {
  std::int64_t sum = 0;
  for (char byte : text) sum += values[static_cast<unsigned char>(byte)];
  return sum;
}

}  // namespace

std::array<unsigned char, 32> Alphabet = MakeAlphabet();

void SetUpAlphabet() { Alphabet = MakeAlphabet(); }

int LetterValue(unsigned char ch) {
  int k = 0;
  while (k < 32 && Alphabet[k] != ch) ++k;
  return k % 8 + 1;
}

std::int64_t LettersSum(std::string_view text) { return Sum(text, Tables().letters); }

int ReduceNumber(std::int64_t n) {
  // Repeated digit sums end in 1 + (n - 1) mod 9 for every n of 1 or more.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return magnitude == 0 ? 0 : static_cast<int>(1 + (magnitude - 1) % 9);
}

int NameNumber(std::string_view text) { return ReduceNumber(Sum(text, Tables().lowered)); }

int BirthDateNumber(Date date) {
  std::int64_t sum = 0;
  for (char digit : FormatDate("ddmmyyyy", date)) {
    if (digit >= '0' && digit <= '9') sum += digit - '0';
  }
  return ReduceNumber(sum);
}

int InnerSelfNumber(std::string_view text) { return ReduceNumber(Sum(text, Tables().vowels)); }

int PersonalityNumber(std::string_view text) { return ReduceNumber(Sum(text, Tables().consonants)); }

}  // namespace zirvelon
