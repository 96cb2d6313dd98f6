#include "cli/Csv.h"

#include <gtest/gtest.h>

namespace zirvelon::cli {
namespace {

using Fields = std::vector<std::string>;

struct CsvCase {
  const char* title;
  std::string_view text;
  std::vector<Fields> records;
  std::vector<int> lines;  // where each record begins
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.title; }

class CsvReads : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReads, RecordsAndTheirLines) {
  const CsvCase& c = GetParam();
  const std::vector<CsvRecord> records = ParseCsv(c.text);
  ASSERT_EQ(records.size(), c.records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].fields, c.records[i]) << "record " << i;
    EXPECT_EQ(records[i].line, c.lines[i]) << "record " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReads,
    ::testing::Values(
        CsvCase{"plain", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CsvCase{"lf_and_no_final_break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CsvCase{"empty_fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}, {1, 2}},
        CsvCase{"quoted_comma_and_quotes", "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{"a,b", "say \"hi\"", ""}}, {1}},
        CsvCase{"line_breaks_inside_quotes",
                "\"one\r\ntwo\",\"three\nfour\"\nnext,row\n",
                {{"one\r\ntwo", "three\nfour"}, {"next", "row"}},
                {1, 4}},
        CsvCase{"byte_order_mark", "\xEF\xBB\xBFsurname\nx\n", {{"surname"}, {"x"}}, {1, 2}},
        CsvCase{"empty_lines_skipped", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}, {1, 4}},
        CsvCase{"blanks_kept", " a , b \n", {{" a ", " b "}}, {1}},
        CsvCase{"lone_cr_is_text", "a\rb\n", {{"a\rb"}}, {1}}, CsvCase{"nothing", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

struct CsvFault {
  const char* title;
  std::string_view text;
  int line;
  std::string message;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const CsvFault& c, std::ostream* out) { *out << c.title; }

class CsvRefuses : public ::testing::TestWithParam<CsvFault> {};

TEST_P(CsvRefuses, WithTheLine) {
  const CsvFault& c = GetParam();
  try {
    ParseCsv(c.text);
    FAIL() << "no error";
  } catch (const CsvSyntaxError& error) {
    EXPECT_EQ(error.Line(), c.line);
    EXPECT_EQ(error.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvRefuses,
    ::testing::Values(CsvFault{"quote_in_plain_field", "a\nb\"c\n", 2,
                               "a quote inside a field that does not begin with one"},
                      CsvFault{"text_after_closing_quote", "\"a\nb\"c\n", 2, "text after the closing quote of a field"},
                      CsvFault{"open_quote", "a\n\"b,\nc\n", 2, "a quoted field without its closing quote"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zirvelon::cli
