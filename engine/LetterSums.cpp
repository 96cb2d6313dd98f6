#include "engine/LetterSums.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/Cp1251.h"
#include "engine/Numerology.h"

namespace zirvelon {
namespace {

// Per-byte contributions to the sums, derived from the alphabet, the two
// index tables and the letter test: the sums by their definition.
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
  for (int index : VowelIndexes)
    tables.vowels[Alphabet[index]] = static_cast<std::uint8_t>(LetterValue(Alphabet[index]));
  for (int index : ConsonantIndexes) {
    tables.consonants[Alphabet[index]] = static_cast<std::uint8_t>(LetterValue(Alphabet[index]));
  }
  return tables;
}

const ValueTables& Tables() {
  static const ValueTables tables = MakeValueTables();
  return tables;
}

// The sums run over texts of any length, so they go through the text in
// blocks that the compiler turns into vector code: each byte's value is
// worked out by arithmetic and comparisons instead of a table look-up. Bytes
// 0x80-0xBF other than Ё and ё, where letters and signs mix without a
// pattern, are left to the tables: a block holding one is summed by them.

using Byte = std::uint8_t;

// 0xFF where the test holds and 0 elsewhere, the form of a vector comparison.
inline Byte Mask(bool holds) { return static_cast<Byte>(-static_cast<Byte>(holds)); }

inline Byte Small(Byte b) { return Mask(b >= 0xE0); }             // а to я
inline Byte SmallOrCapital(Byte b) { return Mask(b >= 0xC0); }    // А to я
inline Byte Capital(Byte b) { return Mask((b & 0xE0) == 0xC0); }  // А to Я
inline Byte Latin(Byte b) { return Mask(static_cast<Byte>((b | 0x20) - 'a') < 26); }
inline Byte Yo(Byte b) { return Mask((b | 0x10) == 0xB8); }  // Ё 0xA8 and ё 0xB8
inline Byte OtherHigh(Byte b) { return Mask((b & 0xC0) == 0x80) & ~Yo(b); }

// а е и й о у ы э ю я: 0xE0, 0xE5, 0xE8, 0xE9, 0xEE, 0xF3, 0xFB and 0xFD-0xFF.
inline Byte SmallVowel(Byte b) {
  const Byte pair = b & 0xF7;  // и 0xE8 pairs with а 0xE0, ы 0xFB with у 0xF3
  return Mask(pair == 0xE0) | Mask(pair == 0xF3) | Mask(b == 0xE5) | Mask(b == 0xE9) | Mask(b == 0xEE) |
         Mask(b >= 0xFD);
}

// LetterValue of a small letter: its index b - 0xE0, modulo 8, plus 1.
inline Byte AlphabetValue(Byte b) { return static_cast<Byte>((b & 7) + 1); }

// The four sums as values of a byte: Fast by arithmetic, right for every
// byte except, where otherHighCounts, the OtherHigh ones; table for all.
struct LetterValues {
  static Byte Fast(Byte b) { return (Small(b) & AlphabetValue(b)) | (1 & (Capital(b) | Latin(b) | Yo(b))); }
  static constexpr bool otherHighCounts = true;
  static constexpr auto table = &ValueTables::letters;
};
struct LoweredValues {  // a capital counts as its small letter
  static Byte Fast(Byte b) { return (SmallOrCapital(b) & AlphabetValue(b)) | (1 & (Latin(b) | Yo(b))); }
  static constexpr bool otherHighCounts = true;
  static constexpr auto table = &ValueTables::lowered;
};
struct VowelValues {
  static Byte Fast(Byte b) { return SmallVowel(b) & AlphabetValue(b); }
  static constexpr bool otherHighCounts = false;
  static constexpr auto table = &ValueTables::vowels;
};
struct ConsonantValues {
  static Byte Fast(Byte b) { return Small(b) & ~SmallVowel(b) & AlphabetValue(b); }
  static constexpr bool otherHighCounts = false;
  static constexpr auto table = &ValueTables::consonants;
};

// A block is kRows rows of kRow bytes. The values of a column add up in a
// byte (8 rows of at most 8), the block's sums in 16 bits.
constexpr std::size_t kRow = 64;
constexpr std::size_t kRows = 8;
constexpr std::size_t kBlock = kRow * kRows;

// Adds up the values of each kind in one pass over the text.
template <class... Kinds, std::size_t... K>
std::array<std::int64_t, sizeof...(Kinds)> SumValues(std::string_view text, std::index_sequence<K...>) {
  constexpr std::size_t kinds = sizeof...(Kinds);
  constexpr bool otherHighCounts = (Kinds::otherHighCounts || ...);
  const ValueTables& tables = Tables();
  std::array<std::int64_t, kinds> sums{};
  const auto addByTables = [&](const Byte* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) ((sums[K] += (tables.*Kinds::table)[bytes[i]]), ...);
  };

  const auto* bytes = reinterpret_cast<const Byte*>(text.data());
  std::size_t done = 0;
  for (; text.size() - done >= kBlock; done += kBlock) {
    const Byte* block = bytes + done;
    std::array<std::uint16_t, kinds> blockSums{};
    Byte otherHigh = 0;
    for (std::size_t column = 0; column < kRow; ++column) {
      std::array<Byte, kinds> columnSums{};
      for (std::size_t row = 0; row < kRows; ++row) {
        const Byte b = block[row * kRow + column];
        ((columnSums[K] += Kinds::Fast(b)), ...);
        if constexpr (otherHighCounts) otherHigh |= OtherHigh(b);
      }
      ((blockSums[K] += columnSums[K]), ...);
    }
    if (otherHigh != 0) {
      addByTables(block, kBlock);
    } else {
      ((sums[K] += blockSums[K]), ...);
    }
  }
  addByTables(bytes + done, text.size() - done);
  return sums;
}

template <class... Kinds>
std::array<std::int64_t, sizeof...(Kinds)> SumValues(std::string_view text) {
  return SumValues<Kinds...>(text, std::index_sequence_for<Kinds...>{});
}

}  // namespace

LetterSums SumLetters(std::string_view text) {
  const auto [letters, lowered, vowels, consonants] =
      SumValues<LetterValues, LoweredValues, VowelValues, ConsonantValues>(text);
  return {letters, lowered, vowels, consonants};
}

std::int64_t SumLetterValues(std::string_view text) { return SumValues<LetterValues>(text)[0]; }
std::int64_t SumLoweredValues(std::string_view text) { return SumValues<LoweredValues>(text)[0]; }
std::int64_t SumVowelValues(std::string_view text) { return SumValues<VowelValues>(text)[0]; }
std::int64_t SumConsonantValues(std::string_view text) { return SumValues<ConsonantValues>(text)[0]; }

}  // namespace zirvelon
