#include "cli/TextDecoder.h"

#include <gtest/gtest.h>

namespace zirvelon::cli {
namespace {

using namespace std::literals;
using Fault = TextDecoder::Fault;

struct DecodeCase {
  const char* title;
  std::string_view bytes;
  std::string text;  // up to the fault, if any
  TextEncoding encoding;
  Fault fault = Fault::kNone;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.title; }

class Decodes : public ::testing::TestWithParam<DecodeCase> {};

// Whole and a byte at a time: a piece may cut a mark or a character.
TEST_P(Decodes, WholeOrInPieces) {
  const DecodeCase& c = GetParam();
  for (std::size_t pieceSize : {c.bytes.size() + 1, std::size_t{1}}) {
    TextDecoder decoder;
    std::string text;
    for (std::size_t pos = 0; pos < c.bytes.size(); pos += pieceSize) {
      decoder.Decode(c.bytes.substr(pos, pieceSize), false, text);
    }
    decoder.Decode({}, true, text);
    EXPECT_EQ(text, c.text) << "pieces of " << pieceSize;
    EXPECT_EQ(decoder.Encoding(), c.encoding) << "pieces of " << pieceSize;
    EXPECT_EQ(decoder.FaultFound(), c.fault) << "pieces of " << pieceSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TextDecoder, Decodes,
    ::testing::Values(
        DecodeCase{"ascii", "a,b\r\nc\x1A\n", "a,b\r\nc\x1A\n", TextEncoding::kAscii},
        DecodeCase{"empty", "", "", TextEncoding::kAscii},
        DecodeCase{"utf8", "a\nЁж\n", "a\nЁж\n", TextEncoding::kUtf8},
        DecodeCase{"utf8_mark", "\xEF\xBB\xBFЁж", "Ёж", TextEncoding::kUtf8},
        DecodeCase{"part_of_a_mark_is_text", "\xEF\xBB", "п»", TextEncoding::kCp1251},
        DecodeCase{"cp1251", "a\n\xA8\xE6\n", "a\nЁж\n", TextEncoding::kCp1251},
        // The first line with a byte above 0x7F decides, all of it.
        DecodeCase{"cp1251_that_starts_like_utf8", "\xD1\xAB\xE6\n", "С«ж\n", TextEncoding::kCp1251},
        DecodeCase{"utf16le", "\xFF\xFE\x16\x04\n\0"sv, "Ж\n", TextEncoding::kUtf16Le},
        DecodeCase{"utf16be", "\xFE\xFF\x04\x16\0\n"sv, "Ж\n", TextEncoding::kUtf16Be},
        DecodeCase{"utf16_surrogate_pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, "\xF0\x9F\x98\x80", TextEncoding::kUtf16Le},
        DecodeCase{"utf8_then_cp1251", "\xD0\x96\n\xC6\n", "Ж\n", TextEncoding::kUtf8, Fault::kMalformed},
        DecodeCase{"overlong_utf8", "\xD0\x96\n\xC0\x80", "Ж\n", TextEncoding::kUtf8, Fault::kMalformed},
        DecodeCase{"utf8_surrogate", "\xD0\x96\n\xED\xA0\x80", "Ж\n", TextEncoding::kUtf8, Fault::kMalformed},
        DecodeCase{"cp1251_unassigned_byte", "\xE6\xE6\n\x98", "жж\n", TextEncoding::kCp1251, Fault::kMalformed},
        DecodeCase{"utf16_lone_low_surrogate", "\xFF\xFE\x16\x04\x00\xDC"sv, "Ж", TextEncoding::kUtf16Le,
                   Fault::kMalformed},
        DecodeCase{"utf16_high_surrogate_at_the_end", "\xFF\xFE\x16\x04\x3D\xD8"sv, "Ж", TextEncoding::kUtf16Le,
                   Fault::kMalformed},
        DecodeCase{"utf16_odd_byte", "\xFF\xFE\x16\x04\x16"sv, "Ж", TextEncoding::kUtf16Le, Fault::kMalformed},
        DecodeCase{"nul_in_ascii", "ab\0c"sv, "ab", TextEncoding::kAscii, Fault::kNotText},
        DecodeCase{"utf16_without_a_mark", "a\0b\0"sv, "a", TextEncoding::kAscii, Fault::kNotText},
        DecodeCase{"nul_in_utf8", "Ж\0"sv, "Ж", TextEncoding::kUtf8, Fault::kNotText},
        DecodeCase{"nul_in_utf16", "\xFE\xFF\x04\x16\0\0"sv, "Ж", TextEncoding::kUtf16Be, Fault::kNotText}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zirvelon::cli
