// A birth date as people type it or write it: the written-date reader that
// pastes, the command line and lists use, and the model of typing into the
// birth-date picker that the window and the page both drive. Nothing here
// knows a toolkit; texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateText.h"

namespace zirvelon {

// The years that a birth date may have.
inline constexpr int kFirstBirthYear = 100;
inline constexpr int kLastBirthYear = 9999;

enum class DatePart { Day, Month, Year };

// The regional short date format as far as typing needs it: the order of
// the three parts, the separators written between them and the digits that
// each part shows at least ("dd" two, "d" one; the year always four).
struct DateOrder {
  std::array<DatePart, 3> parts{DatePart::Day, DatePart::Month, DatePart::Year};
  std::array<std::string, 2> separators{".", "."};
  std::array<int, 3> widths{2, 2, 4};

  // From a pattern in the letters of Qt's and the regional settings' date
  // formats: "dd.MM.yyyy", "M/d/yyyy", "yyyy-MM-dd" ("d" day, "M" or "m"
  // month, "y" year, quoted text and anything else between them a
  // separator). A pattern that lacks one of the three parts gives the
  // day-first order with dots.
  static DateOrder FromPattern(std::string_view pattern);

  // The index (0 to 2) of a part in this order.
  int IndexOf(DatePart part) const;
};

// Why a text or the picker gives no date.
enum class DateProblem {
  None,
  NotADate,         // not three parts of digits (the written reader only)
  PartMissing,      // a part is empty
  ShortYear,        // a year of one or two digits, of no known century
  YearOutOfRange,   // before 100 (or 0000 to 0099)
  MonthOutOfRange,  // 0 or 13 and more
  DayOutOfRange,    // 0 or 32 and more
  DayNotInMonth,    // 31 April, 29 February of a common year
};

// The date, or the problem and a sentence in Russian (Windows-1251) that
// says what is wrong, for the user.
struct DateReading {
  std::optional<Date> date;
  DateProblem problem = DateProblem::None;
  std::string reason;
  int year = 0;  // the year as written, where it was one (for messages of the caller's own)
};

// Which written forms a reader takes besides the regional order with the
// order's own separators.
struct WrittenDateForms {
  bool anySeparators = true;    // any punctuation or blank between the parts
  bool digitsAlone = true;      // eight digits in the regional order ("15031985")
  bool threeDigitYears = true;  // a year of three digits ("985"), as the picker takes it
};

// Reads a whole written date: the three parts in the regional order (day
// and month of one or two digits, the year of up to four), or YYYY-MM-DD
// whatever the order; blanks, tabs and line breaks around it are ignored.
DateReading ReadWrittenDate(std::string_view text, const DateOrder& order, WrittenDateForms forms = {});

// The same, for callers that need only the date.
std::optional<Date> ParseWrittenDate(std::string_view text, const DateOrder& order, WrittenDateForms forms = {});

// True for a byte that separates the parts of a typed or written date: any
// ASCII punctuation, a blank or tab, and the punctuation of Windows-1251's
// upper half (no-break space, dashes, quotes).
bool IsDateSeparator(unsigned char byte);

// Typing into the birth-date picker, one event at a time. The state is the
// three parts in the regional order, the digits each one shows, and the part
// selected; the first digit into a selected part replaces what it showed,
// the next ones add to it. The text shown, the selected part and the date
// (or why there is none) are read from it after every event.
class DateTyping {
 public:
  explicit DateTyping(DateOrder order = {}, Date date = Date{std::chrono::year{2005} / 7 / 21});

  // Events. A digit or separator is one byte; Paste returns false, and
  // changes nothing, when the text gives no whole date (the caller beeps).
  void Digit(char digit);
  void Separator();
  void Backspace();
  void Delete();
  void Up() { Step(+1); }
  void Down() { Step(-1); }
  void Left();
  void Right();
  void Home();
  void End();
  void EnterByTab();      // the focus comes in by Tab or Shift+Tab: the first part
  void Click(int index);  // a click into the part of that index
  bool Paste(std::string_view text);
  void Leave();             // the focus goes; Result and Save as leave too
  void SetDate(Date date);  // the calendar, start-up, Clear: typing forgotten
  void Key(char ch);        // a typed character: a digit, a separator, or nothing

  // Outputs.
  std::string Text() const;  // the three parts with the separators between them
  int Selected() const { return selected_; }
  // True while the selected part is shown selected, its next digit
  // replacing it; false while it is being typed (the caret after it).
  bool PartSelected() const { return replace_; }
  // The characters of Text() that the part of that index takes, [first, last).
  std::pair<int, int> PartSpan(int index) const;
  // The part whose characters hold or touch a caret at that position in
  // Text() (a separator belongs to the part before it).
  int PartAt(int position) const;
  // The date that the text gives, with a part being typed taken as it
  // stands; or the problem and why.
  DateReading Reading() const;
  const DateOrder& Order() const { return order_; }

 private:
  bool Full(int index) const;
  void MoveTo(int index);
  void Complete(int index);
  void Step(int by);

  DateOrder order_;
  std::array<std::string, 3> digits_;  // shown
  std::array<std::string, 3> typed_;   // as typed, before a part done with is shown as the format writes it
  int selected_ = 0;
  bool replace_ = true;   // the next digit replaces the selected part
  bool movedOn_ = false;  // the last digit filled a part; a separator now is swallowed
  int backTo_ = -1;       // the part that typing has just moved on from, where Backspace goes back
  Date base_;             // the last date set whole, where a step of an empty part starts
};

}  // namespace zirvelon
