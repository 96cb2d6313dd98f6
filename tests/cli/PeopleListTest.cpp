#include "cli/PeopleList.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;
using testing::W;

TEST(PeopleList, ColumnsInAnyOrderAndCase) {
  const PeopleList list = ReadPeopleList(
      "Birth, NICKNAME ,patronymic,First,surname\n"
      "1980-03-15,Ваня,Сергеевич,Иван,Петров\n"
      ",,,Анна,\n");
  ASSERT_EQ(list.entries.size(), 2u);
  const PersonInput& ivan = list.entries[0].person;
  EXPECT_EQ(list.entries[0].row, 2);
  EXPECT_EQ(ivan.surname, W("Петров"));
  EXPECT_EQ(ivan.first, W("Иван"));
  EXPECT_EQ(ivan.patronymic, W("Сергеевич"));
  EXPECT_EQ(ivan.nickname, W("Ваня"));
  EXPECT_EQ(ivan.birth, 1980y / March / 15);
  EXPECT_EQ(list.entries[1].row, 3);
  EXPECT_EQ(list.entries[1].person.first, W("Анна"));
  EXPECT_EQ(list.entries[1].person.birth, std::nullopt);
  EXPECT_TRUE(list.ignoredColumns.empty());
}

TEST(PeopleList, MissingColumnsAreEmptyAndOthersIgnored) {
  const PeopleList list = ReadPeopleList("first,note,e-mail\nИван,\"a, b\nc\",x@example.org\n");
  ASSERT_EQ(list.entries.size(), 1u);
  const PersonInput& person = list.entries[0].person;
  EXPECT_EQ(person.first, W("Иван"));
  EXPECT_EQ(person.surname, "");
  EXPECT_EQ(person.patronymic, "");
  EXPECT_EQ(person.nickname, "");
  EXPECT_EQ(person.birth, std::nullopt);
  EXPECT_EQ(list.ignoredColumns, (std::vector<std::string>{"note", "e-mail"}));
}

// Column names in English or Russian, letter case, ё for е and blanks
// around them aside; anything else is another column.
TEST(PeopleList, ColumnNamesInEnglishOrRussian) {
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
    const std::string other = column == "surname" ? "first" : "surname";  // so that one column is known
    const PeopleList list = ReadPeopleList(c.name + ("," + other + "\n") + (birth ? "1980-03-15" : "Ж") + ",y\n");
    ASSERT_EQ(list.entries.size(), 1u) << c.name;
    const PersonInput& person = list.entries[0].person;
    EXPECT_EQ(person.surname == W("Ж"), column == "surname") << c.name;
    EXPECT_EQ(person.first == W("Ж"), column == "first") << c.name;
    EXPECT_EQ(person.patronymic == W("Ж"), column == "patronymic") << c.name;
    EXPECT_EQ(person.nickname == W("Ж"), column == "nickname") << c.name;
    EXPECT_EQ(person.birth.has_value(), birth) << c.name;
    EXPECT_EQ(list.ignoredColumns.size(), c.column ? 0u : 1u) << c.name;
  }
}

// A file that is no UTF-8 is read as Windows-1251 and says so; UTF-8, with
// or without a byte-order mark, is read as it is.
TEST(PeopleList, Windows1251WhereTheFileIsNoUtf8) {
  const struct {
    std::string csv;
    bool readAsCp1251;
  } cases[] = {
      {W("Фамилия;Имя;Дата рождения\r\nЁжиков;Пётр;15.03.1980\r\n"), true},
      {"Фамилия;Имя;Дата рождения\r\nЁжиков;Пётр;15.03.1980\r\n", false},
      {"\xEF\xBB\xBFФамилия;Имя;Дата рождения\r\nЁжиков;Пётр;15.03.1980\r\n", false},
  };
  for (const auto& c : cases) {
    const PeopleList list = ReadPeopleList(c.csv);
    EXPECT_EQ(list.readAsCp1251, c.readAsCp1251);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].person.surname, W("Ёжиков"));
    EXPECT_EQ(list.entries[0].person.first, W("Пётр"));
    EXPECT_EQ(list.entries[0].person.birth, 1980y / March / 15);
  }
}

TEST(PeopleList, HeaderAloneIsAnEmptyList) { EXPECT_TRUE(ReadPeopleList("surname,first\r\n").entries.empty()); }

struct ListFault {
  const char* title;
  std::string_view csv;
  std::string message;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ListFault& c, std::ostream* out) { *out << c.title; }

class PeopleListRefuses : public ::testing::TestWithParam<ListFault> {};

TEST_P(PeopleListRefuses, NamingRowAndColumn) {
  const ListFault& c = GetParam();
  try {
    ReadPeopleList(c.csv);
    FAIL() << "no error";
  } catch (const InputError& error) {
    EXPECT_EQ(error.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PeopleList, PeopleListRefuses,
    ::testing::Values(
        ListFault{"bad_date_after_a_two_line_row", "first,note,birth\nА,\"x\ny\",\nБ,,1980-13-45\n",
                  "row 3 (line 4), column birth: \"1980-13-45\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY"},
        ListFault{"two_digit_year", "Дата рождения\n15.03.80\n",
                  "row 2 (line 2), column Дата рождения: \"15.03.80\" is not a date of the form YYYY-MM-DD or "
                  "DD.MM.YYYY"},
        ListFault{"line_break_in_a_name", "surname,first\n\"Петров\",\"Иван\nСергеевич\"\n",
                  "row 2 (line 2), column first: a name cannot hold a line break"},
        ListFault{"too_few_fields", "surname,first\nПетров\n",
                  "row 2 (line 2): the number of fields differs from the header's (1, not 2)"},
        ListFault{"too_many_fields", "surname\nПетров,Иван\n",
                  "row 2 (line 2): the number of fields differs from the header's (2, not 1)"},
        ListFault{"column_twice", "first,First\n", "row 1 (line 1): the column First is named twice"},
        ListFault{"column_twice_in_two_languages", "Имя;first\n", "row 1 (line 1): the column first is named twice"},
        ListFault{"no_known_column", "name;birthday\nИван;1980-03-15\n",
                  "row 1 (line 1): the header names none of the columns surname, first, patronymic, nickname, birth "
                  "(фамилия, имя, отчество, ник, дата рождения)"},
        ListFault{"syntax", "first\n\"Иван\n", "line 2: a quoted field without its closing quote"},
        ListFault{"empty_file", "", "no header row"},
        ListFault{"only_a_byte_order_mark", "\xEF\xBB\xBF", "no header row"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zirvelon::cli
