#include "cli/TextDecoder.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <optional>

namespace zirvelon::cli {
namespace {

using namespace std::literals;
using Fault = TextDecoder::Fault;

struct DecodeCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* title;
  // A literal with a zero byte needs the sv suffix; without it the view would end at the first
  // zero.
  std::string_view bytes;
  std::string text;  // up to the fault, if any
  TextEncoding encoding;
  Fault fault = Fault::kNone;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.title; }

// The text of bytes, whole and a byte at a time, in the encoding given or
// found.
struct Decoded {
  std::string text;
  TextEncoding encoding;
  Fault fault;
};

// Without a given encoding the decoder has to find it from the bytes.
Decoded DecodeInPieces(std::string_view bytes, std::size_t pieceSize, std::optional<TextEncoding> given = {}) {
  TextDecoder decoder(given);
  std::string text;
  for (std::size_t pos = 0; pos < bytes.size(); pos += pieceSize)
    decoder.Decode(bytes.substr(pos, pieceSize), false, text);
  // Tells the decoder that nothing follows. Only now can an unfinished start be settled: the bytes
  // EF BB could still grow into a UTF-8 mark, but at the end they are two Windows-1251 characters.
  decoder.Decode({}, true, text);
  return {text, decoder.Encoding(), decoder.FaultFound()};
}

// Has no state, as each run makes its own decoder. Its name joins the prefix and the title, as in
// TextDecoder/Decodes.WholeOrInPieces/ascii.
class Decodes : public ::testing::TestWithParam<DecodeCase> {};

// Whole and a byte at a time: a piece may cut a mark or a character.
TEST_P(Decodes, WholeOrInPieces) {
  const DecodeCase& c = GetParam();
  // One more than the size passes the whole input at once and stays above zero for the empty case.
  for (std::size_t pieceSize : {c.bytes.size() + 1, std::size_t{1}}) {
    TextDecoder decoder;
    std::string text;
    // The empty case skips this loop, so the closing call alone must leave kAscii and no fault.
    for (std::size_t pos = 0; pos < c.bytes.size(); pos += pieceSize) {
      decoder.Decode(c.bytes.substr(pos, pieceSize), false, text);
    }
    decoder.Decode({}, true, text);
    // With a fault, the text before it must still come out: "ab" for the bytes "ab\0c".
    EXPECT_EQ(text, c.text) << "pieces of " << pieceSize;
    EXPECT_EQ(decoder.Encoding(), c.encoding) << "pieces of " << pieceSize;
    EXPECT_EQ(decoder.FaultFound(), c.fault) << "pieces of " << pieceSize;
  }
}

// In cp1251_that_starts_like_utf8, D1 AB is a valid UTF-8 pair, but E6 before a line end is not,
// so the whole line is Windows-1251. Once a line has settled on UTF-8, as D0 96 does in
// utf8_then_cp1251, a later C6 is a fault and no reason to switch. The surrogate pair D83D DE00
// joins to U+1F600, four bytes in UTF-8. Literals are split where a digit or letter after a hex or
// octal escape would be read as part of it.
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
        // The one byte that Windows-1251 leaves unassigned is U+0098, as in
        // names typed or given as arguments.
        DecodeCase{"cp1251_unassigned_byte", "\xE6\xE6\n\x98", "жж\n\xC2\x98", TextEncoding::kCp1251},
        // Byte-order marks wherever they stand, as spreadsheets write them.
        DecodeCase{"utf8_marks_inside",
                   "\xEF\xBB\xBF"
                   "a\xEF\xBB\xBF"
                   "b\nЖ\xEF\xBB\xBF\n",
                   "ab\nЖ\n", TextEncoding::kUtf8},
        DecodeCase{"utf8_mark_decides_a_line",
                   "a\n1\xEF\xBB\xBF"
                   "9\n",
                   "a\n19\n", TextEncoding::kUtf8},
        DecodeCase{"utf16le_marks_inside",
                   "\xFF\xFE"
                   "1\0\xFF\xFE"
                   "2\0\xFF\xFE"sv,
                   "12", TextEncoding::kUtf16Le},
        DecodeCase{"utf16be_mark_inside",
                   "\xFE\xFF\0"
                   "1\xFE\xFF\0"
                   "2"sv,
                   "12", TextEncoding::kUtf16Be},
        // UTF-16 without a mark, by its zero bytes and a line end.
        DecodeCase{"utf16le_without_a_mark", "a\0,\0\x16\x04\r\0\n\0"sv, "a,Ж\r\n", TextEncoding::kUtf16Le},
        DecodeCase{"utf16be_without_a_mark", "\x04\x16\0\t\0\n\x04\x36"sv, "Ж\t\nж", TextEncoding::kUtf16Be},
        DecodeCase{"utf16_without_a_mark_cut", "a\0\n\0b"sv, "a\n", TextEncoding::kUtf16Le, Fault::kMalformed},
        DecodeCase{"utf16_lone_low_surrogate", "\xFF\xFE\x16\x04\x00\xDC"sv, "Ж", TextEncoding::kUtf16Le,
                   Fault::kMalformed},
        DecodeCase{"utf16_high_surrogate_at_the_end", "\xFF\xFE\x16\x04\x3D\xD8"sv, "Ж", TextEncoding::kUtf16Le,
                   Fault::kMalformed},
        DecodeCase{"utf16_odd_byte", "\xFF\xFE\x16\x04\x16"sv, "Ж", TextEncoding::kUtf16Le, Fault::kMalformed},
        DecodeCase{"nul_in_ascii", "ab\0c"sv, "ab", TextEncoding::kAscii, Fault::kNotText},
        // Zeros at both places, or without a line end among the characters,
        // are NUL characters.
        DecodeCase{"zeros_without_a_line_end", "a\0b\0"sv, "a", TextEncoding::kAscii, Fault::kNotText},
        DecodeCase{"zeros_in_both_places", "a\0\n\0\0b\n"sv, "a", TextEncoding::kAscii, Fault::kNotText},
        DecodeCase{"nul_in_utf8", "Ж\0"sv, "Ж", TextEncoding::kUtf8, Fault::kNotText},
        DecodeCase{"nul_in_utf16", "\xFE\xFF\x04\x16\0\0"sv, "Ж", TextEncoding::kUtf16Be, Fault::kNotText}),
    [](const auto& info) { return std::string(info.param.title); });

struct GivenCase {
  const char* title;
  // Both handed to the decoder and expected back from it.
  TextEncoding encoding;
  std::string_view bytes;
  std::string text;  // up to the fault, if any
  Fault fault = Fault::kNone;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const GivenCase& c, std::ostream* out) { *out << c.title; }

class DecodesInTheEncodingGiven : public ::testing::TestWithParam<GivenCase> {};

// The encoding given holds from the first byte: no mark or line decides.
TEST_P(DecodesInTheEncodingGiven, WholeOrInPieces) {
  const GivenCase& c = GetParam();
  for (std::size_t pieceSize : {c.bytes.size() + 1, std::size_t{1}}) {
    const Decoded decoded = DecodeInPieces(c.bytes, pieceSize, c.encoding);
    EXPECT_EQ(decoded.text, c.text) << "pieces of " << pieceSize;
    // The given encoding is reported even where only ASCII text remains, as the "a" of utf8_mark,
    // and not kAscii.
    EXPECT_EQ(decoded.encoding, c.encoding) << "pieces of " << pieceSize;
    EXPECT_EQ(decoded.fault, c.fault) << "pieces of " << pieceSize;
  }
}

// The first three cases spell one text in three encodings, with Ё and ё because they lie outside
// the run of the other letters. The bytes D0 96 would be found to be UTF-8 for Ж, but given as
// Windows-1251 they are two characters. UTF-16 needs no line end here, unlike in
// zeros_without_a_line_end, and a mark is still dropped.
INSTANTIATE_TEST_SUITE_P(
    TextDecoder, DecodesInTheEncodingGiven,
    ::testing::Values(
        GivenCase{"koi8_r", TextEncoding::kKoi8R, "\xF0\xC5\xD4\xD2\xCF\xD7;\xB3\xD6\xA3\n", "Петров;Ёжё\n"},
        GivenCase{"cp866", TextEncoding::kCp866, "\x8F\xA5\xE2\xE0\xAE\xA2;\xF0\xA6\xF1\n", "Петров;Ёжё\n"},
        GivenCase{"iso_8859_5", TextEncoding::kIso8859_5, "\xBF\xD5\xE2\xE0\xDE\xD2;\xA1\xD6\xF1\n", "Петров;Ёжё\n"},
        GivenCase{"windows_1251_for_utf8_bytes", TextEncoding::kCp1251, "\xD0\x96", "Р–"},
        GivenCase{"utf8_mark", TextEncoding::kUtf8,
                  "\xEF\xBB\xBF"
                  "a",
                  "a"},
        GivenCase{"utf8_refuses_windows_1251", TextEncoding::kUtf8, "a\n\xC6\n", "a\n", Fault::kMalformed},
        GivenCase{"utf16le_without_a_line_end", TextEncoding::kUtf16Le, "a\0\x16\x04"sv, "aЖ"},
        GivenCase{"utf16le_mark", TextEncoding::kUtf16Le,
                  "\xFF\xFE"
                  "a\0"sv,
                  "a"},
        GivenCase{"utf16be", TextEncoding::kUtf16Be, "\0a\x04\x16"sv, "aЖ"},
        GivenCase{"nul_in_koi8_r", TextEncoding::kKoi8R, "a\0"sv, "a", Fault::kNotText}),
    [](const auto& info) { return std::string(info.param.title); });

// Every byte from 0x80 on in UTF-8, as the system's own converter decodes
// it: glibc's iconv, or on Windows its code pages.
std::string SystemDecoded(TextEncoding encoding, const std::string& bytes) {
#ifdef _WIN32
  // Any encoding not named here falls through to ISO-8859-5, so callers may pass only the four
  // single-byte ones.
  const UINT codePage = encoding == TextEncoding::kKoi8R    ? 20866
                        : encoding == TextEncoding::kCp866  ? 866
                        : encoding == TextEncoding::kCp1251 ? 1251
                                                            : 28595;
  // A byte of these encodings becomes one UTF-16 unit, so as many units as bytes are enough.
  std::wstring wide(bytes.size(), L'\0');
  const int units = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  // Four bytes for each input byte is more than UTF-8 needs here; the resize then cuts the string
  // to the count written.
  std::string utf8(4 * bytes.size(), '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(),
                                                           static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
#else
  // The copy gives iconv_open a terminated string that lives until the call returns. The decoder's
  // own name for the encoding must therefore be one that iconv knows.
  iconv_t cd = iconv_open("UTF-8", std::string(EncodingName(encoding)).c_str());
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = bytes, utf8(4 * bytes.size(), '\0');
  char* inPtr = in.data();
  char* outPtr = utf8.data();
  std::size_t inLeft = in.size(), outLeft = utf8.size();
  // Moves both pointers on and lowers both counts. A byte without a character makes it return -1,
  // which is why the caller leaves out 0x98.
  EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // What is left of the room was not written, so the difference is the length of the text.
  utf8.resize(utf8.size() - outLeft);
  return utf8;
#endif
}

// UTF-8 is read many bytes at a time where it is ASCII and Cyrillic: the
// same text and fault as a byte at a time, whatever stands at any place of
// such a text, at the ends of the blocks read together too.
TEST(TextDecoder, Utf8ReadTogetherAsByteByByte) {
  const std::string plain = "Петров;Ivan;Сергеевич;;12.03.1950\r\nЁжикова;Алёна";
  const std::string_view odd[] = {
      "\0"sv,       "\x80"sv,         "\xBF"sv,     "\xD0"sv,         "\xD0\xD0"sv,     "\xC0\x80"sv,
      "\xC1\xBF"sv, "\xDF\xBF"sv,     "\xC2\x80"sv, "\xE2\x80\x94"sv, "\xEF\xBB\xBF"sv, "\xF0\x9F\x98\x80"sv,
      "\xF8"sv,     "\xED\xA0\x80"sv, "\xE2\x80"sv,
  };
  for (const std::string_view inserted : odd) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      const std::string bytes = plain.substr(0, at) + std::string(inserted) + plain.substr(at);
      const Decoded bytewise = DecodeInPieces(bytes, 1, TextEncoding::kUtf8);
      for (const std::size_t pieceSize : {bytes.size() + 1, std::size_t{17}, std::size_t{32}}) {
        const Decoded together = DecodeInPieces(bytes, pieceSize, TextEncoding::kUtf8);
        EXPECT_EQ(together.text, bytewise.text) << at << " " << pieceSize;
        EXPECT_EQ(together.fault, bytewise.fault) << at << " " << pieceSize;
      }
    }
  }
  EXPECT_EQ(DecodeInPieces(plain + plain, plain.size() * 2 + 1, TextEncoding::kUtf8).text, plain + plain);
}

TEST(TextDecoder, SingleByteTablesAreTheSystems) {
  std::string high;
  // The counter is an int because an unsigned char could never pass 0xFF to end the loop. Byte b
  // lands at index b - 0x80.
  for (int byte = 0x80; byte <= 0xFF; ++byte) high += static_cast<char>(byte);
  // The encoding has to be given: these bytes are no valid UTF-8, and the decoder would settle on
  // Windows-1251 by itself.
  for (TextEncoding encoding : {TextEncoding::kKoi8R, TextEncoding::kCp866, TextEncoding::kIso8859_5}) {
    EXPECT_EQ(DecodeInPieces(high, high.size(), encoding).text, SystemDecoded(encoding, high))
        << EncodingName(encoding);
  }
  // Windows-1251 but for 0x98, which iconv refuses.
  const std::string cp1251 = high.substr(0, 0x18) + high.substr(0x19);
  // Index 0x18 of the high bytes is 0x98, so 127 of the 128 are compared. What the decoder makes
  // of 0x98 is checked by cp1251_unassigned_byte.
  EXPECT_EQ(DecodeInPieces(cp1251, cp1251.size(), TextEncoding::kCp1251).text,
            SystemDecoded(TextEncoding::kCp1251, cp1251));
}

// The names as iconv -l gives them and their usual aliases, letter case
// aside.
TEST(TextDecoder, EncodingsByTheirNames) {
  // An empty optional marks a name that must be refused, such as UTF-16, which leaves the byte
  // order open.
  const struct {
    const char* name;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"UTF-8", TextEncoding::kUtf8},
      {"utf8", TextEncoding::kUtf8},
      {"windows-1251", TextEncoding::kCp1251},
      {"CP1251", TextEncoding::kCp1251},
      {"ms-cyrl", TextEncoding::kCp1251},
      {"UTF-16LE", TextEncoding::kUtf16Le},
      {"utf16be", TextEncoding::kUtf16Be},
      {"koi8-r", TextEncoding::kKoi8R},
      {"KOI8R", TextEncoding::kKoi8R},
      {"cp866", TextEncoding::kCp866},
      {"IBM866", TextEncoding::kCp866},
      {"866", TextEncoding::kCp866},
      {"iso-8859-5", TextEncoding::kIso8859_5},
      {"ISO_8859-5:1988", TextEncoding::kIso8859_5},
      {"cyrillic", TextEncoding::kIso8859_5},
      {"UTF-16", std::nullopt},
      {"latin1", std::nullopt},
      {"", std::nullopt},
      {"koi8-u", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodingNamed(c.name), c.encoding) << c.name;
  // The decoder's own names must lead back to the same encoding. kAscii is not in this loop, nor
  // in the list of names below, whose order is fixed too; a new encoding belongs in both.
  for (TextEncoding encoding :
       {TextEncoding::kUtf8, TextEncoding::kCp1251, TextEncoding::kUtf16Le, TextEncoding::kUtf16Be,
        TextEncoding::kKoi8R, TextEncoding::kCp866, TextEncoding::kIso8859_5}) {
    EXPECT_EQ(EncodingNamed(EncodingName(encoding)), encoding) << EncodingName(encoding);
  }
  EXPECT_EQ(EncodingNames(), "UTF-8, Windows-1251, UTF-16LE, UTF-16BE, KOI8-R, CP866, ISO-8859-5");
}

// The decision on UTF-16 without a mark looks at the first 64 KB only.
TEST(TextDecoder, Utf16WithoutAMarkIsDecidedOnTheFirst64Kilobytes) {
  std::string utf16;
  // Adding a char to a std::string keeps the zero byte; 32768 units of two bytes make exactly
  // 65536.
  for (int i = 0; i < (1 << 15); ++i) utf16 += "a"s + '\0';  // 64 KB
  // The line end is the unit right after the first 64 KB, too late to count, so the first zero
  // byte is a NUL in ASCII text.
  const Decoded late = DecodeInPieces(utf16 + "\n"s + '\0', 4096);
  EXPECT_EQ(late.encoding, TextEncoding::kAscii);
  EXPECT_EQ(late.fault, Fault::kNotText);
  // The same units with the line end in front are recognised. The closing unit C6C6 lies past the
  // 64 KB and has bytes above 0x7F, yet it does not reopen the decision and comes out as the three
  // bytes EC 9B 86.
  const Decoded early = DecodeInPieces("\n"s + '\0' + utf16 + "\xC6\xC6"s, 4096);
  EXPECT_EQ(early.encoding, TextEncoding::kUtf16Le);
  EXPECT_EQ(early.fault, Fault::kNone);
  EXPECT_EQ(early.text, "\n" + std::string(1 << 15, 'a') + "\xEC\x9B\x86");
}

}  // namespace
}  // namespace zirvelon::cli
