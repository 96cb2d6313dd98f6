// Typing sequences for the birth-date picker, written as text so that one
// case drives the model, the window and the page alike: a character types
// itself; {Tab} enters by Tab, {BS} {Del} {Up} {Down} {Left} {Right} {Home}
// {End} are those keys, {Day} {Month} {Year} a click into that part,
// {Leave} leaves the picker, {Clear} sets today's date, and {Paste:text}
// pastes text ("\n" in it a line break).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTyping.h"

namespace zirvelon::testing {

struct TypingStep {
  enum Kind { Character, Tab, Backspace, Delete, Up, Down, Left, Right, Home, End, Click, Leave, Clear, Paste };
  Kind kind = Character;
  std::string text;  // the character, or the pasted text
  DatePart part = DatePart::Day;
};

inline std::vector<TypingStep> TypingSteps(std::string_view sequence) {
  std::vector<TypingStep> steps;
  for (std::size_t pos = 0; pos < sequence.size();) {
    if (sequence[pos] != '{') {
      steps.push_back({TypingStep::Character, std::string(1, sequence[pos++])});
      continue;
    }
    const std::size_t end = sequence.find('}', pos);
    const std::string_view name = sequence.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    if (name.starts_with("Paste:")) {
      std::string text(name.substr(6));
      for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
      steps.push_back({TypingStep::Paste, text});
      continue;
    }
    static const std::pair<std::string_view, TypingStep> kNamed[] = {
        {"Tab", {TypingStep::Tab, {}}},
        {"BS", {TypingStep::Backspace, {}}},
        {"Del", {TypingStep::Delete, {}}},
        {"Up", {TypingStep::Up, {}}},
        {"Down", {TypingStep::Down, {}}},
        {"Left", {TypingStep::Left, {}}},
        {"Right", {TypingStep::Right, {}}},
        {"Home", {TypingStep::Home, {}}},
        {"End", {TypingStep::End, {}}},
        {"Leave", {TypingStep::Leave, {}}},
        {"Clear", {TypingStep::Clear, {}}},
        {"Day", {TypingStep::Click, {}, DatePart::Day}},
        {"Month", {TypingStep::Click, {}, DatePart::Month}},
        {"Year", {TypingStep::Click, {}, DatePart::Year}},
    };
    for (const auto& [key, step] : kNamed) {
      if (key == name) steps.push_back(step);
    }
  }
  return steps;
}

// Drives the model through a sequence; Result then leaves the picker.
inline void TypeInto(DateTyping& typing, std::string_view sequence, Date today) {
  for (const TypingStep& step : TypingSteps(sequence)) {
    switch (step.kind) {
      case TypingStep::Character: typing.Key(step.text[0]); break;
      case TypingStep::Tab: typing.EnterByTab(); break;
      case TypingStep::Backspace: typing.Backspace(); break;
      case TypingStep::Delete: typing.Delete(); break;
      case TypingStep::Up: typing.Up(); break;
      case TypingStep::Down: typing.Down(); break;
      case TypingStep::Left: typing.Left(); break;
      case TypingStep::Right: typing.Right(); break;
      case TypingStep::Home: typing.Home(); break;
      case TypingStep::End: typing.End(); break;
      case TypingStep::Click: typing.Click(typing.Order().IndexOf(step.part)); break;
      case TypingStep::Leave: typing.Leave(); break;
      case TypingStep::Clear: typing.SetDate(today); break;
      case TypingStep::Paste: typing.Paste(step.text); break;
    }
  }
}

// "1985-03-15", or "none" for no date.
inline std::string IsoText(const std::optional<Date>& date) {
  if (!date) return "none";
  return FormatDate("yyyy-mm-dd", *date);
}

// A generated way of typing a date, and the date that Result must read
// ("none" where the day does not exist).
struct TypingCase {
  std::string sequence;
  std::string expected;
};

// Random dates, typed in random ways, from a fixed seed. The numbers come
// from mt19937 alone (its sequence is fixed by the standard; the
// distributions of <random> are not), so every platform gets the same cases.
class TypingGenerator {
 public:
  TypingGenerator(DateOrder order, Date today, std::uint32_t seed)
      : order_(std::move(order)), today_(today), random_(seed) {}

  TypingCase Next() {
    const int y = Year();
    int m = Pick(1, 12);
    int d = Day(y, m);
    const bool impossible = Pick(0, 19) == 0;
    if (impossible) d = ImpossibleDay(y, &m);
    const Date date{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
                    std::chrono::day{static_cast<unsigned>(d)}};
    TypingCase c;
    c.expected = impossible ? "none" : IsoText(date);
    if (Pick(0, 5) == 0) {
      // Something else typed and cleared first.
      c.sequence += Other() + "{Clear}";
    }
    if (!impossible && Pick(0, 6) == 0) {
      // Typed something else, then pasted.
      c.sequence += Other();
      c.sequence += "{Paste:" + Written(d, m, y) + "}";
    } else {
      c.sequence += Typed(d, m, y);
    }
    if (Pick(0, 2) == 0) c.sequence += "{Leave}";
    return c;
  }

 private:
  std::string Other() {
    const int d = Pick(1, 28), m = Pick(1, 12), y = Pick(1000, 2999);
    return Typed(d, m, y);
  }
  int Pick(int first, int last) {
    return first + static_cast<int>(random_() % static_cast<std::uint32_t>(last - first + 1));
  }
  int TodayPart(DatePart part) const {
    if (part == DatePart::Day) return static_cast<int>(static_cast<unsigned>(today_.day()));
    if (part == DatePart::Month) return static_cast<int>(static_cast<unsigned>(today_.month()));
    return static_cast<int>(today_.year());
  }
  int Year() {
    switch (Pick(0, 5)) {
      case 0: return TodayPart(DatePart::Year);
      case 1: return 4 * Pick(25, 2499);  // leap years mostly
      case 2: return Pick(100, 999);
      default: return Pick(1900, 2030);
    }
  }
  static int DaysIn(int y, int m) {
    return static_cast<int>(static_cast<unsigned>(
        (std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} / std::chrono::last).day()));
  }
  int Day(int y, int m) {
    switch (Pick(0, 5)) {
      case 0: return 1;
      case 1: return DaysIn(y, m);
      case 2: return std::min(TodayPart(DatePart::Day), DaysIn(y, m));
      case 3: return std::min(TodayPart(DatePart::Month), DaysIn(y, m));
      default: return Pick(1, DaysIn(y, m));
    }
  }
  // A day that the month lacks, with a month that lacks one.
  int ImpossibleDay(int y, int* m) {
    static constexpr int kShort[] = {2, 4, 6, 9, 11};
    *m = kShort[Pick(0, 4)];
    return Pick(DaysIn(y, *m) + 1, *m == 2 ? 30 : 31);
  }
  char SeparatorChar() {
    static constexpr char kSeparators[] = {'.', '/', '-', ' ', ',', '.', '.'};
    return kSeparators[Pick(0, 6)];
  }
  int Value(DatePart part, int d, int m, int y) const {
    return part == DatePart::Day ? d : part == DatePart::Month ? m : y;
  }
  // A part written with or without leading zeros; full says whether the
  // part moves on by itself after it.
  std::string PartDigits(DatePart part, int value, bool zeros, bool* full) const {
    std::string text = std::to_string(value);
    const std::size_t width = part == DatePart::Year ? 4 : 2;
    if (zeros && text.size() < width) text.insert(0, width - text.size(), '0');
    const char first = text[0];
    *full = text.size() == width || (part == DatePart::Day && text.size() == 1 && first >= '4') ||
            (part == DatePart::Month && text.size() == 1 && first >= '2');
    return text;
  }
  // A wrong digit taken back: typed where the part's own digits begin.
  std::string WrongDigit() {
    if (Pick(0, 7) != 0) return "";
    return std::string(1, static_cast<char>('0' + Pick(0, 9))) + "{BS}";
  }

  std::string Typed(int d, int m, int y) {
    std::string out;
    const int way = Pick(0, 3);
    static constexpr const char* kClick[] = {"{Day}", "{Month}", "{Year}"};
    if (way == 3) {
      // A click into each part, in any order.
      int parts[] = {0, 1, 2};
      for (int i = 2; i > 0; --i) std::swap(parts[i], parts[Pick(0, i)]);
      for (int index : parts) {
        const DatePart part = order_.parts[index];
        bool full = false;
        out += kClick[static_cast<int>(part)];
        out += WrongDigit();
        const bool zeros = Pick(0, 1) == 0;
        out += PartDigits(part, Value(part, d, m, y), zeros, &full);
      }
      return out;
    }
    // Entered by Tab, or by a click into the first part, and typed on.
    out += way == 1 ? kClick[static_cast<int>(order_.parts[0])] : "{Tab}";
    const bool digitsOnly = Pick(0, 4) == 0;
    const bool blanks = Pick(0, 4) == 0;
    for (int i = 0; i < 3; ++i) {
      const DatePart part = order_.parts[i];
      bool full = false;
      out += WrongDigit();
      const bool zeros = digitsOnly || Pick(0, 1) == 0;
      out += PartDigits(part, Value(part, d, m, y), zeros, &full);
      if (i < 2 && !digitsOnly && (!full || Pick(0, 1) == 0)) out += blanks ? ' ' : SeparatorChar();
    }
    return out;
  }

  // The date written whole, as a paste takes it.
  std::string Written(int d, int m, int y) {
    if (Pick(0, 2) == 0) {
      const Date date{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
                      std::chrono::day{static_cast<unsigned>(d)}};
      std::string out = Pick(0, 1) ? " " : "";
      out += FormatDate("yyyy-mm-dd", date);
      if (Pick(0, 1)) out += "\\n";
      return out;
    }
    std::string out;
    const char separator = SeparatorChar();
    for (int i = 0; i < 3; ++i) {
      bool full = false;
      const bool zeros = order_.parts[i] == DatePart::Year || Pick(0, 1) == 0;
      out += PartDigits(order_.parts[i], Value(order_.parts[i], d, m, y), zeros, &full);
      if (i < 2) out += separator;
    }
    return out;
  }

  DateOrder order_;
  Date today_;
  std::mt19937 random_;
};

}  // namespace zirvelon::testing
