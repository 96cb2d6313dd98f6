#include "cli/Input.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;
using testing::W;

TEST(IsoDate, ReadsRealDaysOnly) {
  EXPECT_EQ(ParseIsoDate("1980-03-15"), 1980y / March / 15);
  EXPECT_EQ(ParseIsoDate("2024-02-29"), 2024y / February / 29);
  EXPECT_EQ(ParseIsoDate("0100-01-01"), 100y / January / 1);
  EXPECT_EQ(ParseIsoDate("9999-12-31"), 9999y / December / 31);
  for (const char* bad : {"1980-13-45", "tomorrow", "2023-02-29", "1980-04-31", "0000-01-01", "0099-12-31", "1980-3-15",
                          "1980-03-15 ", " 1980-03-15", "19800315", "1980/03/15", "+980-03-15", "1980-0a-15", ""}) {
    EXPECT_EQ(ParseIsoDate(bad), std::nullopt) << bad;
  }
}

TEST(DottedDate, ReadsRealDaysOnly) {
  EXPECT_EQ(ParseDottedDate("15.03.1980"), 1980y / March / 15);
  EXPECT_EQ(ParseDottedDate("29.02.2024"), 2024y / February / 29);
  EXPECT_EQ(ParseDottedDate("01.01.0100"), 100y / January / 1);
  EXPECT_EQ(ParseDottedDate("31.12.9999"), 9999y / December / 31);
  for (const char* bad : {"45.13.1980", "29.02.2023", "31.04.1980", "01.01.0000", "31.12.0099", "15.3.1980",
                          "5.03.1980", "15.03.80", "15.03.1980 ", "15-03-1980", "1980-03-15", "15.0a.1980", ""}) {
    EXPECT_EQ(ParseDottedDate(bad), std::nullopt) << bad;
  }
}

TEST(IsoDate, ErrorNamesTheArgument) {
  try {
    IsoDateArgument("tomorrow", "--today");
    FAIL() << "no error";
  } catch (const InputError& error) {
    EXPECT_STREQ(error.what(), "--today: \"tomorrow\" is not a date of the form YYYY-MM-DD");
  }
}

TEST(NameArgument, ConvertsToWindows1251) {
  EXPECT_EQ(NameArgument("Иван", "--first"), W("Иван"));
  EXPECT_EQ(NameArgument("  a-b 1 ", "--first"), "  a-b 1 ");  // no key filter
  EXPECT_EQ(NameArgument("日本", "--first"), "??");
  EXPECT_EQ(NameArgument("a\xFF\xC0z", "--first"), "a??z");
}

TEST(NameArgument, RefusesLineBreaks) {
  for (const char* text : {"a\nb", "a\r\nb", "a\rb", "\n"}) {
    EXPECT_THROW(NameArgument(text, "--first"), InputError) << text;
  }
}

}  // namespace
}  // namespace zirvelon::cli
