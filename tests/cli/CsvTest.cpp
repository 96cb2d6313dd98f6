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
        CsvCase{"lone_cr_is_text", "a\rb\n", {{"a\rb"}}, {1}}, CsvCase{"nothing", "", {}, {}},
        // The separator, from the first record.
        CsvCase{"semicolons", "a;b\r\n\"c;d\";e,f\r\n", {{"a", "b"}, {"c;d", "e,f"}}, {1, 2}},
        CsvCase{"tabs", "a\tb\nc\t\"d\te\"\n", {{"a", "b"}, {"c", "d\te"}}, {1, 2}},
        CsvCase{"most_often_in_the_header", "a;b, c;d\n1;2;3\n", {{"a", "b, c", "d"}, {"1", "2", "3"}}, {1, 2}},
        CsvCase{"first_on_a_tie", "a;b,c\n1;2,3\n", {{"a", "b,c"}, {"1", "2,3"}}, {1, 2}},
        CsvCase{"quoted_separators_do_not_count", "\"a;b;c\",d\n1,2\n", {{"a;b;c", "d"}, {"1", "2"}}, {1, 2}},
        CsvCase{"after_a_mark_and_empty_lines", "\xEF\xBB\xBF\n\r\na;b\nc;d\n", {{"a", "b"}, {"c", "d"}}, {3, 4}},
        CsvCase{"one_column_keeps_commas_out", "a\nb;c\n", {{"a"}, {"b;c"}}, {1, 2}}),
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
