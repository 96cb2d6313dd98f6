#include "cli/Csv.h"

#include <gtest/gtest.h>

#include "cli/Input.h"

namespace zirvelon::cli {
namespace {

using namespace std::literals;
using Fields = std::vector<std::string>;

// Three parallel lists: index i in each of them is the same record, since ReadAll appends to all
// three together.
struct Records {
  std::vector<Fields> fields;
  std::vector<int> rows;
  std::vector<std::string> problems;  // "" for a record without one
};

// Every record of text, read from pieces of pieceSize bytes.
Records ReadAll(std::string_view text, std::size_t pieceSize) {
  CsvReader reader(StringSource(std::string(text), pieceSize));
  Records records;
  // One CsvRecord serves every call, so Next has to clear what the record before left in it: in
  // quote_in_plain_field the third record must come out with an empty problem after the second had
  // one.
  for (CsvRecord record; reader.Next(record);) {
    records.fields.push_back(record.fields);
    records.rows.push_back(record.row);
    records.problems.push_back(record.problem.toStdString());
  }
  return records;
}

struct CsvCase {
  const char* title;
  std::string_view text;
  std::vector<Fields> records;
  std::vector<int> rows;
  // When given, it needs an entry for each record, "" for the sound ones, because the lists are
  // compared whole.
  std::vector<std::string> problems = {};  // none when empty
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.title; }

class CsvReads : public ::testing::TestWithParam<CsvCase> {};

// Whole, and a byte at a time so that every line end, quote and character
// is cut once between two pieces.
TEST_P(CsvReads, RecordsAndTheirRows) {
  const CsvCase& c = GetParam();
  for (std::size_t pieceSize : {std::size_t{1} << 16, std::size_t{1}}) {
    const Records records = ReadAll(c.text, pieceSize);
    EXPECT_EQ(records.fields, c.records) << "pieces of " << pieceSize;
    EXPECT_EQ(records.rows, c.rows) << "pieces of " << pieceSize;
    // Sized by the expected records, not by those read, so a wrong number of records fails here as
    // well.
    const std::vector<std::string> none(c.records.size());
    EXPECT_EQ(records.problems, c.problems.empty() ? none : c.problems) << "pieces of " << pieceSize;
  }
}

// The separator is the candidate seen most often outside quotes in the first record that is not
// empty: "a;b, c;d" has two semicolons and one comma, so "b, c" stays one field. On a tie, as in
// "a;b,c", the one that comes first wins. Rows count records, not lines: in
// line_breaks_inside_quotes "next" stands on the fourth line but is row 2. Literals are split
// after \xBF where a b or 9 follows, which would otherwise be taken into the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReads,
    ::testing::Values(
        CsvCase{"plain", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CsvCase{"lf_and_no_final_break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CsvCase{"cr_alone_ends_a_line", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CsvCase{"empty_fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}, {1, 2}},
        CsvCase{"quoted_comma_and_quotes", "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{"a,b", "say \"hi\"", ""}}, {1}},
        // A spreadsheet row holds the whole record, line breaks and all.
        CsvCase{"line_breaks_inside_quotes",
                "\"one\r\ntwo\",\"three\nfour\"\nnext,row\n",
                {{"one\r\ntwo", "three\nfour"}, {"next", "row"}},
                {1, 2}},
        CsvCase{"byte_order_mark", "\xEF\xBB\xBFsurname\nx\n", {{"surname"}, {"x"}}, {1, 2}},
        // Marks in the middle are dropped, in a quoted field too.
        CsvCase{"byte_order_marks_inside",
                "a,\xEF\xBB\xBF"
                "b\n\"1\xEF\xBB\xBF"
                "9\"\xEF\xBB\xBF,2\n",
                {{"a", "b"}, {"19", "2"}},
                {1, 2}},
        // Windows-1251's unassigned byte is U+0098, as the engine reads it.
        CsvCase{"windows_1251_byte_0x98", "a\n\xC0\n\x98\n", {{"a"}, {"\xD0\x90"}, {"\xC2\x98"}}, {1, 2, 3}},
        CsvCase{"empty_lines_are_rows", "a\n\n\r\nb\n\n", {{"a"}, {""}, {""}, {"b"}, {""}}, {1, 2, 3, 4, 5}},
        CsvCase{"blanks_kept", " a , b \n", {{" a ", " b "}}, {1}}, CsvCase{"nothing", "", {}, {}},
        // The separator, from the first record.
        CsvCase{"semicolons", "a;b\r\n\"c;d\";e,f\r\n", {{"a", "b"}, {"c;d", "e,f"}}, {1, 2}},
        CsvCase{"tabs", "a\tb\nc\t\"d\te\"\n", {{"a", "b"}, {"c", "d\te"}}, {1, 2}},
        CsvCase{"most_often_in_the_header", "a;b, c;d\n1;2;3\n", {{"a", "b, c", "d"}, {"1", "2", "3"}}, {1, 2}},
        CsvCase{"first_on_a_tie", "a;b,c\n1;2,3\n", {{"a", "b,c"}, {"1", "2,3"}}, {1, 2}},
        CsvCase{"quoted_separators_do_not_count", "\"a;b;c\",d\n1,2\n", {{"a;b;c", "d"}, {"1", "2"}}, {1, 2}},
        CsvCase{"after_empty_lines", "\n\ra;b\nc;d\n", {{""}, {""}, {"a", "b"}, {"c", "d"}}, {1, 2, 3, 4}},
        CsvCase{"one_column_keeps_commas_out", "a\nb;c\n", {{"a"}, {"b;c"}}, {1, 2}},
        CsvCase{"control_characters_are_text", "a\x1A\x1B,b\n", {{"a\x1A\x1B", "b"}}, {1}},
        // A record with a problem ends with its line; the next is read.
        CsvCase{"quote_in_plain_field",
                "a\nb\"c\nd\n",
                {{"a"}, {"b"}, {"d"}},
                {1, 2, 3},
                {"", "a quote inside a field that does not begin with one", ""}},
        CsvCase{"text_after_closing_quote",
                "a\n\"b\"c,x\nd\n",
                {{"a"}, {"b"}, {"d"}},
                {1, 2, 3},
                {"", "text after the closing quote of a field", ""}},
        CsvCase{"open_quote_runs_to_the_end",
                "a\n\"b,\nc\n",
                {{"a"}, {"b,\nc\n"}},
                {1, 2},
                {"", "a quoted field without its closing quote"}}),
    [](const auto& info) { return std::string(info.param.title); });

// Fields are looked through many bytes at a time: each end of a field (the
// separator, a line end, a quote) is found at every place of a long line,
// with each separator, whole and in pieces that cut the line anywhere.
TEST(Csv, FieldEndsAtEveryPlace) {
  for (const char separator : {',', ';', '\t'}) {
    for (std::size_t first = 0; first <= 40; ++first) {
      const std::string a(first, 'a'), b(40 - first, 'b');
      const std::string line = a + separator + b + separator + "\xD0\x81" + a + "\r\n";
      for (const std::size_t pieceSize : {std::size_t{1000}, std::size_t{7}, std::size_t{16}}) {
        SCOPED_TRACE(std::string(1, separator) + " " + std::to_string(first) + " " + std::to_string(pieceSize));
        const Records read = ReadAll(line + line + a + b, pieceSize);
        const Fields fields = {a, b, "\xD0\x81" + a};
        EXPECT_EQ(read.fields, (std::vector<Fields>{fields, fields, {a + b}}));
        EXPECT_EQ(read.problems, (std::vector<std::string>{"", "", ""}));
        const Records quoted = ReadAll(line + a + "q\"" + b + separator + "x\n" + line, pieceSize);
        ASSERT_EQ(quoted.problems.size(), 3u);
        EXPECT_EQ(quoted.problems[0], "");
        EXPECT_NE(quoted.problems[1], "");
        EXPECT_EQ(quoted.problems[2], "");
        EXPECT_EQ(quoted.fields[2], fields);
      }
    }
  }
}

TEST(Csv, RecordTooLongIsRefusedButNotKept) {
  // Row 2 passes the limit by ten bytes before its first comma, so the limit must take effect in
  // the middle of a field.
  const std::string text = "a,b\n" + std::string(kMaxRecordBytes + 10, 'x') + ",y\nc,d\n";
  CsvReader reader(StringSource(text));
  CsvRecord record;
  ASSERT_TRUE(reader.Next(record));
  // Still true for the row that is too long: the fault belongs to the record, not to the file.
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.row, 2);
  EXPECT_EQ(record.problem.toStdString(), "the row is longer than 1048576 bytes");
  EXPECT_LE(record.fields[0].size(), kMaxRecordBytes);
  // Getting c,d whole, as row 3, shows that the reader skipped to the end of the long line and did
  // not resume inside it.
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields, (Fields{"c", "d"}));
  EXPECT_EQ(record.row, 3);
}

// A record of countless empty fields takes no more room than a long one.
TEST(Csv, RecordOfTooManyFieldsIsRefusedButNotKept) {
  // All these fields are empty, so a limit that counted only the bytes kept in fields would never
  // be reached; the separators have to count too.
  CsvReader reader(StringSource("a,b\n" + std::string(3 * kMaxRecordBytes, ',') + "\nc,d\n"));
  CsvRecord record;
  ASSERT_TRUE(reader.Next(record));
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.problem.toStdString(), "the row is longer than 1048576 bytes");
  // N commas part N + 1 fields, hence the one above the limit.
  EXPECT_LE(record.fields.size(), kMaxRecordBytes + 1);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields, (Fields{"c", "d"}));
}

struct CsvFault {
  const char* title;
  // A text with NUL bytes needs the sv suffix: without it the view would end at the first NUL, and
  // "a\0b\n" would be just "a".
  std::string_view text;
  int rowsRead;  // before the fault
  std::string message;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const CsvFault& c, std::ostream* out) { *out << c.title; }

class CsvRefuses : public ::testing::TestWithParam<CsvFault> {};

TEST_P(CsvRefuses, NamingTheRow) {
  const CsvFault& c = GetParam();
  for (std::size_t pieceSize : {std::size_t{1} << 16, std::size_t{1}}) {
    // Declared outside the try block so that the count survives the throw and can be checked after
    // it.
    int rows = 0;
    try {
      // Built inside the try block, so an error is caught whether the constructor or Next throws
      // it.
      CsvReader reader(StringSource(std::string(c.text), pieceSize));
      for (CsvRecord record; reader.Next(record);) ++rows;
      ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
      EXPECT_EQ(error.what(), c.message) << "pieces of " << pieceSize;
    }
    EXPECT_EQ(rows, c.rowsRead) << "pieces of " << pieceSize;
  }
}

// In windows_1251_row_in_utf8 the bytes D0 90 of row 2 are sound UTF-8, while C0 in row 3 can
// never occur in it. In odd_utf16_byte one byte is left after two whole units, and lone_surrogate
// ends in DC00, a low surrogate with no high one before it.
INSTANTIATE_TEST_SUITE_P(Csv, CsvRefuses,
                         ::testing::Values(CsvFault{"nul_at_the_start", "a\0b\n"sv, 0,
                                                    "not a text file (it holds NUL characters)"},
                                           CsvFault{"windows_1251_row_in_utf8", "a\n\xD0\x90\n\xC0\xC1\n", 2,
                                                    "row 3: not in UTF-8, the encoding that the file begins in"},
                                           CsvFault{"cut_character_at_the_end", "a\n\xD0\x96\n\xD0", 2,
                                                    "row 3: not in UTF-8, the encoding that the file begins in"},
                                           CsvFault{"odd_utf16_byte",
                                                    "\xFF\xFE"
                                                    "a\0\n\0b"sv,
                                                    1, "row 2: not in UTF-16LE, the encoding that the file begins in"},
                                           CsvFault{"lone_surrogate", "\xFE\xFF\0a\0\n\xDC\0"sv, 1,
                                                    "row 2: not in UTF-16BE, the encoding that the file begins in"}),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zirvelon::cli
