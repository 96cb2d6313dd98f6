#include "ui/DatePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

namespace zirvelon::ui {
namespace {

// The digits that a part holds at most.
int PartDigits(QDateTimeEdit::Section section) { return section == QDateTimeEdit::YearSection ? 4 : 2; }

// The character that a key types, unless it is held with Ctrl, Alt or Meta
// (a command) or types more or less than one character.
QChar TypedCharacter(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    return {};
  }
  return text.front();
}

bool IsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }
bool IsSeparator(QChar ch) { return ch.isPunct() || ch.isSymbol() || ch.isSpace(); }

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

void DatePicker::SetShortDateFormat(const QString& format) {
  QString widened;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar ch = format[i];
    if (ch == u'\'') quoted = !quoted;
    qsizetype end = i + 1;
    if (!quoted && ch == u'y') {
      while (end < format.size() && format[end] == u'y') ++end;
      widened += QString(std::max<qsizetype>(4, end - i), u'y');
    } else {
      widened += ch;
    }
    i = end;
  }
  setDisplayFormat(widened);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteDate();
    return;
  }
  const QChar typed = TypedCharacter(event);
  if (IsDigit(typed)) {
    TypeDigit(event);
    return;
  }
  if (IsSeparator(typed) && EndPart()) return;
  StartOver();
  QDateEdit::keyPressEvent(event);
}

void DatePicker::TypeDigit(QKeyEvent* event) {
  const Section section = currentSection();
  if (section != typedSection_) typedDigits_.clear();
  // The first digit replaces the whole part, wherever the caret stands in it.
  if (typedDigits_.isEmpty()) setSelectedSection(section);
  const QString before = text();
  QDateEdit::keyPressEvent(event);
  if (text() == before && currentSection() == section) return;  // a digit the part cannot take
  typedDigits_ += event->text();
  if (section == DaySection) typedDay_ = typedDigits_.toInt();
  typedSection_ = currentSection();
  movedOn_ = typedSection_ != section;
  if (movedOn_) {
    typedDigits_.clear();
    KeepTypedDay();
    ShowAsFormatted();
  }
}

// A separator: swallowed right after a part that moved on by itself; after
// digits typed into a part, it completes the part and moves on. Otherwise
// (nothing typed yet) the editor handles the key as ever.
bool DatePicker::EndPart() {
  if (movedOn_) {
    movedOn_ = false;
    return true;
  }
  if (typedDigits_.isEmpty()) return false;
  const Section section = typedSection_;
  CompletePart();
  // The last part has nowhere to move on to.
  if (currentSection() == section && currentSectionIndex() + 1 < sectionCount()) {
    setSelectedSection(sectionAt(currentSectionIndex() + 1));
  }
  KeepTypedDay();
  ShowAsFormatted();
  return true;
}

// The part being typed is typed again filled up with leading zeros ("5" as
// "05"), which the editor takes as a whole part and moves on from.
void DatePicker::CompletePart() {
  const Section section = typedSection_;
  const QString digits = typedDigits_.rightJustified(PartDigits(section), u'0');
  StartOver();
  setSelectedSection(section);
  for (QChar digit : digits) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
    QDateEdit::keyPressEvent(&key);
  }
}

// Once a part is done and the text gives a date, the text is shown as the
// format writes it ("03" as "3" where the month has no leading zero), with
// the part now being typed still selected.
void DatePicker::ShowAsFormatted() {
  QString shown = text();
  int caret = 0;
  if (validate(shown, caret) != QValidator::Acceptable) return;
  const int index = currentSectionIndex();
  setDate(date());
  setSelectedSection(sectionAt(index));
}

// The editor cuts a day that the month lacks as soon as the month is typed
// (29 in February 2005 becomes 28); once the year is typed too, the day
// typed comes back where the date has it.
void DatePicker::KeepTypedDay() {
  const QDate shown = date();
  if (typedDay_ == 0 || shown.day() == typedDay_) return;
  const QDate typed(shown.year(), shown.month(), typedDay_);
  if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) return;
  const int index = currentSectionIndex();
  setDate(typed);
  setSelectedSection(sectionAt(index));
}

void DatePicker::FinishTyping() {
  if (!typedDigits_.isEmpty()) CompletePart();
  StartOver();
  interpretText();
  KeepTypedDay();
}

std::optional<QDate> DatePicker::DateInText(const QString& text) const {
  // The runs of digits, with nothing but separators between them.
  QStringList runs(1);
  for (QChar ch : text.trimmed()) {
    if (IsDigit(ch)) {
      runs.back() += ch;
    } else if (!IsSeparator(ch)) {
      return std::nullopt;
    } else if (!runs.back().isEmpty()) {
      runs.append(QString());
    }
  }
  if (runs.back().isEmpty()) runs.removeLast();
  if (sectionCount() != 3) return std::nullopt;
  // Digits alone: each part in its full width, in the picker's order.
  if (runs.size() == 1 && runs.front().size() == 8) {
    const QString digits = runs.takeFirst();
    for (int i = 0, at = 0; i < 3; at += PartDigits(sectionAt(i)), ++i) {
      runs.append(digits.mid(at, PartDigits(sectionAt(i))));
    }
  }
  if (runs.size() != 3) return std::nullopt;
  int day = 0, month = 0, year = 0;
  for (int i = 0; i < 3; ++i) {
    if (runs[i].size() > PartDigits(sectionAt(i))) return std::nullopt;
    switch (sectionAt(i)) {
      case DaySection: day = runs[i].toInt(); break;
      case MonthSection: month = runs[i].toInt(); break;
      case YearSection: year = runs[i].toInt(); break;
      default: return std::nullopt;
    }
  }
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

void DatePicker::PasteDate() {
  StartOver();
  const std::optional<QDate> date = DateInText(QApplication::clipboard()->text());
  if (date && *date >= minimumDate() && *date <= maximumDate()) {
    setDate(*date);
  } else {
    QApplication::beep();
  }
}

void DatePicker::focusInEvent(QFocusEvent* event) {
  StartOver();
  typedDay_ = 0;
  QDateEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  if (!typedDigits_.isEmpty()) CompletePart();
  QDateEdit::focusOutEvent(event);
  KeepTypedDay();
}

// A click puts the caret into a part: typing there starts afresh. The
// context menu, which the editor makes as a child of its line edit and
// polishes just before it opens, pastes as Ctrl+V does.
bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
    StartOver();
    typedDay_ = 0;
  }
  if (watched == lineEdit() && event->type() == QEvent::ChildPolished) {
    if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
      // Qt names the command by its text, which ends in a tab and the
      // paste keys, whatever the language.
      const QString pasteKeys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
      for (QAction* action : menu->actions()) {
        if (!action->text().endsWith(pasteKeys)) continue;
        action->disconnect();
        connect(action, &QAction::triggered, this, &DatePicker::PasteDate);
      }
    }
  }
  return QDateEdit::eventFilter(watched, event);
}

void DatePicker::stepBy(int steps) {
  StartOver();
  typedDay_ = 0;
  QDateEdit::stepBy(steps);
}

void DatePicker::StartOver() {
  typedSection_ = NoSection;
  typedDigits_.clear();
  movedOn_ = false;
}

}  // namespace zirvelon::ui
