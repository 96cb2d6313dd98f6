/*
 * Checks the lines and numbers that BuildResultListing gives for a person's names and birth date.
 * Each test takes its listing through ListingOnKToday, which fixes the current day, so no result
 * hangs on the day of the run. One test compares whole listings put together from Block and Join;
 * another compares the numbers with NameNumber, InnerSelfNumber and PersonalityNumber called on
 * the text from NameText. Russian names are written in UTF-8 and pass through W into Windows-1251,
 * the encoding in which listings are compared.
 */
#include "output/ResultListing.h"

#include <gtest/gtest.h>

#include "engine/Numerology.h"
#include "tests/TestText.h"

namespace zirvelon {
namespace {

using testing::W;
using namespace std::chrono;

// A birth date equal to this day counts as not entered, so the cases that pass kToday as the birth
// date expect neither a date line nor a birthday block.
constexpr Date kToday = 2026y / December / 22;

// The listing as the window builds it on kToday.
ResultListing ListingOnKToday(const PersonalData& person, const NumberTextTable& texts) {
  return BuildResultListing(person, BirthDateEntered(person.birthDate, kToday), texts);
}

NumberTextTable SampleTexts() {
  NumberTextTable texts;
  // Each number has its own text, so a block that took the text of another number would fail.
  for (int n = 1; n <= 9; ++n) texts.Entry(n) = " text " + std::to_string(n);
  return texts;
}

// The four lines of one number: heading, empty line, text, empty line. It fits only 1 to 9, as the
// number 0 has no text; the case of three blanks therefore spells out its blocks.
std::vector<std::string> Block(const char* heading, int number) {
  return {W(heading) + std::to_string(number), "", " text " + std::to_string(number), ""};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct ListingCase {
  const char* title;
  PersonalData person;
  std::vector<std::string> expected;
};

// Takes the surname first, as the listing shows it, and moves it to the third place, where
// PersonalData holds it.
PersonalData Person(const char* famelie, const char* first, const char* second, const char* psevdo, Date birth) {
  return {W(first), W(second), W(famelie), W(psevdo), birth};
}

TEST(ResultListing, WorkedExamples) {
  // The birthday numbers can be checked by adding digits: 1980-03-15 gives 1+9+8+0+0+3+1+5 = 27,
  // then 2+7 = 9, and 2005-07-21 gives 17, then 8.
  const ListingCase cases[] = {
      {"first name only, birth date today", Person("", "Иван", "", "", kToday),
       Join({W({"Иван"}), Block("Число вашего имени ", 2), Block("Число вашего внутреннего я ", 1),
             Block("Число вашей личности ", 9)})},
      {"Петров Иван Сергеевич, 15 March 1980", Person("Петров", "Иван", "Сергеевич", "", 1980y / March / 15),
       Join({W({"Петров", "Иван", "Сергеевич", "1980-03-15"}), Block("Число вашего имени ", 4),
             Block("Число вашего дня рождения ", 9), Block("Число вашего внутреннего я ", 6),
             Block("Число вашей личности ", 5)})},
      {"nothing entered", Person("", "", "", "", kToday), {}},
      {"birth date only", Person("", "", "", "", 2005y / July / 21),
       Join({{"2005-07-21"}, Block("Число вашего дня рождения ", 8)})},
      {"every field and a birth date", Person("Сидоров", "Иван", "Петрович", "Ваня", 1985y / March / 15),
       Join({W({"Сидоров", "Иван", "Петрович", "Ваня", "1985-03-15"}), Block("Число вашего имени ", 2),
             Block("Число вашего дня рождения ", 5), Block("Число вашего внутреннего я ", 3),
             Block("Число вашей личности ", 3)})},
      {"a surname of three blanks keeps its blocks with the number 0", Person("   ", "", "", "", 1980y / March / 15),
       Join({{"   ", "1980-03-15"},
             {W("Число вашего имени 0"), "", "", ""},
             Block("Число вашего дня рождения ", 9),
             {W("Число вашего внутреннего я 0"), "", "", ""},
             {W("Число вашей личности 0"), "", "", ""}})},
      {"the name numbers depend on the letters, not on the fields", Person("", "ПетровИван", "", "Сергеевич", kToday),
       Join({W({"ПетровИван", "Сергеевич"}), Block("Число вашего имени ", 4), Block("Число вашего внутреннего я ", 6),
             Block("Число вашей личности ", 5)})},
  };
  const NumberTextTable texts = SampleTexts();
  for (const ListingCase& c : cases) {
    EXPECT_EQ(ListingOnKToday(c.person, texts).lines, c.expected) << c.title;
  }
}

TEST(ResultListing, ListsAtMostTwentyOneLines) {
  const ResultListing listing =
      ListingOnKToday(Person("Сидоров", "Иван", "Петрович", "Ваня", 1985y / March / 15), SampleTexts());
  // Five lines of data, the four names and the date, and four blocks of four lines: 5 + 4 * 4 =
  // 21.
  EXPECT_EQ(listing.lines.size(), 21u);
  EXPECT_EQ(listing.nameNumber, 2);
  EXPECT_EQ(listing.birthDateNumber, 5);
  EXPECT_EQ(listing.innerSelfNumber, 3);
  EXPECT_EQ(listing.personalityNumber, 3);
}

TEST(ResultListing, NameNumbersAreThoseOfTheNameText) {
  std::string highBytes;  // every byte of 0x80-0xBF: letters, signs, Ё and ё
  for (int b = 0x80; b <= 0xBF; ++b) highBytes += static_cast<char>(b);
  std::string longName;  // beyond a few blocks of the letter sums
  while (longName.size() < 2000) longName += W("ПетровИванСергеевичЁлкаMary-7 ");
  // The last two entries fill PersonalData directly, so their order is first name, second name,
  // surname, psevdo. The raw bytes of highBytes are Windows-1251 already and do not go through W.
  const PersonalData people[] = {
      Person("", "Иван", "", "", kToday),
      Person("", "иван", "", "", kToday),
      Person("ИВАН", "", "", "", kToday),
      Person("Петров", "Иван", "Сергеевич", "", kToday),
      Person("Ёлкин", "Алёна", "", "ёжик", kToday),
      Person("", "ёЁ", "", "", kToday),
      Person("Smith", "John", "", "Max", kToday),
      Person("", "", "", "котик 2000", kToday),
      Person("", "12-34", "", "", kToday),
      Person("   ", "", "", "", kToday),
      Person("", "", "", "", 1980y / March / 15),
      {W("Ия"), "", highBytes, W("ЂЃѓ«№»ї"), kToday},
      {longName, W("Анна-Мария"), "", "", 1985y / March / 15},
  };
  for (const PersonalData& person : people) {
    const std::string name = NameText(person);
    const ResultListing listing = ListingOnKToday(person, SampleTexts());
    if (name.empty()) {
      EXPECT_FALSE(listing.nameNumber || listing.innerSelfNumber || listing.personalityNumber);
      continue;
    }
    EXPECT_EQ(listing.nameNumber, NameNumber(name)) << Cp1251ToUtf8(name);
    EXPECT_EQ(listing.innerSelfNumber, InnerSelfNumber(name)) << Cp1251ToUtf8(name);
    EXPECT_EQ(listing.personalityNumber, PersonalityNumber(name)) << Cp1251ToUtf8(name);
  }
}

TEST(ResultListing, EmptyInterpretationTextGivesAnEmptyLine) {
  NumberTextTable texts;  // nothing loaded
  const auto lines = ListingOnKToday(Person("", "Иван", "", "", kToday), texts).lines;
  // One name line and three blocks of four lines make 13; the birth date is today and adds
  // nothing. Index 3 is the text of the first block, after the name, the heading and an empty
  // line.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[3], "");
}

TEST(ResultListing, BirthDateEnteredComparesDates) {
  // A century back is another day, even where the short date has two-digit years.
  EXPECT_TRUE(BirthDateEntered(kToday - years(100), kToday));
  // A Date has no arithmetic in days, so the step back goes through sys_days.
  EXPECT_TRUE(BirthDateEntered(Date{sys_days(kToday) - days(1)}, kToday));
  EXPECT_FALSE(BirthDateEntered(kToday, kToday));

  const auto listing = ListingOnKToday(Person("", "", "", "", kToday), SampleTexts());
  EXPECT_TRUE(listing.lines.empty());
  EXPECT_FALSE(listing.birthDateNumber);
}

}  // namespace
}  // namespace zirvelon
