/*
 * Scans a file's raw bytes for control characters, and the texts read from it, already in
 * Windows-1251, for a Russian letter.
 */
#include "texts/TextFileCheck.h"

#include "engine/Cp1251.h"

namespace zirvelon {
namespace {

constexpr unsigned kCtrlZ = 0x1A;

bool Foreign(unsigned character, bool last) {
  if (character == '\t' || character == '\n' || character == '\r') return false;
  if (character == kCtrlZ) return !last;
  return character < 0x20 || character == 0x7F;
}

}  // namespace

std::optional<std::uint64_t> FirstForeignControl(std::string_view bytes) {
  bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
  std::size_t first = 1;  // the first unit after the mark
  if (!little && !big) {
    // UTF-16 without a mark, as the reader of texts recognises it.
    const std::optional<Utf16Order> order = Utf16ByItsZeros(bytes.substr(0, kUtf16ZerosWithin));
    little = order == Utf16Order::kLittleEndian;
    big = order == Utf16Order::kBigEndian;
    first = 0;
  }
  if (little || big) {
    const std::size_t units = bytes.size() / 2;
    // An odd last byte belongs to no unit and is not looked at. The result is a byte offset: in FF
    // FE 41 00 00 00 the zero unit is i = 2, so 4 is returned.
    for (std::size_t i = first; i < units; ++i) {
      const auto high = static_cast<unsigned char>(bytes[2 * i + (little ? 1 : 0)]);
      const auto low = static_cast<unsigned char>(bytes[2 * i + (little ? 0 : 1)]);
      // The two bytes are joined before the test, since the low byte 0x10 of U+0410 alone would
      // count as a control.
      if (Foreign(high << 8 | low, i + 1 == units)) return 2 * i;
    }
    return std::nullopt;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (Foreign(static_cast<unsigned char>(bytes[i]), i + 1 == bytes.size())) return i;
  }
  return std::nullopt;
}

bool HoldsRussianText(const NumberTextTable& table) {
  for (int n = 1; n <= NumberTextTable::kCount; ++n) {
    for (const char byte : table.Entry(n)) {
      // Where char is signed, a byte from 0x80 up is negative and would fail the comparison
      // without this cast.
      const auto code = static_cast<unsigned char>(byte);
      if (code >= 0x80 && IsCharAlpha(code)) return true;
    }
  }
  return false;
}

}  // namespace zirvelon
