#include "ui/DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "qt/RegionalSettings.h"
#include "qt/Win1251.h"
#include "ui/Balloon.h"

namespace zirvelon::ui {
namespace {

using qt::FromCp1251;
using qt::ToCp1251;

// A key held with Ctrl, Alt or Meta is a command, not a typed character.
bool HeldWithCommand(const QKeyEvent* event) {
  return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent), balloon_(new Balloon(this)) {
  lineEdit()->installEventFilter(this);
  // The editor reads its text back and moves its caret between the parts
  // of its own format; here the model does both.
  disconnect(lineEdit(), SIGNAL(textChanged(QString)), this, SLOT(_q_editorTextChanged(QString)));
  disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this, SLOT(_q_editorCursorPositionChanged(int, int)));
  // What the line edit itself would change (the context menu's Cut, Delete
  // and Undo, a drop) goes back to the model's text.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Show(); });
  connect(this, &QDateEdit::dateChanged, this, &DatePicker::TakeDateChange);
}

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
  typing_ = DateTyping(DateOrder::FromPattern(ToCp1251(widened)), qt::ToDate(date()));
  setDisplayFormat(widened);
  if (QCalendarWidget* calendar = calendarWidget()) {
    // A day picked in the calendar is a whole date, also the one the
    // picker held before a text that gave none.
    connect(calendar, &QCalendarWidget::clicked, this, &DatePicker::SetDate, Qt::UniqueConnection);
    connect(calendar, &QCalendarWidget::activated, this, &DatePicker::SetDate, Qt::UniqueConnection);
  }
  Show();
}

void DatePicker::SetDate(QDate date) {
  typing_.SetDate(qt::ToDate(date));
  Show();
}

void DatePicker::FinishTyping() {
  typing_.Leave();
  Show();
}

std::optional<QDate> DatePicker::TypedDate() const {
  const DateReading reading = typing_.Reading();
  if (!reading.date) return std::nullopt;
  return qt::ToQDate(*reading.date);
}

QString DatePicker::Reason() const { return FromCp1251(typing_.Reading().reason); }

void DatePicker::ShowReason() {
  const QString reason = Reason();
  if (!reason.isEmpty()) balloon_->ShowText(reason);
}

bool DatePicker::ReasonShown() const { return balloon_->isVisible(); }

void DatePicker::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteDate();
    return;
  }
  const bool command = HeldWithCommand(event);
  switch (event->key()) {
    case Qt::Key_Backspace: typing_.Backspace(); break;
    case Qt::Key_Delete: typing_.Delete(); break;
    case Qt::Key_Left: typing_.Left(); break;
    case Qt::Key_Right: typing_.Right(); break;
    case Qt::Key_Home: typing_.Home(); break;
    case Qt::Key_End: typing_.End(); break;
    case Qt::Key_Up: typing_.Up(); break;
    case Qt::Key_Down:
      if (event->modifiers() & Qt::AltModifier) {
        QDateEdit::keyPressEvent(event);  // opens the calendar
        return;
      }
      typing_.Down();
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: break;
    default: {
      const QString text = event->text();
      if (command || text.size() != 1 || !text.front().isPrint()) {
        // Commands (Ctrl+C, Ctrl+A, F4 for the calendar, Enter) as the
        // editor has them; none of them changes the text.
        QDateEdit::keyPressEvent(event);
        return;
      }
      const std::string typed = ToCp1251(text);
      typing_.Key(typed.front());
    }
  }
  event->accept();
  Show();
}

void DatePicker::inputMethodEvent(QInputMethodEvent* event) {
  for (char ch : ToCp1251(event->commitString())) typing_.Key(ch);
  event->accept();
  Show();
}

void DatePicker::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  // A click chooses its part when the button comes up; every other way in
  // (Tab, Shift+Tab, the label's access) starts at the first part.
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
      event->reason() != Qt::PopupFocusReason) {
    typing_.EnterByTab();
  }
  Show();
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) typing_.Leave();
  QDateEdit::focusOutEvent(event);
  Show();
}

void DatePicker::PasteDate() {
  if (!typing_.Paste(ToCp1251(QApplication::clipboard()->text()))) QApplication::beep();
  Show();
}

// A click puts the part under the pointer in the model's hands. The context
// menu, which the editor makes as a child of its line edit and polishes just
// before it opens, pastes as Ctrl+V does.
bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      typing_.Click(typing_.PartAt(lineEdit()->cursorPositionAt(mouse->position().toPoint())));
      Show();
    }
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
  for (int i = 0; i < std::abs(steps); ++i) {
    if (steps > 0) {
      typing_.Up();
    } else {
      typing_.Down();
    }
  }
  Show();
}

DatePicker::StepEnabled DatePicker::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

// Every text is the model's: the editor never refuses or mends one.
QValidator::State DatePicker::validate(QString&, int&) const { return QValidator::Acceptable; }

void DatePicker::fixup(QString&) const {}

QString DatePicker::textFromDateTime(const QDateTime& dateTime) const {
  const std::optional<QDate> typed = TypedDate();
  if (typed ? *typed == dateTime.date() : dateTime.date() == date()) return FromCp1251(typing_.Text());
  DateTyping other = typing_;
  other.SetDate(qt::ToDate(dateTime.date()));
  return FromCp1251(other.Text());
}

QDateTime DatePicker::dateTimeFromText(const QString&) const {
  const std::optional<QDate> typed = TypedDate();
  return typed ? QDateTime(*typed, time()) : dateTime();
}

// A date set from outside the model: the calendar, or setDate.
void DatePicker::TakeDateChange(QDate date) {
  if (showing_ || TypedDate() == date) return;
  typing_.SetDate(qt::ToDate(date));
  Show();
}

void DatePicker::Show() {
  showing_ = true;
  const std::optional<QDate> typed = TypedDate();
  if (typed) setDate(*typed);
  QLineEdit* edit = lineEdit();
  const QString text = FromCp1251(typing_.Text());
  if (edit->text() != text) edit->setText(text);
  const auto [first, last] = typing_.PartSpan(typing_.Selected());
  if (typing_.PartSelected()) {
    edit->setSelection(first, last - first);
  } else {
    edit->setCursorPosition(last);
  }
  showing_ = false;
  if (typed) balloon_->Hide();
}

}  // namespace zirvelon::ui
