/*
 * Checks what the date picker's typing model makes of key sequences, and how written dates and
 * date patterns are read. Most sequences go through Typed, which starts a model at a fixed today,
 * plays the sequence, leaves the picker and returns the date, text and problem. Rules that hold in
 * all three part orders are tables for CheckRule, with one sequence for each order and a shared
 * date. Written dates and patterns are passed straight to their readers. At the end, seeded
 * generators produce typings together with the dates they must give, first for one today and then
 * for each day of a leap year.
 */
#include "engine/DateTyping.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"
#include "tests/engine/DateTypingCases.h"

namespace zirvelon {
namespace {

using namespace std::chrono;
using testing::IsoText;
using testing::TypeInto;
using testing::W;

// Today is the 1st of January, so that one-digit parts equal today's.
constexpr Date kToday = 2027y / January / 1;

// CheckRule pairs these by index with the dmy, mdy and ymd sequences of a RuleCase, so their order
// and number must not change alone.
const char* const kOrders[] = {"dd.MM.yyyy", "M/d/yyyy", "yyyy-MM-dd"};

// The date (or "none") and the text that a sequence leaves, as Result reads
// and shows them.
struct Outcome {
  std::string date;
  std::string text;
  DateProblem problem;
};

// Plays a sequence from kToday, so a part that it never touches keeps its value from 2027-01-01:
// "{Year}1990" gives 1990-01-01.
Outcome Typed(const char* pattern, std::string_view sequence) {
  DateTyping typing(DateOrder::FromPattern(pattern), kToday);
  TypeInto(typing, sequence, kToday);
  // Leaves even where the sequence has already done so, so that a last part still being typed is
  // completed before it is read.
  typing.Leave();
  const DateReading reading = typing.Reading();
  // Holds for each sequence that passes here: a reading has either a date or a reason, never both
  // and never neither.
  EXPECT_EQ(reading.date.has_value(), reading.reason.empty()) << sequence;
  return {IsoText(reading.date), typing.Text(), reading.problem};
}

// One rule, the same sequence written for each of the three orders, and the
// date it gives in all of them.
struct RuleCase {
  // The three sequences may differ in more than part order; what they share is the rule under test
  // and the resulting date.
  const char* dmy;
  const char* mdy;
  const char* ymd;
  const char* date;
};

void CheckRule(std::initializer_list<RuleCase> cases) {
  for (const RuleCase& c : cases) {
    const char* sequences[] = {c.dmy, c.mdy, c.ymd};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Typed(kOrders[i], sequences[i]).date, c.date) << kOrders[i] << " " << sequences[i];
  }
}

// A click starts a part afresh: after "{Tab}15{Day}2" the day is 2, not 152 or 15. Parts may also
// pass through a date that does not exist, as 29 February 2027 does here until the year 1984 is
// typed.
TEST(DateTyping, TabOrClickSelectsAPartWhoseFirstDigitReplacesIt) {
  CheckRule({
      {"{Tab}15.03.1985", "{Tab}3/15/1985", "{Tab}1985-03-15", "1985-03-15"},
      {"{Tab}1.1.2000", "{Tab}1/1/2000", "{Tab}2000-1-1", "2000-01-01"},
      {"{Tab}25.12.1985", "{Tab}12/25/1985", "{Tab}1985-12-25", "1985-12-25"},
      {"{Year}1990", "{Year}1990", "{Year}1990", "1990-01-01"},
      {"{Day}29{Month}02{Year}1984", "{Day}29{Month}02{Year}1984", "{Day}29{Month}02{Year}1984", "1984-02-29"},
      {"{Month}2{Year}1984{Day}29", "{Month}2{Year}1984{Day}29", "{Month}2{Year}1984{Day}29", "1984-02-29"},
      {"{Tab}15{Day}2", "{Tab}1/15{Day}2", "{Tab}2027-1-15{Day}2", "2027-01-02"},
  });
}

// A digit that cannot begin a two-digit value fills its part at once. In "531985", 5 is the day
// and 3 the month, as no day starts with 5 and no month with 3, and the year gets 1985. A 1 could
// still grow, so it needs a separator.
TEST(DateTyping, FullPartsMoveOnAndSeparatorsCompleteShortOnes) {
  // A separator after a part that has already moved on must not skip another one: in "31 1 1999"
  // the first blank follows a full day, and the 1 is still the month.
  CheckRule({
      {"{Tab}5.3.1985", "{Tab}3.5.1985", "{Tab}1985.3.5", "1985-03-05"},
      {"{Tab}531985", "{Tab}351985", "{Tab}198535", "1985-03-05"},
      {"{Tab}15031985", "{Tab}03151985", "{Tab}19850315", "1985-03-15"},
      {"{Tab}31 1 1999", "{Tab}1 31 1999", "{Tab}1999 1 31", "1999-01-31"},
      {"{Tab}1/1-1985", "{Tab}1,1 1985", "{Tab}1985/1.1", "1985-01-01"},
      {"{Tab}3.12.985", "{Tab}12.3.985", "{Tab}985.12.3", "0985-12-03"},
  });
}

// Backspace crosses into the part before. In "15.3{BS}{BS}4.3.1985" the 3 has filled the month;
// the two backspaces take back that 3 and then the 5 of 15, so the 4 makes the day 14.
TEST(DateTyping, BackspaceTakesBackTheLastDigit) {
  CheckRule({
      {"{Tab}15.03.1988{BS}5", "{Tab}3/15/1988{BS}5", "{Tab}1985-03-18{BS}5", "1985-03-15"},
      {"{Tab}15.03.198{BS}95", "{Tab}3/15/198{BS}95", "{Tab}198{BS}95-3-15", "1995-03-15"},
      {"{Tab}16{BS}5.03.1985", "{Tab}4{BS}3/15/1985", "{Tab}1986{BS}5-03-15", "1985-03-15"},
      {"{Tab}15.3{BS}{BS}4.3.1985", "{Tab}3/15{BS}{BS}14/1985", "{Tab}1985-4-1{BS}{BS}3-14", "1985-03-14"},
      {"{Day}{BS}7", "{Day}{BS}7", "{Day}{BS}7", "2027-01-07"},
  });
}

// Steps stop at the ends and do not wrap: Down on day 1 stays at 1, and two Ups from 27 February
// 2027 stop at 28. A step of the month leaves the day alone, so 31 March stepped up is 31 April,
// which is no date.
TEST(DateTyping, DeleteEmptiesAndArrowsStep) {
  CheckRule({
      {"{Month}{Del}7", "{Month}{Del}7", "{Month}{Del}7", "2027-07-01"},
      {"{Year}{Del}", "{Year}{Del}", "{Year}{Del}", "none"},
      {"{Year}{Up}", "{Year}{Up}", "{Year}{Up}", "2028-01-01"},
      {"{Day}{Down}", "{Day}{Down}", "{Day}{Down}", "2027-01-01"},
      {"{Month}{Down}{Up}", "{Month}{Down}{Up}", "{Month}{Down}{Up}", "2027-02-01"},
      {"{Month}2{Day}27{Day}{Up}{Up}", "{Month}2{Day}27{Day}{Up}{Up}", "{Month}2{Day}27{Day}{Up}{Up}", "2027-02-28"},
      {"{Day}31{Month}3{Month}{Up}", "{Day}31{Month}3{Month}{Up}", "{Day}31{Month}3{Month}{Up}", "none"},
      {"{Tab}{Right}{Right}1990", "{Tab}{Right}{Right}1990", "{Tab}1990", "1990-01-01"},
      {"{End}{Home}9", "{End}{Home}{Right}9", "{Home}{End}9", "2027-01-09"},
      {"{Year}{Left}{Left}5", "{Year}{Left}5", "{Day}{Left}{Left}{Right}{Right}5", "2027-01-05"},
  });
}

TEST(DateTyping, PasteTakesAWholeDateOnly) {
  CheckRule({
      {"{Tab}15.03.1985{Paste:20.04.1990}", "{Tab}3/15/1985{Paste:4/20/1990}", "{Tab}1985-03-15{Paste:1990-4-20}",
       "1990-04-20"},
      {"{Paste:1985-03-15}", "{Paste:1985-03-15}", "{Paste:1985-03-15}", "1985-03-15"},
      {"{Paste: 15031985\\n}", "{Paste:\\n03151985 }", "{Paste:\t19850315\t}", "1985-03-15"},
      {"{Paste:5 3 1985}", "{Paste:3-5-1985}", "{Paste:1985/3/5}", "1985-03-05"},
      {"{Paste:31.04.1985}", "{Paste:4/31/1985}", "{Paste:1985-04-31}", "2027-01-01"},
      {"{Paste:15.03.85}", "{Paste:3/15/85}", "{Paste:85-03-15}", "2027-01-01"},
      {"{Paste:15.03.1985x}", "{Paste:15.03}", "{Paste:}", "2027-01-01"},
      {"{Tab}15{Paste:1.2.3.4}7", "{Tab}7{Paste:1985}15", "{Tab}2027{Paste:abc}7-15", "2027-07-15"},
  });
}

// After leaving, a part no longer grows: "{Day}1{Leave}{Day}2" gives 2, not 12. Backspace on a
// newly clicked year empties it whole; taking only the last digit of 1988 would leave 198, a year
// that reads as 0198.
TEST(DateTyping, LeavingCompletesAndClearForgetsTyping) {
  CheckRule({
      {"{Tab}15.3{Leave}", "{Tab}3/15{Leave}", "{Tab}2027-3{Leave}{Day}15", "2027-03-15"},
      {"{Tab}15{Clear}{Year}1990", "{Tab}3/15{Clear}{Year}1990", "{Tab}1985-3-15{Clear}{Year}1990", "1990-01-01"},
      {"{Day}1{Leave}{Day}2", "{Day}1{Leave}{Day}2", "{Day}1{Leave}{Day}2", "2027-01-02"},
      {"{Year}1988{Leave}{Year}{BS}", "{Year}1988{Leave}{Year}{BS}", "{Year}1988{Leave}{Year}{BS}", "none"},
  });
}

// A text that gives no date stays as typed, and says why.
TEST(DateTyping, TextsOfNoDateStay) {
  const struct {
    const char* pattern;
    const char* sequence;
    // The text after leaving. Completed days and months are padded to the pattern even where the
    // year is wrong, so "1.2.099" shows as "01.02.099", with the year left as typed.
    const char* text;
    // Two digits of a year are ShortYear, but 099 and 0050 are YearOutOfRange, since they are long
    // enough and still below 100.
    DateProblem problem;
  } cases[] = {
      {"dd.MM.yyyy", "{Tab}31.04.1985", "31.04.1985", DateProblem::DayNotInMonth},
      {"dd.MM.yyyy", "{Tab}29.02.1985", "29.02.1985", DateProblem::DayNotInMonth},
      {"M/d/yyyy", "{Tab}2/30/2000", "2/30/2000", DateProblem::DayNotInMonth},
      {"dd.MM.yyyy", "{Tab}15.13.1985", "15.13.1985", DateProblem::MonthOutOfRange},
      {"yyyy-MM-dd", "{Tab}1985-00-15", "1985-00-15", DateProblem::MonthOutOfRange},
      {"dd.MM.yyyy", "{Tab}00.03.1985", "00.03.1985", DateProblem::DayOutOfRange},
      {"dd.MM.yyyy", "{Tab}15.03.85", "15.03.85", DateProblem::ShortYear},
      {"M/d/yyyy", "{Tab}3/15/0050", "3/15/0050", DateProblem::YearOutOfRange},
      {"dd.MM.yyyy", "{Tab}15.03.{Del}", "15.03.", DateProblem::PartMissing},
      {"dd.MM.yyyy", "{Tab}29.02.1984", "29.02.1984", DateProblem::None},
      {"M/d/yyyy", "{Tab}03/05/1985", "3/5/1985", DateProblem::None},
      {"dd.MM.yyyy", "{Tab}5.3.1985", "05.03.1985", DateProblem::None},
      {"yyyy-MM-dd", "{Tab}1985 3 5", "1985-03-05", DateProblem::None},
      {"dd.MM.yyyy", "{Tab}1.2.985", "01.02.0985", DateProblem::None},
      {"yyyy-MM-dd", "{Tab}985.2.1", "0985-02-01", DateProblem::None},
      {"dd.MM.yyyy", "{Tab}1.2.099", "01.02.099", DateProblem::YearOutOfRange},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Typed(c.pattern, c.sequence);
    EXPECT_EQ(outcome.text, c.text) << c.sequence;
    EXPECT_EQ(outcome.problem, c.problem) << c.sequence;
  }
}

TEST(DateTyping, ReasonsInRussian) {
  const DateOrder order = DateOrder::FromPattern("dd.MM.yyyy");
  const struct {
    const char* text;
    // Compared in full, so a change of wording in the engine has to be made here too.
    const char* reason;
  } cases[] = {
      {"31.04.1985", "В апреле 1985 года 30 дней, 31-го числа нет."},
      {"29.02.1985", "В феврале 1985 года 28 дней, 29-го числа нет."},
      {"15.13.1985", "Месяца 13 нет: месяц — от 1 до 12."},
      {"32.01.1985", "Дня 32 нет: число — от 1 до 31."},
      {"15.03.85", "Год нужен полностью, четырьмя цифрами: по двум не понять, какой век."},
      {"15.03.0099", "Год должен быть от 100 до 9999."},
      {"15.03.1985 г.", "Это не дата."},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWrittenDate(c.text, order).reason, W(c.reason)) << c.text;
}

// Spans are half-open character offsets: in "3/5/1985" the month is 0 to 1 and the year 4 to 8.
TEST(DateTyping, PartSpansAndClicks) {
  DateTyping typing(DateOrder::FromPattern("M/d/yyyy"), 1985y / March / 5);
  EXPECT_EQ(typing.Text(), "3/5/1985");
  EXPECT_EQ(typing.PartSpan(0), std::make_pair(0, 1));
  EXPECT_EQ(typing.PartSpan(2), std::make_pair(4, 8));
  // The part for each position from 0 to 8. A position at a separator belongs to the part before
  // it, so 1 is the month and 3 the day; 8, past the last digit, is still the year.
  const int parts[] = {0, 0, 1, 1, 2, 2, 2, 2, 2};
  for (int position = 0; position <= 8; ++position) EXPECT_EQ(typing.PartAt(position), parts[position]) << position;
}

// Doubled separators inside a date are accepted, but not one before or after it. Parts are not
// swapped to make a date fit: "15.03.1985" fails under M/d/yyyy, where 15 would be the month.
TEST(WrittenDate, FormsAndOrders) {
  const struct {
    const char* pattern;
    const char* text;
    // The default accepts the most. With the first two flags false, "15/03/1985", "15031985" and
    // "1985-3-15" are refused while "5.3.1985" still reads; with the third false, the three-digit
    // year 198 is refused.
    WrittenDateForms forms;
    const char* date;
  } cases[] = {
      {"dd.MM.yyyy", "15.03.1985", {}, "1985-03-15"},
      {"dd.MM.yyyy", "5.3.1985", {}, "1985-03-05"},
      {"dd.MM.yyyy", " 1985-03-15\r\n", {}, "1985-03-15"},
      {"dd.MM.yyyy", "15/03/1985", {}, "1985-03-15"},
      {"dd.MM.yyyy", "15/03/1985", {false, false}, "none"},
      {"dd.MM.yyyy", "15031985", {false, false}, "none"},
      {"dd.MM.yyyy", "5.3.1985", {false, false}, "1985-03-05"},
      {"dd.MM.yyyy", "1985-3-15", {false, false}, "none"},
      {"dd.MM.yyyy", "15.03.198", {}, "0198-03-15"},
      {"dd.MM.yyyy", "15.03.198", {true, true, false}, "none"},
      {"M/d/yyyy", "03/15/1985", {}, "1985-03-15"},
      {"M/d/yyyy", "15.03.1985", {}, "none"},
      {"yyyy-MM-dd", "1985.3.15", {}, "1985-03-15"},
      {"dd.MM.yyyy", "15..03.1985", {}, "1985-03-15"},
      {"dd.MM.yyyy", ".15.03.1985", {}, "none"},
      {"dd.MM.yyyy", "15.03.1985.", {}, "none"},
      {"dd.MM.yyyy", "15.03.19850", {}, "none"},
      {"dd.MM.yyyy", "0015.03.1985", {}, "none"},
      {"dd.MM.yyyy", "31.12.9999", {}, "9999-12-31"},
      {"dd.MM.yyyy", "1.1.100", {}, "0100-01-01"},
      {"dd.MM.yyyy", "29.02.2000", {}, "2000-02-29"},
      {"dd.MM.yyyy", "29.02.1900", {}, "none"},
      {"dd.MM.yyyy", "15 марта 1985", {}, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoText(ParseWrittenDate(W(c.text), DateOrder::FromPattern(c.pattern), c.forms)), c.date)
        << c.pattern << " " << c.text;
  }
}

TEST(DateOrder, FromPatterns) {
  const DateOrder us = DateOrder::FromPattern("M/d/yyyy");
  EXPECT_EQ(us.parts, (std::array{DatePart::Month, DatePart::Day, DatePart::Year}));
  // A width is the pattern's letter count for that part, so M and d show no leading zero.
  EXPECT_EQ(us.widths, (std::array{1, 1, 4}));
  EXPECT_EQ(us.separators, (std::array<std::string, 2>{"/", "/"}));
  const DateOrder quoted = DateOrder::FromPattern("yyyy'年'M'月'd");
  EXPECT_EQ(quoted.parts, (std::array{DatePart::Year, DatePart::Month, DatePart::Day}));
  EXPECT_EQ(quoted.separators[0], "年");
  // A pattern without any date part falls back to the default order.
  EXPECT_EQ(DateOrder::FromPattern("HH:mm").parts, DateOrder().parts);
}

// Thousands of dates typed in every way the generator knows, in each order:
// every one gives its date, and a day that does not exist gives none and a
// reason.
TEST(DateTyping, GeneratedTypings) {
  for (const char* pattern : kOrders) {
    testing::TypingGenerator generator(DateOrder::FromPattern(pattern), kToday, 34);
    int failures = 0;
    // EXPECT_EQ does not end the loop, so the count does, after 20 wrong dates, to keep a broken
    // rule from flooding the output.
    for (int i = 0; i < 5000 && failures < 20; ++i) {
      const testing::TypingCase c = generator.Next();
      const Outcome outcome = Typed(pattern, c.sequence);
      if (outcome.date != c.expected) ++failures;
      EXPECT_EQ(outcome.date, c.expected) << pattern << " " << c.sequence;
      if (c.expected == "none") {
        // The generator's only impossible dates are days past the end of a short month, with a
        // valid month and year, so no other problem may be reported.
        EXPECT_EQ(outcome.problem, DateProblem::DayNotInMonth) << c.sequence;
      }
    }
  }
}

// Today changes what Clear sets and where a step of an empty part starts,
// and the generator makes parts equal to today's: on every day of a leap
// year, each generated typing still gives its date.
TEST(DateTyping, GeneratedTypingsOnEveryDayOfTheYear) {
  for (const char* pattern : kOrders) {
    int failures = 0;
    // Counting in sys_days carries over month ends and includes 29 February. The failure count is
    // looked at between days, so a day that has begun runs all its 40 typings.
    for (sys_days day = sys_days{2028y / January / 1}; day <= sys_days{2028y / December / 31} && failures < 20;
         day += days{1}) {
      const Date today{day};
      // The seed is the same for each day, so what differs between days comes from today alone.
      testing::TypingGenerator generator(DateOrder::FromPattern(pattern), today, 34);
      for (int i = 0; i < 40; ++i) {
        const testing::TypingCase c = generator.Next();
        // Typed is of no use here, as it fixes today to kToday; the model, the Clear steps and the
        // generator must all share this day.
        DateTyping typing(DateOrder::FromPattern(pattern), today);
        TypeInto(typing, c.sequence, today);
        typing.Leave();
        const std::string read = IsoText(typing.Reading().date);
        if (read != c.expected) ++failures;
        EXPECT_EQ(read, c.expected) << pattern << " on " << IsoText(today) << ": " << c.sequence;
      }
    }
  }
}

}  // namespace
}  // namespace zirvelon
