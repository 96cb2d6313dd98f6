#include "cli/Input.h"

#include <gtest/gtest.h>

#include "cli/Texts.h"
#include "engine/Cp1251.h"
#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;
using testing::W;

// The date of a text, or none where DateArgument refuses it.
std::optional<Date> Parsed(const char* text) {
  try {
    return DateArgument(text, [] { return QString("--birth"); });
  } catch (const InputError&) {
    return std::nullopt;
  }
}

TEST(DateArgument, ReadsRealDaysOnly) {
  EXPECT_EQ(Parsed("1980-03-15"), 1980y / March / 15);
  EXPECT_EQ(Parsed("2024-02-29"), 2024y / February / 29);
  EXPECT_EQ(Parsed("0100-01-01"), 100y / January / 1);
  EXPECT_EQ(Parsed("9999-12-31"), 9999y / December / 31);
  EXPECT_EQ(Parsed("15.03.1980"), 1980y / March / 15);
  EXPECT_EQ(Parsed("29.02.2024"), 2024y / February / 29);
  EXPECT_EQ(Parsed("01.01.0100"), 100y / January / 1);
  EXPECT_EQ(Parsed("31.12.9999"), 9999y / December / 31);
  for (const char* bad :
       {"1980-13-45", "tomorrow",    "2023-02-29", "1980-04-31", "0000-01-01", "0099-12-31", "1980-3-15",
        "19800315",   "1980/03/15",  "+980-03-15", "1980-0a-15", "",           "45.13.1980", "29.02.2023",
        "31.04.1980", "01.01.0000",  "31.12.0099", "15.03.80",   "15-03-1980", "15/03/1980", "15031980",
        "15.0a.1980", "15.03.19800", "115.3.1980", "15.3.1980.", ".15.3.1980"}) {
    EXPECT_EQ(Parsed(bad), std::nullopt) << bad;
  }
}

// The day and the month of one digit, as a paste into the picker takes them.
TEST(DateArgument, OneDigitDayAndMonth) {
  for (const char* text : {"5.3.1985", "05.03.1985", "5.03.1985", "05.3.1985"}) {
    EXPECT_EQ(Parsed(text), 1985y / March / 5) << text;
  }
  EXPECT_EQ(Parsed("15.3.1985"), 1985y / March / 15);
  EXPECT_EQ(Parsed("1.1.0100"), 100y / January / 1);
  EXPECT_EQ(Parsed("1.1.100"), std::nullopt);  // a year of three digits in a list is one digit short
}

const Where kFirst = [] { return QString("--first"); };

// Both forms, with blanks around them; the error tells a text that is no
// date from a day that does not exist.
TEST(DateArgument, EitherFormTrimmed) {
  const struct {
    const char* text;
    std::optional<Date> date;
    const char* message;
  } cases[] = {
      {"1985-03-15", 1985y / March / 15, nullptr},
      {"15.03.1985", 1985y / March / 15, nullptr},
      {" \t1985-03-15  ", 1985y / March / 15, nullptr},
      {" 29.02.2024\t", 2024y / February / 29, nullptr},
      {"31.02.1990", {}, "--today: \"31.02.1990\" is a day that does not exist"},
      {"1980-13-45", {}, "--today: \"1980-13-45\" is a day that does not exist"},
      {"00.01.2000", {}, "--today: \"00.01.2000\" is a day that does not exist"},
      {"0100-01-01", 100y / January / 1, nullptr},
      {"31.12.0099", {}, "--today: \"31.12.0099\" is before the year 100, the first one a reading takes"},
      {"tomorrow", {}, "--today: \"tomorrow\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY"},
      {"15.3.1985", 1985y / March / 15, nullptr},
      {"15.03.85",
       {},
       "--today: \"15.03.85\" has a year of two digits, which could be of any century: write it with "
       "four (in a spreadsheet, format the column as DD.MM.YYYY before saving the list)"},
      {"15.03.1985 г.", {}, "--today: \"15.03.1985 г.\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY"},
      {"  ", {}, "--today: \"\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(DateArgument(c.text, [] { return QString("--today"); }), c.date) << c.text;
      EXPECT_EQ(c.message, nullptr) << c.text;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
  }
}

TEST(NameArgument, ConvertsToWindows1251) {
  EXPECT_EQ(NameArgument("Иван", kFirst), W("Иван"));
  // Unlike dates, names keep the blanks around them.
  EXPECT_EQ(NameArgument("  a-b 1 ", kFirst), "  a-b 1 ");  // no key filter
  EXPECT_EQ(NameArgument("Ёж №1 «Ђ»", kFirst), W("Ёж №1 «Ђ»"));
}

// Each of the set's 256 characters but the line breaks, in its UTF-8, comes
// back as its byte; a stray byte is the character of its value.
TEST(NameArgument, EveryCharacterOfTheSet) {
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    if (byte == "\r" || byte == "\n") continue;
    EXPECT_EQ(NameArgument("a" + Cp1251ToUtf8(byte) + "b", kFirst), "a" + byte + "b") << value;
  }
  EXPECT_EQ(NameArgument("\xA0\xB5", kFirst), "\xA0\xB5");  // U+00A0, U+00B5 (no-break space, micro sign)
  EXPECT_THROW(NameArgument("\xD0", kFirst), InputError);   // U+00D0, a lead byte without its second
}

// What Windows-1251 cannot hold is refused with its code point, as is a
// line break.
TEST(NameArgument, RefusesWhatTheSetCannotHold) {
  // Only the first character that does not fit is named, as with the two in "日本". U+1F600 takes
  // two UTF-16 units in a QString but must be reported as one code point.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"José", "--first: U+00E9 \"é\" is not a character of Windows-1251"},
      {"日本", "--first: U+65E5 \"日\" is not a character of Windows-1251"},
      {"a\xF0\x9F\x98\x80", "--first: U+1F600 \"\xF0\x9F\x98\x80\" is not a character of Windows-1251"},
      {"a\xEF\xBF\xBD", "--first: U+FFFD \"\xEF\xBF\xBD\" is not a character of Windows-1251"},
      {"a\nb", "--first: a name cannot hold a line break"},
      {"a\r\nb", "--first: a name cannot hold a line break"},
      {"a\rb", "--first: a name cannot hold a line break"},
  };
  for (const auto& c : cases) {
    try {
      NameArgument(c.text, kFirst);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Control characters in a message, from a file or an argument, are shown
// escaped.
TEST(MessageLine, EscapesControlCharacters) {
  EXPECT_EQ(MessageLine("a.csv: the column \"\x1B[31mred\x07\" is ignored"),
            "zirvelon-cli: a.csv: the column \"\\x1B[31mred\\x07\" is ignored\n");
  // The bytes C2 85 are the single control character U+0085, so the escape shows the code point,
  // \x85, and not two bytes. Printable characters outside ASCII pass unchanged.
  EXPECT_EQ(MessageLine("\r\n\t\x7F\xC2\x85Ж\xF0\x9F\x98\x80"),
            "zirvelon-cli: \\x0D\\x0A\\x09\\x7F\\x85Ж\xF0\x9F\x98\x80\n");
}

}  // namespace
}  // namespace zirvelon::cli
