#include "texts/TextFileCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Cp1251.h"

namespace zirvelon {
namespace {

using namespace std::string_literals;

TEST(TextFileCheck, ControlCharactersAnywhereInTheFile) {
  struct Case {
    std::string bytes;
    std::optional<std::uint64_t> first;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"\xC8\xE2\xE0\xED\t\xEF\xF0\xE8\r\n@\n\xF2\xE5\xEA\xF1\xF2\n", std::nullopt},
      {"text\x1A", std::nullopt},             // the Ctrl-Z that ends a file
      {"text\n\x1A\x1A", 5},                  // one more before it
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, 6},  // a picture: a Ctrl-Z that does not end it
      {"text\n\x1A\nmore\0"s, 5},             // where reading stops, with more after it
      {"a\0b"s, 1},
      {"a\x7F", 1},
      {"a\x0C", 1},
      {"\xEF\xBB\xBF\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n", std::nullopt},  // UTF-8 with its mark
      {"\xFF\xFEt\0e\0x\0t\0\r\0\n\0"s, std::nullopt},  // UTF-16 little-endian: its NUL bytes are no characters
      {"\xFE\xFF\0t\0\x1A"s, std::nullopt},             // big-endian, ended by Ctrl-Z
      {"\xFF\xFEt\0\x01\0t\0"s, 4},
      {"\xFE\xFF\0t\0\0\0t"s, 4},
      // UTF-16 without a mark, known by its zero bytes and a line end.
      {"t\0e\0x\0t\0\r\0\n\0"s, std::nullopt},
      {"\0t\0\n\0\x1A"s, std::nullopt},
      {"t\0\n\0\x01\0"s, 4},
      {"t\0\n\0\0\0t\0"s, 1},  // a NUL character: zeros at both places, no UTF-16
      {"t\0e\0x\0t\0"s, 1},    // no line end: no UTF-16, so its NUL bytes are foreign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(FirstForeignControl(c.bytes), c.first);
  }
}

TEST(TextFileCheck, RussianLetterInSomeText) {
  struct Case {
    std::string bytes;
    bool holds;
  };
  const Case cases[] = {
      {"x", false},
      {"\n\n\n", false},
      {"   \n \t \n", false},
      {"A README in English, with an address: someone@example.org\n", false},
      {"@\n@\n\xFF\n", true},            // я, the ninth text
      {"\xA8", true},                    // Ё
      {"\xC0\n", true},                  // А
      {"\xEF\xBB\xBF\xD0\xB0\n", true},  // а in UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    NumberTextTable table;
    ReadNumberTexts(c.bytes, table);
    EXPECT_EQ(HoldsRussianText(table), c.holds);
  }
}

}  // namespace
}  // namespace zirvelon
