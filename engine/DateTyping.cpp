/*
 * Reads written dates and runs a date field of three parts into which digits are typed one at a
 * time. A DateOrder taken from a format pattern gives the order, widths and separators of the
 * parts, and both ways of input end in CheckParts, so a pasted and a typed date are judged alike.
 * While typing, digits_ holds what is shown and typed_ the bare digits behind it, which Backspace
 * takes back. selected_ is the current part, replace_ says that the next digit starts it anew,
 * movedOn_ that typing has just filled a part, and backTo_ the part that Backspace returns to, or
 * -1.
 */
#include "engine/DateTyping.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/Cp1251.h"

namespace zirvelon {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The digits a part holds at most.
int MaxDigits(DatePart part) { return part == DatePart::Year ? 4 : 2; }

// Expects digits only; an empty part gives 0, which Step relies on to see that no month or year is
// given.
int Value(std::string_view digits) {
  int value = 0;
  for (char ch : digits) value = value * 10 + (ch - '0');
  return value;
}

std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

int PartOf(Date date, DatePart part) {
  switch (part) {
    case DatePart::Day: return static_cast<int>(static_cast<unsigned>(date.day()));
    case DatePart::Month: return static_cast<int>(static_cast<unsigned>(date.month()));
    case DatePart::Year: break;
  }
  return static_cast<int>(date.year());
}

// m must be 1 to 12. Leap years come from the calendar: February has 29 days in 2000 and 28 in
// 1900.
int DaysIn(int y, int m) {
  return static_cast<int>(static_cast<unsigned>((year{y} / month{static_cast<unsigned>(m)} / std::chrono::last).day()));
}

// The month names as Russian says "in January", for the reason of a day the
// month lacks.
constexpr std::array<const char*, 12> kInMonth = {"январе", "феврале", "марте",    "апреле",  "мае",    "июне",
                                                  "июле",   "августе", "сентябре", "октябре", "ноябре", "декабре"};

// The reasons are written in UTF-8 in the source and turned into Windows-1251 here, so callers
// pass plain literals.
DateReading Problem(DateProblem problem, const std::string& utf8, int writtenYear = 0) {
  return {std::nullopt, problem, Utf8ToCp1251(utf8), writtenYear};
}

// The date that three parts of digits give, each of them already known to
// hold no more digits than its part takes.
DateReading CheckParts(std::string_view d, std::string_view m, std::string_view y) {
  // The first failing check gives the reason, so their order decides what the user reads. The
  // month and year must have passed before DaysIn and kInMonth use them.
  if (d.empty()) return Problem(DateProblem::PartMissing, "Не указан день.");
  if (m.empty()) return Problem(DateProblem::PartMissing, "Не указан месяц.");
  if (y.empty()) return Problem(DateProblem::PartMissing, "Не указан год.");
  const int dv = Value(d), mv = Value(m), yv = Value(y);
  // Decided by the digits written, not by the value: "85" is a short year, while "099" goes on to
  // the range check.
  if (y.size() <= 2) {
    return Problem(DateProblem::ShortYear, "Год нужен полностью, четырьмя цифрами: по двум не понять, какой век.", yv);
  }
  if (yv < kFirstBirthYear || yv > kLastBirthYear) {
    return Problem(DateProblem::YearOutOfRange, "Год должен быть от 100 до 9999.", yv);
  }
  if (mv < 1 || mv > 12) {
    return Problem(DateProblem::MonthOutOfRange, "Месяца " + std::to_string(mv) + " нет: месяц — от 1 до 12.", yv);
  }
  if (dv < 1 || dv > 31) {
    return Problem(DateProblem::DayOutOfRange, "Дня " + std::to_string(dv) + " нет: число — от 1 до 31.", yv);
  }
  const int days = DaysIn(yv, mv);
  // For 31.02.1985 days is 28, and the reason names the month, the year, both numbers and so the
  // mistake.
  if (dv > days) {
    return Problem(DateProblem::DayNotInMonth,
                   std::string("В ") + kInMonth[mv - 1] + " " + std::to_string(yv) + " года " + std::to_string(days) +
                       (days == 31 ? " день" : " дней") + ", " + std::to_string(dv) + "-го числа нет.",
                   yv);
  }
  return {year{yv} / month{static_cast<unsigned>(mv)} / day{static_cast<unsigned>(dv)}, DateProblem::None, {}, yv};
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\xA0'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Picks the day, month and year letters out of a pattern and keeps the text between them.
// "d/M/yyyy" gives widths 1, 1 and 4 and two "/" separators. A pattern without exactly these three
// parts yields the default order.
DateOrder DateOrder::FromPattern(std::string_view pattern) {
  DateOrder order;
  std::vector<DatePart> parts;
  std::vector<int> widths;
  std::array<std::string, 4> between;  // before, between the parts, after
  bool quoted = false;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char ch = pattern[pos];
    if (ch == '\'') {
      // Quotes only switch literal text on and off and are not kept themselves; inside them "d" or
      // "y" is plain text, taken one character at a time.
      quoted = !quoted;
      ++pos;
      continue;
    }
    std::size_t run = 1;
    while (!quoted && pos + run < pattern.size() && pattern[pos + run] == ch) ++run;
    const bool letter = !quoted && (ch == 'd' || ch == 'M' || ch == 'm' || ch == 'y');
    if (letter && parts.size() < 3) {
      parts.push_back(ch == 'd' ? DatePart::Day : ch == 'y' ? DatePart::Year : DatePart::Month);
      // The year is shown in four digits even for "yy", and a day or month in two at most, so
      // "ddd" counts as "dd".
      widths.push_back(ch == 'y' ? 4 : std::min<int>(static_cast<int>(run), 2));
    } else {
      // Indexed by the parts found so far: 0 is text before the first and 3 text after the last,
      // both dropped later. A fourth date letter lands in 3 as well.
      between[parts.size()].append(pattern.substr(pos, run));
    }
    pos += run;
  }
  // With one day and one month among three parts, the third must be the year.
  const bool whole = parts.size() == 3 && std::count(parts.begin(), parts.end(), DatePart::Day) == 1 &&
                     std::count(parts.begin(), parts.end(), DatePart::Month) == 1;
  if (!whole) return order;
  for (int i = 0; i < 3; ++i) {
    order.parts[i] = parts[i];
    order.widths[i] = widths[i];
  }
  for (int i = 0; i < 2; ++i) order.separators[i] = between[i + 1].empty() ? "." : between[i + 1];
  return order;
}

// Relies on each part standing once in the order; a missing one would give 3, outside the arrays
// indexed with it.
int DateOrder::IndexOf(DatePart part) const {
  return static_cast<int>(std::find(parts.begin(), parts.end(), part) - parts.begin());
}

bool IsDateSeparator(unsigned char byte) {
  if (byte < 0x80) {
    // Printable ASCII signs count, while digits, letters and control characters other than the tab
    // do not.
    return byte == ' ' || byte == '\t' ||
           (byte > ' ' && byte < 0x7F && !IsDigit(static_cast<char>(byte)) && !IsCharAlpha(byte));
  }
  // No-break space, the quotes, dashes, bullet, middle dot and the signs of
  // Windows-1251's upper half; its letters are not separators.
  switch (byte) {
    case 0x82:
    case 0x84:
    case 0x85:
    case 0x8B:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97:
    case 0x9B:
    case 0xA0:
    case 0xA6:
    case 0xA7:
    case 0xAB:
    case 0xB0:
    case 0xB1:
    case 0xB6:
    case 0xB7:
    case 0xBB: return true;
    default: return false;
  }
}

DateReading ReadWrittenDate(std::string_view text, const DateOrder& order, WrittenDateForms forms) {
  const std::string_view written = Trimmed(text);
  const auto notADate = [] { return Problem(DateProblem::NotADate, "Это не дата."); };
  // YYYY-MM-DD, the form that the listing writes, in any regional order.
  if (written.size() == 10 && written[4] == '-' && written[7] == '-' &&
      std::all_of(written.begin(), written.end(), [](char ch) { return ch == '-' || IsDigit(ch); })) {
    // Tried before the regional order, so 1985-03-07 is the 7th of March even where the day or the
    // month comes first.
    return CheckParts(written.substr(8, 2), written.substr(5, 2), written.substr(0, 4));
  }
  // The runs of digits and what stands between them; a text with more of
  // either than a date has is none.
  std::array<std::string_view, 3> runs, separators;
  std::size_t runCount = 0, separatorCount = 0;
  for (std::size_t pos = 0; pos < written.size();) {
    std::size_t end = pos;
    const bool digits = IsDigit(written[pos]);
    while (end < written.size() && IsDigit(written[end]) == digits) {
      // One letter or other foreign character ends the reading, so "7 March 1985" is no date here.
      if (!digits && !IsDateSeparator(static_cast<unsigned char>(written[end]))) return notADate();
      ++end;
    }
    if (digits ? runCount == runs.size() : separatorCount == 2) return notADate();
    (digits ? runs[runCount++] : separators[separatorCount++]) = written.substr(pos, end - pos);
    pos = end;
  }
  if (runCount == 1 && separatorCount == 0 && runs[0].size() == 8 && forms.digitsAlone) {
    const std::string_view all = runs[0];
    // Cuts eight digits by the order: 07031985 gives 07, 03 and 1985 with the day first, and
    // 19850307 does with the year first. at must grow before i does, as it needs the width of the
    // part just cut.
    for (std::size_t i = 0, at = 0; i < 3; at += MaxDigits(order.parts[i]), ++i) {
      runs[i] = all.substr(at, MaxDigits(order.parts[i]));
    }
  } else {
    // The counts are tested first, so front() is not reached for an empty text.
    if (runCount != 3 || separatorCount != 2 || !IsDigit(written.front())) return notADate();
    for (int i = 0; i < 2; ++i) {
      // Compared whole, so a separator of two characters such as ". " must be written with its
      // space.
      if (!forms.anySeparators && separators[i] != order.separators[i]) return notADate();
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Also keeps a date in another order out: 1985.03.07 has four digits where a day-first order
    // expects two.
    if (static_cast<int>(runs[i].size()) > MaxDigits(order.parts[i])) return notADate();
  }
  if (!forms.threeDigitYears && runs[order.IndexOf(DatePart::Year)].size() == 3) return notADate();
  return CheckParts(runs[order.IndexOf(DatePart::Day)], runs[order.IndexOf(DatePart::Month)],
                    runs[order.IndexOf(DatePart::Year)]);
}

std::optional<Date> ParseWrittenDate(std::string_view text, const DateOrder& order, WrittenDateForms forms) {
  return ReadWrittenDate(text, order, forms).date;
}

DateTyping::DateTyping(DateOrder order, Date date) : order_(std::move(order)), base_(date) { SetDate(date); }

// Tells whether another digit could still belong to the part. A day of "4" is full, as no day
// starts with 4 and goes on, while "3" may become 30 or 31; a month is full from "2", while "1"
// may become 10 to 12.
bool DateTyping::Full(int index) const {
  const std::string& digits = digits_[index];
  switch (order_.parts[index]) {
    case DatePart::Day: return digits.size() >= 2 || (digits.size() == 1 && digits[0] >= '4');
    case DatePart::Month: return digits.size() >= 2 || (digits.size() == 1 && digits[0] >= '2');
    case DatePart::Year: break;
  }
  return digits.size() >= 4;
}

// A part done with is shown as the format writes it ("5" as "05" where the
// day has two digits, "03" as "3" where it has one, the year 985 as "0985"),
// when it is a day, a month or a year at all; anything out of range, and a
// year of one or two digits, stays as typed.
void DateTyping::Complete(int index) {
  // Changes digits_ alone. typed_ keeps "5" behind a shown "05", so one Backspace empties the day.
  std::string& digits = digits_[index];
  const DatePart part = order_.parts[index];
  if (digits.empty()) return;
  const int value = Value(digits);
  if (part == DatePart::Year) {
    if (digits.size() == 3 && value >= kFirstBirthYear) digits = Padded(value, 4);
    return;
  }
  if (value >= 1 && value <= (part == DatePart::Day ? 31 : 12)) digits = Padded(value, order_.widths[index]);
}

// Every plain move passes here: the part being left is completed, and an index beyond either end
// stays at the last part on that side. A part already replaced or untouched is not completed
// again.
void DateTyping::MoveTo(int index) {
  if (!replace_) Complete(selected_);
  selected_ = std::clamp(index, 0, 2);
  replace_ = true;
  movedOn_ = false;
  backTo_ = -1;
}

// With day, month, year, "5" fills the day as "05" and selects the month; "1" waits there, and "2"
// makes 12 and selects the year.
void DateTyping::Digit(char digit) {
  if (!IsDigit(digit)) return;
  std::string& typed = typed_[selected_];
  if (replace_ || static_cast<int>(typed.size()) >= MaxDigits(order_.parts[selected_])) {
    typed.assign(1, digit);
  } else {
    typed += digit;
  }
  digits_[selected_] = typed;
  replace_ = false;
  movedOn_ = false;
  backTo_ = -1;
  if (Full(selected_)) {
    backTo_ = selected_;
    Complete(selected_);
    // After the last part the selection stays, and replace_ makes a further digit start that part
    // over.
    if (selected_ < 2) ++selected_;
    replace_ = true;
    movedOn_ = true;
  }
}

// Typing "5." must not skip the month: the "5" has already moved on, so the "." is swallowed,
// once.
void DateTyping::Separator() {
  if (movedOn_) {
    movedOn_ = false;
    return;
  }
  const int from = selected_;
  // Taken before MoveTo, which sets replace_ and clears backTo_; backTo_ is set again after it for
  // the same reason.
  const bool typing = !replace_ && !digits_[from].empty();
  MoveTo(selected_ + 1);
  if (typing) backTo_ = from;
}

// Takes back the last digit typed: into the part that typing has just moved
// on from, or within the part being typed; from an empty part, the last of
// the part before it.
void DateTyping::Backspace() {
  // Returns to the part that typing left: after "12" in the month has selected the year, one
  // Backspace shows "1" in the month again.
  if (replace_ && backTo_ >= 0) {
    selected_ = backTo_;
  } else if (replace_ && !digits_[selected_].empty()) {
    // A selected part with nothing typed into it yet is emptied, as a
    // selection in a text field is.
    Delete();
    return;
  } else if (digits_[selected_].empty() && selected_ > 0) {
    --selected_;
  }
  std::string& typed = typed_[selected_];
  if (!typed.empty()) typed.pop_back();
  // Shows the bare digits again, without the zeros that Complete added.
  digits_[selected_] = typed;
  replace_ = false;
  movedOn_ = false;
  // Cleared so that the next Backspace goes on within this part instead of jumping again.
  backTo_ = -1;
}

void DateTyping::Delete() {
  digits_[selected_].clear();
  typed_[selected_].clear();
  replace_ = false;
  movedOn_ = false;
  backTo_ = -1;
}

void DateTyping::Left() { MoveTo(selected_ - 1); }
void DateTyping::Right() { MoveTo(selected_ + 1); }
void DateTyping::Home() { MoveTo(0); }
void DateTyping::End() { MoveTo(2); }
void DateTyping::EnterByTab() { MoveTo(0); }
void DateTyping::Click(int index) { MoveTo(index); }
// Moves nowhere, but completes the part being typed when the field is left.
void DateTyping::Leave() { MoveTo(selected_); }

// Changes the selected part only, stopping at its limits instead of wrapping round. Stepping the
// month from January to February leaves a day of 31 standing, and Reading then reports it.
void DateTyping::Step(int by) {
  if (!replace_) Complete(selected_);
  const DatePart part = order_.parts[selected_];
  std::string& digits = digits_[selected_];
  // An empty part starts from the date last set, not from zero.
  int value = digits.empty() ? PartOf(base_, part) : Value(digits);
  int last = 12;
  if (part == DatePart::Year) {
    last = kLastBirthYear;
  } else if (part == DatePart::Day) {
    // Within the month shown, where the month and year give one.
    const int m = Value(digits_[order_.IndexOf(DatePart::Month)]);
    const int y = Value(digits_[order_.IndexOf(DatePart::Year)]);
    const bool known = m >= 1 && m <= 12 && y >= kFirstBirthYear && digits_[order_.IndexOf(DatePart::Year)].size() > 2;
    last = known ? DaysIn(y, m) : 31;
  }
  const int first = part == DatePart::Year ? kFirstBirthYear : 1;
  // Also brings a typed number back into range: a day of 45 stepped down by one becomes 31, or 28
  // in February 1985.
  value = std::clamp(value + by, first, last);
  digits = Padded(value, order_.widths[selected_]);
  // The stepped number counts as typed, so what Backspace may take back matches what is shown.
  typed_[selected_] = digits;
  replace_ = true;
  movedOn_ = false;
  backTo_ = -1;
}

bool DateTyping::Paste(std::string_view text) {
  const std::optional<Date> date = ParseWrittenDate(text, order_);
  // A text that is no date leaves the field as it was.
  if (!date) return false;
  SetDate(*date);
  return true;
}

void DateTyping::SetDate(Date date) {
  base_ = date;
  // Both copies start equal, padded to the widths of the format.
  for (int i = 0; i < 3; ++i) typed_[i] = digits_[i] = Padded(PartOf(date, order_.parts[i]), order_.widths[i]);
  selected_ = 0;
  replace_ = true;
  movedOn_ = false;
  backTo_ = -1;
}

void DateTyping::Key(char ch) {
  // Characters that are neither digits nor separators, letters among them, are ignored.
  if (IsDigit(ch)) {
    Digit(ch);
  } else if (IsDateSeparator(static_cast<unsigned char>(ch))) {
    Separator();
  }
}

std::string DateTyping::Text() const {
  return digits_[0] + order_.separators[0] + digits_[1] + order_.separators[1] + digits_[2];
}

// Offsets into Text(), the second one past the part: in "05.12.1985" the parts span 0-2, 3-5 and
// 6-10.
std::pair<int, int> DateTyping::PartSpan(int index) const {
  int first = 0;
  for (int i = 0; i < index; ++i) first += static_cast<int>(digits_[i].size() + order_.separators[i].size());
  return {first, first + static_cast<int>(digits_[index].size())};
}

int DateTyping::PartAt(int position) const {
  for (int i = 0; i < 2; ++i) {
    // A position inside the separator belongs to the part before it. In "05.12.1985" positions up
    // to 2 give part 0, 3 to 5 part 1 and the rest part 2.
    if (position <= PartSpan(i).second + static_cast<int>(order_.separators[i].size()) - 1) return i;
  }
  return 2;
}

// Judges the digits as they stand and changes nothing, so a half-typed date gives its reason at
// any moment.
DateReading DateTyping::Reading() const {
  return CheckParts(digits_[order_.IndexOf(DatePart::Day)], digits_[order_.IndexOf(DatePart::Month)],
                    digits_[order_.IndexOf(DatePart::Year)]);
}

}  // namespace zirvelon
