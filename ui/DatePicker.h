// The birth-date picker: Qt's date editor for its frame, its arrows, its
// calendar and its range (100 to 9999), with its text and date taken from
// the engine's model of typing a date (engine/DateTyping.h) alone. Every key,
// click, paste and step goes to the model, and the picker shows what the
// model gives: the text, the part selected, and the date. A text that gives
// no date stays as typed; date() then keeps the last date the text gave,
// and TypedDate() says that there is none.
#pragma once

#include <QDateEdit>
#include <optional>

#include "engine/DateTyping.h"

namespace zirvelon::ui {

class Balloon;

class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

  // Shows dates in the given short date format, with a year of fewer digits
  // widened to four: a birth date of the years 100 to 9999 needs all four
  // ("M/d/yy" becomes "M/d/yyyy"). Typing is forgotten.
  void SetShortDateFormat(const QString& format);

  // A whole date (start-up, Clear, the calendar): typing is forgotten.
  void SetDate(QDate date);

  // Takes a last part still being typed, as leaving the picker does.
  void FinishTyping();

  // The date that the text gives, or none.
  std::optional<QDate> TypedDate() const;
  // Why the text gives no date, in Russian; empty when it gives one.
  QString Reason() const;
  // Says Reason() in a balloon at the picker, until the text is a date again.
  void ShowReason();
  bool ReasonShown() const;

  const DateTyping& Typing() const { return typing_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  QString textFromDateTime(const QDateTime& dateTime) const override;
  QDateTime dateTimeFromText(const QString& text) const override;

 private:
  void PasteDate();
  void TakeDateChange(QDate date);
  // Shows the model's text, selection and date.
  void Show();

  DateTyping typing_;
  Balloon* balloon_;
  bool showing_ = false;  // Show() is setting the date
};

}  // namespace zirvelon::ui
