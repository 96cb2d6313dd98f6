#include "ui/Unit1.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QScreen>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

#include "engine/Cp1251.h"
#include "engine/Numerology.h"
#include "files/FileError.h"
#include "files/SafeFile.h"
#include "output/Report.h"
#include "output/ResultListing.h"
#include "qt/Clock.h"
#include "qt/DataFiles.h"
#include "qt/NativePath.h"
#include "qt/ReportInputs.h"
#include "qt/Win1251.h"
#include "texts/NumberTexts.h"
#include "ui/AboutUnit2.h"
#include "ui/Balloon.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileAdvice.h"
#include "ui/ReportFile.h"
#include "ui/Resources.h"
#include "ui/WindowFont.h"

namespace zirvelon::ui {
namespace {

using qt::AsCp1251;
using qt::FromCp1251;
using qt::ToCp1251;
using qt::ToDate;

constexpr QSize kClientSize(561, 379);

// What the balloon at a name field says when the key filter discards a key,
// and for how long, as Windows shows an edit control's balloon.
const QString kRefusedLetter =
    QStringLiteral("«ё», «Ё» и латинские буквы не принимаются: пишите русскими буквами от А до Я (е вместо ё).");
constexpr int kRefusedLetterMs = 5000;

// A key held with Ctrl (Cmd on a Mac) is a command such as paste, not a
// typed character; AltGr, which some systems report as Ctrl+Alt, types.
bool IsCommand(const QKeyEvent* key) {
  const Qt::KeyboardModifiers held = key->modifiers();
  return (held & (Qt::ControlModifier | Qt::MetaModifier)) && !(held & Qt::AltModifier);
}

// The text that a key press or an input method would put into a field.
QString TypedText(const QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return IsCommand(key) ? QString() : key->text();
  }
  if (event->type() == QEvent::InputMethod) return static_cast<const QInputMethodEvent*>(event)->commitString();
  return QString();
}

// Tab or Shift+Tab, which move the focus on.
bool IsTab(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The four fields hold one line of what Windows-1251 can hold, as the
// listing and the report will read it.
//
// A single-line field takes a pasted or dropped text up to its first line
// break (CR or LF), as single-line fields of desktop systems do. Qt inserts
// such a text whole and asks the field's validator afterwards, with the
// caret just behind the inserted text; the fields hold no line break
// otherwise, so the rest of the insertion runs from the first one to the
// caret. A character that Windows-1251 lacks then becomes in the field the
// "?" that the listing would read in its place.
class FieldText : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const auto lineBreak =
        std::find_if(input.cbegin(), input.cend(), [](QChar ch) { return ch == u'\r' || ch == u'\n'; });
    if (lineBreak != input.cend()) {
      const auto start = static_cast<int>(lineBreak - input.cbegin());
      input.remove(start, (pos > start ? pos : input.size()) - start);
      pos = start;
    }
    const QString held = AsCp1251(input);
    if (held != input) {
      pos = static_cast<int>(AsCp1251(input.left(pos)).size());
      input = held;
    }
    return Acceptable;
  }
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  InitResources();
  // The controls lay out their texts as they are made, and a line edit does
  // so in the application's font before it takes its own. With the window
  // font as the application's while the form is built, they lay them out in
  // the window font, and no other font is loaded.
  const QFont applicationFont = QApplication::font();
  QApplication::setFont(WindowFont(10));
  setFont(WindowFont(10));
  setupUi(this);
  QApplication::setFont(applicationFont);
  setWindowIcon(ApplicationIcon());
  // A fixed frame with the system menu, close and minimise, no maximise
  // (on Windows a frame without a sizing border).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  ClientArea->setFixedSize(kClientSize);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  SetFonts();

  DateTimePicker1->SetShortDateFormat(Regional.ShortDateFormat());
  // The selection stays visible when the result box loses the focus.
  QPalette memoPalette = Memo1->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    memoPalette.setColor(QPalette::Inactive, role, memoPalette.color(QPalette::Active, role));
  }
  Memo1->setPalette(memoPalette);

  for (QLineEdit* field : {FirstName, SecondName, Famelie, Psevdo}) {
    field->installEventFilter(this);
    field->setValidator(new FieldText(field));
    new Balloon(field);
  }
  DateTimePicker1->installEventFilter(this);
  ConnectHandler(FirstName, &QLineEdit::textChanged, this, &TForm1::FirstNameChange);
  ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::Button2Click);
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  ConnectHandler(N6, &QAction::triggered, this, &TForm1::N6Click);
  ConnectHandler(N5, &QAction::triggered, this, &TForm1::N5Click);

  RunHandler(this, [this] { FormCreate(); });
  FirstName->setFocus();
  CentreOnDesktop();
}

void TForm1::SetFonts() {
  Memo1->setFont(WindowFont(11));
  SpeedButton1->setFont(WindowFont(16, true));
  // Labels fit their text; the fields take the height that their font needs.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) label->adjustSize();
  for (QLineEdit* field : {FirstName, SecondName, Famelie, Psevdo}) {
    field->resize(field->width(), field->sizeHint().height());
  }
}

// Centred on the desktop's available area spanning all monitors (without
// panels and docks), by the window's outer size as far as it is known before
// the first showing: an X11 window manager tells the size of its frame only
// once the window is on screen. The area need not start at 0, 0, as with a
// second monitor left of or above the first.
void TForm1::CentreOnDesktop() {
  ensurePolished();
  layout()->activate();
  winId();  // the platform window, which knows its frame where it can
  const QRect desktop = screen()->availableVirtualGeometry();
  const QSize outer = frameGeometry().size();
  move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
       desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

void TForm1::FormCreate() {
  SetUpAlphabet();
  NumberTexts.Clear();
  LoadNumberTexts();
  DateTimePicker1->SetDate(qt::Today());
}

// Where no folder has the file, the bare name fails as a missing file in the
// working folder does. The box says beneath the file error's message which
// file, or which folders, and what to do.
void TForm1::LoadNumberTexts() {
  const QString& name = qt::kNumberTextsFileName;
  const std::optional<QString> found = qt::FindDataFile(name);
  const QString path = found.value_or(name);
  try {
    LoadNumberTextsFile(qt::ToPath(path), NumberTexts);
  } catch (const FileError& error) {
    QStringList searched = qt::InstalledDataFolders();
    if (qt::WorkingFolderSearchedFirst()) searched.prepend(QDir::currentPath());
    throw ExplainedError(error, TextsAdvice(error, path, found.has_value(), searched));
  }
}

void TForm1::FirstNameKeyPress(char32_t& Key) {
  const std::optional<unsigned char> byte = UnicodeToCp1251(Key);
  if (byte && IsCharAlpha(*byte) && (Key < U'А' || Key > U'я')) Key = 0;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool field = watched == FirstName || watched == SecondName || watched == Famelie || watched == Psevdo;
  if (field) {
    // The filter sees each character as the field will hold it: one that
    // Windows-1251 lacks as the "?" that it becomes.
    auto* balloon = watched->findChild<Balloon*>(QString(), Qt::FindDirectChildrenOnly);
    const QString typed = TypedText(event);
    for (char32_t key : AsCp1251(typed).toUcs4()) {
      FirstNameKeyPress(key);
      if (key == 0) {
        // Discarded: the field never sees it, and the balloon says why,
        // for its while even as the next letters come, so that a name typed
        // quickly does not hide it at once; it goes when the field is left.
        balloon->ShowText(kRefusedLetter, kRefusedLetterMs);
        return true;
      }
    }
    if (event->type() == QEvent::FocusOut) balloon->Hide();
  }
  // Tab leaves the picker at once, as it leaves every other control; Qt's
  // date editor would first step through the day, month and year.
  if (watched == DateTimePicker1 && IsTab(event)) {
    focusNextPrevChild(static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Tab);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FirstNameChange() { SpeedButton1->setEnabled(true); }

void TForm1::Button2Click() {
  if (!DateTimePicker1Settled()) return;
  Button3->setEnabled(true);
  Button1->setEnabled(true);
  Memo1->clear();

  const PersonalData person = PersonalDataInFields();
  const ResultListing listing =
      BuildResultListing(person, BirthDateEntered(person.birthDate, ToDate(qt::Today())), NumberTexts);
  // Every line ends in a line break, as in a memo, so the box shows one
  // empty line after the listing.
  QString text;
  for (const std::string& line : listing.lines) text += FromCp1251(line) + u'\n';
  Memo1->setPlainText(text);

  QTextCursor cursor = Memo1->textCursor();
  cursor.movePosition(QTextCursor::Start);
  Memo1->setTextCursor(cursor);
  Memo1->ensureCursorVisible();
}

// The Result button never takes the focus, so the picker may still hold a
// part being typed: it is taken as on leaving the picker. A text that gives
// no date is never read as another one: the picker says in its balloon what
// is wrong, and there is no reading.
bool TForm1::DateTimePicker1Settled() {
  DateTimePicker1->FinishTyping();
  if (DateTimePicker1->TypedDate()) return true;
  DateTimePicker1->ShowReason();
  return false;
}

void TForm1::Button1Click() {
  SpeedButton1->setEnabled(false);
  Button3->setEnabled(false);
  Button1->setEnabled(false);
  // Emptying a FirstName that held text is a change, and enables Result again.
  for (QLineEdit* field : {FirstName, SecondName, Famelie, Psevdo}) field->setText(QString());
  DateTimePicker1->SetDate(qt::Today());
  Memo1->clear();
}

void TForm1::Button3Click() {
  if (!DateTimePicker1Settled()) return;
  // The box has no display lines to save exactly when it holds no text: its
  // one empty line is the last one, which does not count.
  if (Memo1->document()->isEmpty()) return;
  QString start = lastSaveFolder_.isEmpty() ? FirstSaveFolder() : lastSaveFolder_;
  for (;;) {
    const std::optional<QString> chosen = GetSaveFileName(this, QStringLiteral("HTML file *.html (*.html)"), start);
    if (!chosen) return;
    const QString fileName = WithReportExtension(*chosen);
    // The dialog asks nothing, so that the question concerns the name that
    // is really written, extension included. "No" opens the dialog again on
    // the name that was chosen.
    if (!QFileInfo(fileName).isFile() || ConfirmOverwrite(this, fileName)) {
      try {
        WriteReport(fileName);
      } catch (const FileError& error) {
        throw ExplainedError(error, SaveAdvice(error, fileName));
      }
      lastSaveFolder_ = QFileInfo(fileName).absolutePath();
      return;
    }
    start = *chosen;
  }
}

void TForm1::WriteReport(const QString& FileName) {
  std::vector<std::string> lines;
  for (const QString& line : DisplayLines(*Memo1)) lines.push_back(ToCp1251(line));
  WriteFileSafely(qt::ToPath(FileName),
                  BuildReport(qt::ReportInputs(PersonalDataInFields(), std::move(lines), Regional)));
}

PersonalData TForm1::PersonalDataInFields() const {
  return {ToCp1251(FirstName->text()), ToCp1251(SecondName->text()), ToCp1251(Famelie->text()),
          ToCp1251(Psevdo->text()), ToDate(DateTimePicker1->date())};
}

void TForm1::N6Click() { ShowAboutDialog(this); }

void TForm1::N5Click() { close(); }

}  // namespace zirvelon::ui
