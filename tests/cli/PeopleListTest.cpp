/*
 * Checks how PeopleListReader turns a CSV list into persons: which header names it knows, which
 * encodings it reads, how it numbers rows and what it says of bad ones. ReadPeopleList runs a
 * reader to its end and gathers the entries, the ignored columns and the encoding into one
 * PeopleList for the tests to inspect. A fault in one row travels in that entry's problem, while a
 * fault of the whole list is an InputError that passes out of ReadPeopleList to the caller.
 */
#include "cli/PeopleList.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;
using testing::W;

struct PeopleList {
  // Bad rows have entries here too, with problem set, so the size is not the number of usable
  // persons.
  std::vector<ListEntry> entries;
  std::vector<std::string> ignoredColumns;
  TextEncoding encoding;
};

PeopleList ReadPeopleList(std::string_view csv, std::optional<TextEncoding> given = std::nullopt) {
  // Without a given encoding the reader has to settle on one from the bytes themselves. The copy
  // is made from the view, so a NUL inside the text reaches the reader.
  PeopleListReader reader(StringSource(std::string(csv)), given);
  PeopleList list;
  // The same entry is passed to each Next, which therefore must not leave the problem of a bad row
  // on the good row after it; BlankAndBadRowsKeepTheNumbering checks this.
  for (ListEntry entry; reader.Next(entry);) list.entries.push_back(entry);
  list.ignoredColumns = reader.IgnoredColumns();
  list.encoding = reader.Encoding();
  return list;
}

TEST(PeopleList, ColumnsInAnyOrderAndCase) {
  const PeopleList list = ReadPeopleList(
      "Birth, NICKNAME ,patronymic,First,surname\n"
      "1980-03-15,Ваня,Сергеевич,Иван,Петров\n"
      ",,,Анна,\n");
  // An ASSERT, not an EXPECT, because the lines below index into entries and must not run when
  // there are fewer.
  ASSERT_EQ(list.entries.size(), 2u);
  const PersonInput& ivan = list.entries[0].person;
  // The header is row 1, so the first person is row 2, as a spreadsheet would number it.
  EXPECT_EQ(list.entries[0].row, 2);
  EXPECT_EQ(ivan.surname, W("Петров"));
  EXPECT_EQ(ivan.first, W("Иван"));
  EXPECT_EQ(ivan.patronymic, W("Сергеевич"));
  EXPECT_EQ(ivan.nickname, W("Ваня"));
  EXPECT_EQ(ivan.birth, 1980y / March / 15);
  EXPECT_EQ(list.entries[1].row, 3);
  EXPECT_EQ(list.entries[1].person.first, W("Анна"));
  // An empty birth cell means no date and is not a problem of the row.
  EXPECT_EQ(list.entries[1].person.birth, std::nullopt);
  EXPECT_TRUE(list.ignoredColumns.empty());
}

TEST(PeopleList, MissingColumnsAreEmptyAndOthersIgnored) {
  // The ignored note holds a comma and a line break inside quotes; it must still be split off as
  // one field, or the number of fields would no longer match the header's.
  const PeopleList list = ReadPeopleList("first,note,e-mail\nИван,\"a, b\nc\",x@example.org\n");
  ASSERT_EQ(list.entries.size(), 1u);
  const PersonInput& person = list.entries[0].person;
  EXPECT_EQ(person.first, W("Иван"));
  EXPECT_EQ(person.surname, "");
  EXPECT_EQ(person.patronymic, "");
  EXPECT_EQ(person.nickname, "");
  EXPECT_EQ(person.birth, std::nullopt);
  // Ignored columns are listed in the header's order.
  EXPECT_EQ(list.ignoredColumns, (std::vector<std::string>{"note", "e-mail"}));
}

// Column names in English or Russian, letter case, ё for е and blanks
// around them aside; anything else is another column.
TEST(PeopleList, ColumnNamesInEnglishOrRussian) {
  // Blanks are dropped around a name but not evened out inside it: "дата  рождения" with two
  // blanks is an unknown column. Near misses such as "фамилии" are unknown too.
  const struct {
    const char* name;
    const char* column;  // the field that a value "Ж" fills, or nothing
  } cases[] = {
      {"surname", "surname"},     {"Фамилия", "surname"},     {"  ФАМИЛИЯ ", "surname"},  {"имя", "first"},
      {"ИМЯ", "first"},           {"Отчество", "patronymic"}, {"Отчёство", "patronymic"}, {"ник", "nickname"},
      {"Ник ", "nickname"},       {"дата рождения", "birth"}, {"Дата Рождения", "birth"}, {"дата  рождения", nullptr},
      {"Имя и фамилия", nullptr}, {"фамилии", nullptr},       {"name", nullptr},
  };
  for (const auto& c : cases) {
    const std::string column = c.column ? c.column : "";
    const bool birth = column == "birth";
    // It must also differ from the column under test, since naming a column twice is refused: for
    // "Фамилия" the header becomes "Фамилия,first", for "ник" it is "ник,surname".
    const std::string other = column == "surname" ? "first" : "surname";  // so that one column is known
    // For "ник" the row is "Ж,y". The second column gets y, so that Ж can turn up only in the
    // field that the tested name fills.
    const PeopleList list = ReadPeopleList(c.name + ("," + other + "\n") + (birth ? "1980-03-15" : "Ж") + ",y\n");
    ASSERT_EQ(list.entries.size(), 1u) << c.name;
    const PersonInput& person = list.entries[0].person;
    // Each check compares two truths: the field holds Ж exactly when it is the expected one. For a
    // birth column or an unknown name all four sides are false, which shows that the value went
    // into no name field.
    EXPECT_EQ(person.surname == W("Ж"), column == "surname") << c.name;
    EXPECT_EQ(person.first == W("Ж"), column == "first") << c.name;
    EXPECT_EQ(person.patronymic == W("Ж"), column == "patronymic") << c.name;
    EXPECT_EQ(person.nickname == W("Ж"), column == "nickname") << c.name;
    EXPECT_EQ(person.birth.has_value(), birth) << c.name;
    EXPECT_EQ(list.ignoredColumns.size(), c.column ? 0u : 1u) << c.name;
  }
}

// Each encoding that spreadsheets write gives the same person.
TEST(PeopleList, EveryEncodingReadsAlike) {
  // Combines what such files bring along: Russian headers, semicolons, CR LF and a dotted date
  // with blanks around it.
  const std::string utf8 = "Фамилия;Имя;Дата рождения\r\nЁжиков;Пётр; 15.03.1980 \r\n";
  // With mark false the byte-order mark is left out, and the reader has to tell the byte order
  // from the text alone.
  const auto utf16 = [&](bool little, bool mark = true) {
    const QString text = QString::fromStdString(utf8);
    std::string bytes = !mark ? "" : little ? "\xFF\xFE" : "\xFE\xFF";
    for (QChar ch : text) {
      // Splits each UTF-16 unit into two bytes: Ж, U+0416, gives 04 and 16, written as 16 04 in
      // little-endian order and as 04 16 in big-endian.
      const char high = static_cast<char>(ch.unicode() >> 8), low = static_cast<char>(ch.unicode() & 0xFF);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  // The same text in KOI8-R and CP866, which only --encoding reads.
  const std::string koi8r =
      "\xE6\xC1\xCD\xC9\xCC\xC9\xD1;\xE9\xCD\xD1;\xE4\xC1\xD4\xC1 \xD2\xCF\xD6\xC4\xC5\xCE\xC9\xD1\r\n"
      "\xB3\xD6\xC9\xCB\xCF\xD7;\xF0\xA3\xD4\xD2; 15.03.1980 \r\n";
  const std::string cp866 =
      "\x94\xA0\xAC\xA8\xAB\xA8\xEF;\x88\xAC\xEF;\x84\xA0\xE2\xA0 \xE0\xAE\xA6\xA4\xA5\xAD\xA8\xEF\r\n"
      "\xF0\xA6\xA8\xAA\xAE\xA2;\x8F\xF1\xE2\xE0; 15.03.1980 \r\n";
  const struct {
    std::string csv;
    TextEncoding encoding;
    std::optional<TextEncoding> given = std::nullopt;
  } cases[] = {
      {W(utf8.c_str()), TextEncoding::kCp1251},
      {utf8, TextEncoding::kUtf8},
      {"\xEF\xBB\xBF" + utf8, TextEncoding::kUtf8},
      {utf16(true), TextEncoding::kUtf16Le},
      {utf16(false), TextEncoding::kUtf16Be},
      {utf16(true, false), TextEncoding::kUtf16Le},
      {utf16(false, false), TextEncoding::kUtf16Be},
      {koi8r, TextEncoding::kKoi8R, TextEncoding::kKoi8R},
      {cp866, TextEncoding::kCp866, TextEncoding::kCp866},
      {W(utf8.c_str()), TextEncoding::kCp1251, TextEncoding::kCp1251},
  };
  for (const auto& c : cases) {
    const PeopleList list = ReadPeopleList(c.csv, c.given);
    // Checked apart from the person, so that a right reading under the wrong encoding does not
    // pass.
    EXPECT_EQ(list.encoding, c.encoding);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].person.surname, W("Ёжиков"));
    EXPECT_EQ(list.entries[0].person.first, W("Пётр"));
    EXPECT_EQ(list.entries[0].person.birth, 1980y / March / 15);
  }
}

// A header without rows is a sound list, unlike an empty text, which is refused for having no
// header row.
TEST(PeopleList, HeaderAloneIsAnEmptyList) { EXPECT_TRUE(ReadPeopleList("surname,first\r\n").entries.empty()); }

// Rows whose cells are all empty are passed over, but counted; a bad row
// keeps its number and leaves the others as they are.
TEST(PeopleList, BlankAndBadRowsKeepTheNumbering) {
  // The rows are: 1 empty, 2 the header, 3 only a separator, 4 empty, 5 Иван, 6 two quoted empty
  // cells, 7 Олег, 8 Анна after a lone CR. Row 4 has one field where the header has two, yet it is
  // passed over as blank and not reported as too short.
  const PeopleList list = ReadPeopleList("\nfirst;birth\n;\n\nИван;\n\"\";\"\"\nОлег;1980-02-30\rАнна;2001-02-03\n");
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].row, 5);
  EXPECT_EQ(list.entries[0].person.first, W("Иван"));
  EXPECT_EQ(list.entries[1].row, 7);
  EXPECT_EQ(list.entries[1].problem.toStdString(), "row 7, column birth: \"1980-02-30\" is a day that does not exist");
  EXPECT_EQ(list.entries[2].row, 8);
  EXPECT_EQ(list.entries[2].person.first, W("Анна"));
  EXPECT_TRUE(list.entries[2].problem.isEmpty());
}

// A list with exactly one thing wrong in it, and the full message expected for that.
struct ListFault {
  const char* title;
  std::string_view csv;
  std::string message;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ListFault& c, std::ostream* out) { *out << c.title; }

class PeopleListRefuses : public ::testing::TestWithParam<ListFault> {};

// A bad row, or a list that cannot be read at all.
TEST_P(PeopleListRefuses, NamingRowAndColumn) {
  const ListFault& c = GetParam();
  try {
    // Throws for a fault of the whole list, which skips the comparison of problems and goes to the
    // handler.
    const PeopleList list = ReadPeopleList(c.csv);
    std::vector<std::string> problems;
    for (const ListEntry& entry : list.entries) {
      if (!entry.problem.isEmpty()) problems.push_back(entry.problem.toStdString());
    }
    // Exactly one problem is expected, but sound rows may stand beside it: in
    // bad_date_after_a_two_line_row the first person is read without one.
    EXPECT_EQ(problems, std::vector<std::string>{c.message});
  } catch (const InputError& error) {
    // Either way of reporting satisfies the test, so a case does not state which of the two it
    // expects.
    EXPECT_EQ(error.what(), c.message);
  }
}

// Messages name a column as the header spells it, and for column_twice that is the later spelling,
// First. A quoted line break does not advance the row: the bad date after the two-line note stands
// on the fourth line but in row 3. Two-digit years get advice even with a short day and month, as
// in 1.3.80, while a three-digit year is simply no date. The text of not_text is given its length,
// 16 bytes, because it has a NUL inside.
INSTANTIATE_TEST_SUITE_P(
    PeopleList, PeopleListRefuses,
    ::testing::Values(
        ListFault{"bad_date_after_a_two_line_row", "first,note,birth\nА,\"x\ny\",\nБ,,1980-13-45\n",
                  "row 3, column birth: \"1980-13-45\" is a day that does not exist"},
        ListFault{"two_digit_year", "Дата рождения\n15.03.80\n",
                  "row 2, column Дата рождения: \"15.03.80\" has a year of two digits, which could be of any "
                  "century: write it with four (in a spreadsheet, format the column as DD.MM.YYYY before saving "
                  "the list)"},
        ListFault{"two_digit_year_short_day_and_month", "birth\n1.3.80\n",
                  "row 2, column birth: \"1.3.80\" has a year of two digits, which could be of any century: write "
                  "it with four (in a spreadsheet, format the column as DD.MM.YYYY before saving the list)"},
        ListFault{"three_digit_year", "birth\n15.03.198\n",
                  "row 2, column birth: \"15.03.198\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY"},
        ListFault{"line_break_in_a_name", "surname,first\n\"Петров\",\"Иван\nСергеевич\"\n",
                  "row 2, column first: a name cannot hold a line break"},
        ListFault{"too_few_fields", "surname,first\nПетров\n",
                  "row 2: the number of fields differs from the header's (1, not 2)"},
        ListFault{"too_many_fields", "surname\nПетров,Иван\n",
                  "row 2: the number of fields differs from the header's (2, not 1)"},
        ListFault{"column_twice", "first,First\n", "row 1: the column First is named twice"},
        ListFault{"column_twice_in_two_languages", "Имя;first\n", "row 1: the column first is named twice"},
        ListFault{"no_known_column", "name;birthday\nИван;1980-03-15\n",
                  "row 1: the header names none of the columns surname, first, patronymic, nickname, birth "
                  "(фамилия, имя, отчество, ник, дата рождения)"},
        // A header in another encoding reads as other letters: the message
        // says which encoding the file was read in.
        ListFault{"no_known_column_in_windows_1251", "\xE6\xC1\xCD\xC9\xCC\xC9\xD1\n",
                  "row 1: the header names none of the columns surname, first, patronymic, nickname, birth "
                  "(фамилия, имя, отчество, ник, дата рождения) in Windows-1251, the encoding that the file was read "
                  "in; --encoding names its own (UTF-8, Windows-1251, UTF-16LE, UTF-16BE, KOI8-R, CP866, ISO-8859-5)"},
        ListFault{"syntax", "first\n\"Иван\n", "row 2: a quoted field without its closing quote"},
        ListFault{"letter_that_windows_1251_lacks", "first\nJosé\n",
                  "row 2, column first: U+00E9 \"é\" is not a character of Windows-1251"},
        ListFault{"not_text", std::string_view("first\nИв\0ан\n", 16), "not a text file (it holds NUL characters)"},
        ListFault{"empty_file", "", "no header row"},
        ListFault{"only_a_byte_order_mark", "\xEF\xBB\xBF", "no header row"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zirvelon::cli
