// The birth-date picker: a date editor whose day, month and year take a date
// as people type it, in the order of the regional short date format.
//
//   - The first digit typed into a part replaces it, however the picker was
//     entered: with Tab, which selects the first part, or by a click that
//     puts the caret anywhere inside a part.
//   - A part moves on by itself once no further digit could belong to it
//     ("15", "5" or "05" in the day, "3" in the month, four digits in the
//     year). A separator typed right after that does not move on again.
//   - A separator after fewer digits completes the part with them ("5." is
//     the 5th, "985-" the year 985) and moves on. Any punctuation or blank
//     counts as a separator, so "15/03/1985" and "15 03 1985" work where the
//     format writes dots.
//   - The day typed stays when the month or year typed after it lets it:
//     "29.02.1984" is the leap day, though the editor had cut the day to the
//     28th while the year was still one without it.
//   - Leaving the picker, or FinishTyping, takes a part still being typed
//     as a separator would ("1985-2-1" is the 1st).
//   - Ctrl+V (the platform's paste keys), and Paste in the context menu,
//     take a whole date from the clipboard, written with any separators or
//     as digits alone ("15.03.1985", "15031985"), in the picker's order; a
//     text that gives no date in the picker's range changes nothing.
// The arrows, the calendar and the range stay those of QDateEdit.
#pragma once

#include <QDateEdit>
#include <optional>

namespace zirvelon::ui {

class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

  // Shows dates in the given short date format, with a year of fewer digits
  // widened to four: a birth date of the years 100 to 9999 needs all four
  // ("M/d/yy" becomes "M/d/yyyy").
  void SetShortDateFormat(const QString& format);

  // Takes the part being typed with the digits typed so far, as a separator
  // would; the text then gives the date, or goes back to the last full one
  // when it gives none (interpretText).
  void FinishTyping();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void stepBy(int steps) override;

 private:
  void TypeDigit(QKeyEvent* event);
  bool EndPart();
  void CompletePart();
  void ShowAsFormatted();
  void KeepTypedDay();
  void PasteDate();
  // The date that a pasted text gives in the picker's order of day, month
  // and year; none for a text that gives no date.
  std::optional<QDate> DateInText(const QString& text) const;
  void StartOver();

  // The part being typed into and its digits so far; movedOn_ when the last
  // digit filled a part and the picker moved on to the next by itself.
  Section typedSection_ = NoSection;
  QString typedDigits_;
  bool movedOn_ = false;
  // The day as typed in this visit of the picker, 0 before one is typed.
  int typedDay_ = 0;
};

}  // namespace zirvelon::ui
