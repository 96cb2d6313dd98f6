// Drives the real main window: start-up, key filter, button states, Result,
// Clear, Exit, layout, tab order and accessible names.
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <memory>

#include <sys/stat.h>

#include "qt/RegionalSettings.h"
#include "qt/Win1251.h"
#include "tests/engine/DateTypingCases.h"
#include "tests/ui/WindowFixture.h"
#include "texts/NumberTexts.h"
#include "ui/Balloon.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

using zirvelon::NumberTexts;
using zirvelon::testing::Interpretation;
using zirvelon::ui::DatePicker;
using zirvelon::ui::DialogScript;
using zirvelon::ui::TForm1;

namespace {

// One block of the listing as the result box shows it: heading with the
// number, empty line, the text with its leading blank, empty line.
QString Block(const QString& heading, int n) {
  return heading + QString::number(n) + QStringLiteral("\n\n ") + Interpretation(n) + QStringLiteral("\n\n");
}

// Types text key by key, as a keyboard would send it.
void Type(QWidget* widget, const QString& text) {
  for (char32_t ch : text.toUcs4()) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(QChar::toUpper(ch)), QString::fromUcs4(&ch, 1),
                        Qt::NoModifier);
  }
}

// What the balloon at a name field says when the key filter discards a key.
const QString kRefusedLetter =
    QStringLiteral("«ё», «Ё» и латинские буквы не принимаются: пишите русскими буквами от А до Я (е вместо ё).");

QString AccessibleName(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

}  // namespace

class MainWindowTest : public QObject, zirvelon::testing::WindowFixture {
  Q_OBJECT

  // Opens the window in a fresh working folder, with or without a shifr.dat
  // holding the nine interpretations.
  void Open(bool withTexts = true) {
    EnterFreshFolder();
    if (withTexts) WriteTexts();
    CreateForm();
  }

  void Show() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // The listing of the first name Иван alone.
  static QString IvanListing() {
    return QStringLiteral("Иван\n") + Block(QStringLiteral("Число вашего имени "), 2) +
           Block(QStringLiteral("Число вашего внутреннего я "), 1) + Block(QStringLiteral("Число вашей личности "), 9);
  }
  // The window under the regional settings of locale, the picker on
  // 21.07.2005 and Result enabled with every field empty.
  void OpenWithPickerIn(const QLocale& locale) {
    Open();
    form_->Regional = zirvelon::qt::RegionalSettings(locale);
    form_->DateTimePicker1->SetShortDateFormat(form_->Regional.ShortDateFormat());
    form_->DateTimePicker1->setDate(QDate(2005, 7, 21));
    form_->FirstName->setText(QStringLiteral("ж"));
    form_->FirstName->clear();
    Show();
  }
  // Tab from the field before it, which selects the picker's first part.
  void TabIntoPicker() {
    form_->Psevdo->setFocus();
    QTest::keyClick(form_->Psevdo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->DateTimePicker1);
  }
  void ClickResult() { QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton); }

  // A click into the picker's part of that index, inside its text.
  void ClickIntoPart(int index) {
    DatePicker* picker = form_->DateTimePicker1;
    auto* edit = picker->findChild<QLineEdit*>();
    const auto [first, last] = picker->Typing().PartSpan(index);
    const int inside = last > first ? first + 1 : first;
    QPoint point(0, edit->height() / 2);
    while (point.x() < edit->width() && edit->cursorPositionAt(point) != inside) point.rx()++;
    QTest::mouseClick(edit, Qt::LeftButton, {}, point);
  }

  // Types a sequence written as tests/engine/DateTypingCases.h writes them
  // into the picker: keys, clicks, Tab in from the field before it, Tab out
  // to leave, Ctrl+V, and Clear's setting of today.
  void TypeIntoPicker(const std::string& sequence) {
    using zirvelon::testing::TypingStep;
    DatePicker* picker = form_->DateTimePicker1;
    for (const TypingStep& step : zirvelon::testing::TypingSteps(sequence)) {
      switch (step.kind) {
        case TypingStep::Character: Type(picker, QString::fromLatin1(step.text)); break;
        case TypingStep::Tab: TabIntoPicker(); break;
        case TypingStep::Backspace: QTest::keyClick(picker, Qt::Key_Backspace); break;
        case TypingStep::Delete: QTest::keyClick(picker, Qt::Key_Delete); break;
        case TypingStep::Up: QTest::keyClick(picker, Qt::Key_Up); break;
        case TypingStep::Down: QTest::keyClick(picker, Qt::Key_Down); break;
        case TypingStep::Left: QTest::keyClick(picker, Qt::Key_Left); break;
        case TypingStep::Right: QTest::keyClick(picker, Qt::Key_Right); break;
        case TypingStep::Home: QTest::keyClick(picker, Qt::Key_Home); break;
        case TypingStep::End: QTest::keyClick(picker, Qt::Key_End); break;
        case TypingStep::Click: ClickIntoPart(picker->Typing().Order().IndexOf(step.part)); break;
        case TypingStep::Leave: QTest::keyClick(picker, Qt::Key_Tab); break;
        case TypingStep::Clear: picker->SetDate(zirvelon::testing::kWindowTestNow.date()); break;
        case TypingStep::Paste:
          QApplication::clipboard()->setText(QString::fromLatin1(step.text));
          QTest::keySequence(picker, QKeySequence::Paste);
          break;
      }
    }
  }
  void ClickClear() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }

 private slots:
  void cleanup() { CloseWindow(); }

  void startState() {
    Open();
    Show();
    QCOMPARE(QApplication::focusWidget(), form_->FirstName);
    QVERIFY(!form_->SpeedButton1->isEnabled());
    QVERIFY(!form_->Button3->isEnabled());
    QVERIFY(!form_->Button1->isEnabled());
    QCOMPARE(form_->DateTimePicker1->date(), zirvelon::testing::kWindowTestNow.date());
    QVERIFY(form_->Memo1->toPlainText().isEmpty());
    QVERIFY(dialogs_->errors.isEmpty());
    QCOMPARE(zirvelon::qt::FromCp1251(NumberTexts.Entry(9)), u' ' + Interpretation(9));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Zirvelon. ver 1.00 - Гадание по имени"));
  }

  // The error is shown during the window's creation, before it is shown;
  // the window then works with the picker on its design date.
  void missingTextFile() {
    Open(false);
    QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("File not found.")});
    QCOMPARE(dialogs_->errorDetails,
             QStringList{QStringLiteral("Файла с текстами shifr.dat нет ни в одной из папок, где программа его ищет: "
                                        "\"%1\", \"%2/home/zirvelon\", \"%2/system/zirvelon\". Положите его в "
                                        "одну из них и запустите программу снова.")
                             .arg(folder_->path(), dataFolders_->path())});
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->DateTimePicker1->date(), QDate(2005, 7, 21));
    for (int n = 1; n <= 9; ++n) QVERIFY(NumberTexts.Entry(n).empty());
    Show();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    QVERIFY(form_->Memo1->toPlainText().startsWith(QStringLiteral("Иван\n2005-07-21\nЧисло вашего имени 2\n\n\n\n")));
  }

  // shifr.dat is looked for in the working folder, then in the installed
  // data folder: a file of the user's own wins, and with neither the window
  // says what it says of a missing file.
  void textsFromTheWorkingFolderOrTheInstalledOne_data() {
    QTest::addColumn<bool>("inWorkingFolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QStringList>("errors");
    const QString own = u' ' + Interpretation(1);
    QTest::newRow("working folder") << true << false << own << QStringList();
    QTest::newRow("installed data folder")
        << false << true << QStringLiteral(" Из установленной папки") << QStringList();
    QTest::newRow("both") << true << true << own << QStringList();
    QTest::newRow("neither") << false << false << QString() << QStringList{QStringLiteral("File not found.")};
  }
  void textsFromTheWorkingFolderOrTheInstalledOne() {
    QFETCH(bool, inWorkingFolder);
    QFETCH(bool, installed);
    QFETCH(QString, firstText);
    QFETCH(QStringList, errors);
    EnterFreshFolder();
    if (inWorkingFolder) WriteTexts();
    if (installed) {
      QFile file(QDir(InstalledDataFolder()).filePath(QStringLiteral("shifr.dat")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(zirvelon::qt::ToCp1251(QStringLiteral("Из установленной папки\n@\n")).c_str());
    }
    CreateForm();
    QCOMPARE(dialogs_->errors, errors);
    QCOMPARE(zirvelon::qt::FromCp1251(NumberTexts.Entry(1)), firstText);
    QCOMPARE(form_->DateTimePicker1->date(),
             errors.isEmpty() ? zirvelon::testing::kWindowTestNow.date() : QDate(2005, 7, 21));
  }

  // A shifr.dat that is no regular file would block the start or never end:
  // it is refused at once, and the window opens as without texts.
  void textFileThatIsNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << QStringLiteral("device");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
  }

  void textFileThatIsNoFile() {
    QFETCH(QString, kind);
    EnterFreshFolder();
    if (kind == QLatin1String("device")) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("shifr.dat")));
    if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo("shifr.dat", 0600), 0);
    if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(QStringLiteral("shifr.dat")));
    CreateForm();
    QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("File access denied.")});
    QCOMPARE(dialogs_->errorDetails,
             QStringList{kind == QLatin1String("folder")
                             ? QStringLiteral("\"shifr.dat\" — папка, а не файл с текстами. Положите на её место "
                                              "файл shifr.dat и запустите программу снова.")
                             : QStringLiteral("\"shifr.dat\" — не обычный файл. Положите на его место файл "
                                              "shifr.dat и запустите программу снова.")});
    QCOMPARE(form_->DateTimePicker1->date(), QDate(2005, 7, 21));
    for (int n = 1; n <= 9; ++n) QVERIFY(NumberTexts.Entry(n).empty());
  }

  // What a typed character leaves in the field: itself, nothing when the
  // filter discards it, or "?" for a character that Windows-1251 lacks,
  // which the filter sees as the "?" that it becomes.
  void keyFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    QTest::newRow("capital А") << QStringLiteral("А") << QStringLiteral("А");
    QTest::newRow("small я") << QStringLiteral("я") << QStringLiteral("я");
    QTest::newRow("Latin a") << QStringLiteral("a") << QString();
    QTest::newRow("Latin Z") << QStringLiteral("Z") << QString();
    QTest::newRow("ё") << QStringLiteral("ё") << QString();
    QTest::newRow("Ё") << QStringLiteral("Ё") << QString();
    QTest::newRow("Ukrainian і") << QStringLiteral("і") << QString();
    QTest::newRow("digit") << QStringLiteral("7") << QStringLiteral("7");
    QTest::newRow("blank") << QStringLiteral(" ") << QStringLiteral(" ");
    QTest::newRow("hyphen") << QStringLiteral("-") << QStringLiteral("-");
    QTest::newRow("euro sign") << QStringLiteral("€") << QStringLiteral("€");
    QTest::newRow("Greek letter, not in Windows-1251") << QStringLiteral("λ") << QStringLiteral("?");
    QTest::newRow("German ß, not in Windows-1251") << QStringLiteral("ß") << QStringLiteral("?");
    QTest::newRow("emoji, not in Windows-1251") << QStringLiteral("😀") << QStringLiteral("?");
  }

  void keyFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, held);
    Open();
    Show();
    for (QLineEdit* field : {form_->FirstName, form_->SecondName, form_->Famelie, form_->Psevdo}) {
      field->setText(QStringLiteral("ж"));
      field->setFocus();
      QSignalSpy changes(field, &QLineEdit::textChanged);
      Type(field, typed);
      QCOMPARE(field->text(), QStringLiteral("ж") + held);
      QCOMPARE(changes.count(), held.isEmpty() ? 0 : 1);
      // A discarded key says why, in a balloon at the field, also while the
      // next letters come, until the field is left.
      auto* balloon = field->findChild<zirvelon::ui::Balloon*>();
      QCOMPARE(balloon->isVisible(), held.isEmpty());
      if (held.isEmpty()) {
        QCOMPARE(balloon->text(), kRefusedLetter);
        Type(field, QStringLiteral("я"));
        QVERIFY(balloon->isVisible());
        form_->DateTimePicker1->setFocus();
        QVERIFY(!balloon->isVisible());
      }
    }
  }

  void backspaceAndInputMethodCommits() {
    Open();
    for (QLineEdit* field : {form_->FirstName, form_->SecondName, form_->Famelie, form_->Psevdo}) {
      field->setText(QStringLiteral("жук"));
      QTest::keyClick(field, Qt::Key_Backspace);
      QCOMPARE(field->text(), QStringLiteral("жу"));
      for (const QString& commit : {QStringLiteral("ёж"), QStringLiteral("ж")}) {
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(field, &event);
      }
      QCOMPARE(field->text(), QStringLiteral("жуж"));
    }
  }

  void pastingIsNotFiltered() {
    Open();
    QApplication::clipboard()->setText(QStringLiteral("Ёлка tree"));
    QTest::keyClick(form_->SecondName, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->SecondName->text(), QStringLiteral("Ёлка tree"));
  }

  // A pasted text ends at its first line break, in every way of pasting:
  // the shortcut, the paste command, and an insertion between two letters.
  void pastedLineBreaksEndTheText_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("LF") << "" << 0 << "ab\ncd"
                        << "ab";
    QTest::newRow("CR LF") << "" << 0 << "ab\r\ncd\r\n"
                           << "ab";
    QTest::newRow("lone CR") << "" << 0 << "ab\rcd"
                             << "ab";
    QTest::newRow("several lines") << "" << 0 << "ab\ncd\nef"
                                   << "ab";
    QTest::newRow("line break first") << "" << 0 << "\nab"
                                      << "";
    QTest::newRow("between two letters") << "жк" << 1 << "у\nцц"
                                         << "жук";
  }
  void pastedLineBreaksEndTheText() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Open();
    QApplication::clipboard()->setText(pasted);
    for (QLineEdit* field : {form_->FirstName, form_->SecondName, form_->Famelie, form_->Psevdo}) {
      field->setText(before);
      field->setCursorPosition(caret);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(field->text(), after);
      field->setText(before);
      field->setCursorPosition(caret);
      field->paste();
      QCOMPARE(field->text(), after);
    }
  }

  // A pasted name gives the listing of the name before the line break.
  void pastedNameGivesItsFirstLinesListing() {
    Open();
    QApplication::clipboard()->setText(QStringLiteral("Иван\nПетров"));
    form_->FirstName->paste();
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText(), IvanListing());
  }

  void onlyFirstNameEnablesResult_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("enables");
    QTest::newRow("FirstName") << QStringLiteral("FirstName") << true;
    QTest::newRow("SecondName") << QStringLiteral("SecondName") << false;
    QTest::newRow("Famelie") << QStringLiteral("Famelie") << false;
    QTest::newRow("Psevdo") << QStringLiteral("Psevdo") << false;
  }

  void onlyFirstNameEnablesResult() {
    QFETCH(QString, field);
    QFETCH(bool, enables);
    Open();
    form_->DateTimePicker1->setDate(QDate(1980, 3, 15));
    Type(form_->findChild<QLineEdit*>(field), QStringLiteral("Иван"));
    QCOMPARE(form_->SpeedButton1->isEnabled(), enables);
    QVERIFY(!form_->Button3->isEnabled());
    QVERIFY(!form_->Button1->isEnabled());
  }

  void typedThenDeletedKeepsResultEnabled() {
    Open();
    Type(form_->FirstName, QStringLiteral("ж"));
    QTest::keyClick(form_->FirstName, Qt::Key_Backspace);
    QVERIFY(form_->FirstName->text().isEmpty());
    QVERIFY(form_->SpeedButton1->isEnabled());
    // With every field empty and the picker on today there is nothing to
    // list, yet Save as and Clear are enabled.
    ClickResult();
    QVERIFY(form_->Memo1->toPlainText().isEmpty());
    QVERIFY(form_->Button3->isEnabled());
    QVERIFY(form_->Button1->isEnabled());
  }

  void clearAfterResultWithFirstName() {
    Open();
    for (QLineEdit* field : {form_->FirstName, form_->SecondName, form_->Famelie, form_->Psevdo}) {
      Type(field, QStringLiteral("Ив"));
    }
    form_->DateTimePicker1->setDate(QDate(1980, 3, 15));
    ClickResult();
    QVERIFY(!form_->Memo1->toPlainText().isEmpty());
    ClickClear();
    // Emptying FirstName is a change, so Result is enabled again.
    QVERIFY(form_->SpeedButton1->isEnabled());
    QVERIFY(!form_->Button3->isEnabled());
    QVERIFY(!form_->Button1->isEnabled());
    for (QLineEdit* field : {form_->FirstName, form_->SecondName, form_->Famelie, form_->Psevdo}) {
      QVERIFY(field->text().isEmpty());
    }
    QCOMPARE(form_->DateTimePicker1->date(), zirvelon::testing::kWindowTestNow.date());
    QVERIFY(form_->Memo1->toPlainText().isEmpty());
  }

  void clearWithFirstNameEmpty() {
    Open();
    Type(form_->FirstName, QStringLiteral("ж"));
    QTest::keyClick(form_->FirstName, Qt::Key_Backspace);
    Type(form_->Famelie, QStringLiteral("Петров"));
    ClickResult();
    ClickClear();
    QVERIFY(!form_->SpeedButton1->isEnabled());
    QVERIFY(!form_->Button3->isEnabled());
    QVERIFY(!form_->Button1->isEnabled());
    QVERIFY(form_->Famelie->text().isEmpty());
  }

  void editingAfterResultKeepsTheListing() {
    Open();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    const QString listing = form_->Memo1->toPlainText();
    Type(form_->FirstName, QStringLiteral("а"));
    form_->DateTimePicker1->setDate(QDate(1980, 3, 15));
    QCOMPARE(form_->Memo1->toPlainText(), listing);
  }

  // A shifr.dat that an editor of today saved, in UTF-8 or in UTF-16, reads
  // as the Windows-1251 one: the same listing.
  void textsAsEditorsSaveThem_data() {
    QTest::addColumn<int>("encoding");  // QStringConverter::Encoding
    QTest::addColumn<bool>("mark");
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8) << false;
    QTest::newRow("UTF-8 with its mark") << int(QStringConverter::Utf8) << true;
    QTest::newRow("UTF-16 LE") << int(QStringConverter::Utf16LE) << true;
    QTest::newRow("UTF-16 BE") << int(QStringConverter::Utf16BE) << true;
  }
  void textsAsEditorsSaveThem() {
    QFETCH(int, encoding);
    QFETCH(bool, mark);
    EnterFreshFolder();
    QString text;
    for (int n = 1; n <= 9; ++n) text += Interpretation(n) + QStringLiteral("\r\n@ %1\r\n").arg(n + 1);
    QStringEncoder encoder(static_cast<QStringConverter::Encoding>(encoding),
                           mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    QFile file(QStringLiteral("shifr.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encoder.encode(text));
    file.close();
    CreateForm();
    QVERIFY(dialogs_->errors.isEmpty());
    Show();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText(), IvanListing());
  }

  // Only the first name Иван, birth date today: 13 lines; every line is
  // followed by a line break, so the box's last line is empty.
  void ivanExample() {
    Open();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText(), IvanListing());
    QCOMPARE(form_->Memo1->document()->blockCount(), 14);
  }

  void petrovExample() {
    Open();
    Type(form_->Famelie, QStringLiteral("Петров"));
    Type(form_->FirstName, QStringLiteral("Иван"));
    Type(form_->SecondName, QStringLiteral("Сергеевич"));
    form_->DateTimePicker1->setDate(QDate(1980, 3, 15));
    ClickResult();
    const QString expected =
        QStringLiteral("Петров\nИван\nСергеевич\n1980-03-15\n") + Block(QStringLiteral("Число вашего имени "), 4) +
        Block(QStringLiteral("Число вашего дня рождения "), 9) +
        Block(QStringLiteral("Число вашего внутреннего я "), 6) + Block(QStringLiteral("Число вашей личности "), 5);
    QCOMPARE(form_->Memo1->toPlainText(), expected);
    QCOMPARE(form_->Memo1->document()->blockCount(), 21);
  }

  // A character that Windows-1251 lacks becomes "?" in the field as it is
  // pasted, the caret behind the pasted text, so that the field shows what
  // the listing and the report read.
  void charactersOutsideWindows1251_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    QTest::newRow("emoji") << QStringLiteral("Ия😀") << QStringLiteral("Ия?");
    QTest::newRow("Greek letter") << QStringLiteral("λx") << QStringLiteral("?x");
    QTest::newRow("combining breve") << QStringLiteral("и\u0306ж") << QStringLiteral("и?ж");
    QTest::newRow("all in Windows-1251") << QStringLiteral("Ёлка №1 €") << QStringLiteral("Ёлка №1 €");
  }
  void charactersOutsideWindows1251() {
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    Open();
    QApplication::clipboard()->setText(pasted);
    for (QLineEdit* field : {form_->Famelie, form_->FirstName, form_->SecondName, form_->Psevdo}) {
      field->setText(QStringLiteral("ж"));
      field->setCursorPosition(0);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(field->text(), held + QStringLiteral("ж"));
      QCOMPARE(field->cursorPosition(), held.size());
    }
    ClickResult();
    const QStringList lines = form_->Memo1->toPlainText().split(u'\n');
    QCOMPARE(lines.mid(0, 4), (QStringList{form_->Famelie->text(), form_->FirstName->text(), form_->SecondName->text(),
                                           form_->Psevdo->text()}));
  }

  // Result takes a part still being typed in the picker, as leaving the
  // picker would, so that the picker and the listing show one date; a text
  // that gives no date stays, and Result gives no reading but says why in a
  // balloon at the picker.
  void pickerSettlesItsTextOnResult_data() {
    QTest::addColumn<QString>("typed");  // from the day on, the picker on 21.07.2005
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");  // none: no reading
    QTest::newRow("whole date") << QStringLiteral("15031980") << QStringLiteral("15.03.1980") << QDate(1980, 3, 15);
    QTest::newRow("half-typed year") << QStringLiteral("150319") << QStringLiteral("15.03.19") << QDate();
    QTest::newRow("year of three digits")
        << QStringLiteral("0102985") << QStringLiteral("01.02.0985") << QDate(985, 2, 1);
    QTest::newRow("day and month only") << QStringLiteral("1503") << QStringLiteral("15.03.2005") << QDate(2005, 3, 15);
    QTest::newRow("year 0001") << QStringLiteral("01010001") << QStringLiteral("01.01.0001") << QDate();
    QTest::newRow("year 9999") << QStringLiteral("31129999") << QStringLiteral("31.12.9999") << QDate(9999, 12, 31);
    QTest::newRow("no 31 April") << QStringLiteral("31041985") << QStringLiteral("31.04.1985") << QDate();
  }
  void pickerSettlesItsTextOnResult() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    OpenWithPickerIn(QLocale(QLocale::Russian, QLocale::Russia));
    form_->FirstName->setText(QStringLiteral("Иван"));
    TabIntoPicker();
    QTest::keyClicks(form_->DateTimePicker1, typed);
    ClickResult();
    QCOMPARE(form_->DateTimePicker1->text(), shown);
    QCOMPARE(form_->DateTimePicker1->TypedDate().value_or(QDate()), date);
    QCOMPARE(form_->DateTimePicker1->ReasonShown(), !date.isValid());
    if (date.isValid()) {
      QCOMPARE(form_->DateTimePicker1->date(), date);
      QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(date.toString(QStringLiteral("yyyy-MM-dd"))));
    } else {
      QVERIFY(form_->Memo1->toPlainText().isEmpty());
      QVERIFY(!form_->Button3->isEnabled());
    }
  }

  // A text that gives no date: Result and Save as give no reading and say
  // in the balloon what is wrong; the balloon goes once the text is a date.
  void pickerWithoutADateGivesNoReading() {
    OpenWithPickerIn(QLocale(QLocale::Russian, QLocale::Russia));
    DatePicker* picker = form_->DateTimePicker1;
    auto* balloon = picker->findChild<zirvelon::ui::Balloon*>();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    const QString listing = form_->Memo1->toPlainText();
    TabIntoPicker();
    Type(picker, QStringLiteral("31.04.1985"));
    QVERIFY(!balloon->isVisible());  // not while typing
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText(), listing);
    QVERIFY(balloon->isVisible());
    QCOMPARE(balloon->text(), QStringLiteral("В апреле 1985 года 30 дней, 31-го числа нет."));
    QCOMPARE(picker->text(), QStringLiteral("31.04.1985"));
    dialogs_->nextSaveFileNames = {folder_->filePath(QStringLiteral("report.html"))};
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QVERIFY(dialogs_->saveFilters.isEmpty());
    QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("report.html"))));
    QVERIFY(balloon->isVisible());
    // A click into the day and 30 make it a date.
    ClickIntoPart(0);
    Type(picker, QStringLiteral("30"));
    QVERIFY(!balloon->isVisible());
    ClickResult();
    QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(QStringLiteral("1985-04-30")));
  }

  // What the two trials found, typed key by key with today on the 1st of
  // January: each gives the date typed, or none.
  void pickerTakesWhatWasTyped_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("sequence");  // as tests/engine/DateTypingCases.h writes it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const struct {
      const char* name;
      QLocale locale;
      const char* sequence;
      const char* shown;
      QDate date;
    } rows[] = {
        {"paste after typing", russian, "{Tab}15.03.1985{Paste:20.04.1990}", "20.04.1990", QDate(1990, 4, 20)},
        {"month first, 12", american, "{Tab}12/25/1985", "12/25/1985", QDate(1985, 12, 25)},
        {"month first, on the 1st", american, "{Tab}3/15/1985", "3/15/1985", QDate(1985, 3, 15)},
        {"a year corrected", russian, "{Tab}15.03.1988{BS}5", "15.03.1985", QDate(1985, 3, 15)},
        {"a half year corrected", russian, "{Tab}15.03.198{BS}95", "15.03.1995", QDate(1995, 3, 15)},
        {"leap day by clicks", russian, "{Tab}29{Month}02{Year}1984", "29.02.1984", QDate(1984, 2, 29)},
        {"leap day typed", russian, "{Tab}29.02.1984", "29.02.1984", QDate(1984, 2, 29)},
        {"no 31 April", russian, "{Tab}31.04.1985", "31.04.1985", QDate()},
        {"no 29 February", russian, "{Tab}29.02.1985", "29.02.1985", QDate()},
        {"blanks", russian, "{Tab}31 1 1999", "31.01.1999", QDate(1999, 1, 31)},
        {"the listing's form pasted", russian, "{Tab}{Paste:1985-03-15}", "15.03.1985", QDate(1985, 3, 15)},
        {"Clear forgets the day", russian, "{Tab}15{Clear}{Year}1990", "01.01.1990", QDate(1990, 1, 1)},
    };
    for (const auto& row : rows) {
      QTest::newRow(row.name) << row.locale << QString::fromLatin1(row.sequence) << QString::fromUtf8(row.shown)
                              << row.date;
    }
  }
  void pickerTakesWhatWasTyped() {
    QFETCH(QLocale, locale);
    QFETCH(QString, sequence);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    OpenWithPickerIn(locale);
    form_->DateTimePicker1->SetDate(zirvelon::testing::kWindowTestNow.date());
    form_->FirstName->setText(QStringLiteral("Иван"));
    TypeIntoPicker(sequence.toStdString());
    ClickResult();
    QCOMPARE(form_->DateTimePicker1->text(), shown);
    QCOMPARE(form_->DateTimePicker1->TypedDate().value_or(QDate()), date);
    QCOMPARE(form_->Memo1->toPlainText().isEmpty(), !date.isValid());
  }

  // Clear after a reading, a new name and Result: the picker on today, not
  // on the day typed before Clear.
  void clearForgetsTheTypedDate() {
    OpenWithPickerIn(QLocale(QLocale::Russian, QLocale::Russia));
    form_->DateTimePicker1->SetDate(zirvelon::testing::kWindowTestNow.date());
    Type(form_->FirstName, QStringLiteral("Иван"));
    TypeIntoPicker("{Tab}15.03.1985");
    ClickResult();
    QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(QStringLiteral("1985-03-15")));
    ClickClear();
    Type(form_->FirstName, QStringLiteral("Петр"));
    ClickResult();
    QCOMPARE(form_->DateTimePicker1->text(), QStringLiteral("01.01.2027"));
    QVERIFY(!form_->Memo1->toPlainText().contains(QStringLiteral("-03-15")));
  }

  // A few hundred of the engine's generated typings, key by key, in a
  // day-first, a month-first and a year-first order: each gives the
  // model's date, and a day that does not exist none.
  void pickerTakesGeneratedTypings_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden);
  }
  void pickerTakesGeneratedTypings() {
    QFETCH(QLocale, locale);
    OpenWithPickerIn(locale);
    DatePicker* picker = form_->DateTimePicker1;
    const QDate today = zirvelon::testing::kWindowTestNow.date();
    zirvelon::testing::TypingGenerator generator(picker->Typing().Order(), zirvelon::qt::ToDate(today), 34);
    form_->FirstName->setText(QStringLiteral("Иван"));
    for (int i = 0; i < 100; ++i) {
      const zirvelon::testing::TypingCase c = generator.Next();
      picker->SetDate(today);
      form_->Memo1->clear();
      form_->FirstName->setFocus();
      TypeIntoPicker(c.sequence);
      ClickResult();
      const QString read =
          picker->TypedDate() ? picker->TypedDate()->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("none");
      QVERIFY2(read == QString::fromStdString(c.expected), (c.sequence + " gave " + read.toStdString()).c_str());
      QCOMPARE(form_->Memo1->toPlainText().isEmpty(), c.expected == "none");
      QCOMPARE(picker->ReasonShown(), c.expected == "none");
    }
  }

  // The picker takes the years of zirvelon-cli, 100 to 9999; years below
  // 1000 by the arrow keys or the calendar.
  void pickerTakesTheYears100To9999() {
    Open();
    form_->FirstName->setText(QStringLiteral("ж"));
    form_->FirstName->clear();
    form_->DateTimePicker1->SetShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(form_->DateTimePicker1->minimumDate(), QDate(100, 1, 1));
    QCOMPARE(form_->DateTimePicker1->maximumDate(), QDate(9999, 12, 31));
    form_->DateTimePicker1->setDate(QDate(1000, 1, 1));
    Show();
    ClickIntoPart(2);
    QTest::keyClick(form_->DateTimePicker1, Qt::Key_Down);
    QCOMPARE(form_->DateTimePicker1->text(), QStringLiteral("01.01.0999"));
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText().section(u'\n', 0, 0), QStringLiteral("0999-01-01"));
  }

  // A birth date typed as people write it, key by key, into the picker
  // entered with Tab or by a click into its first part (either selects the
  // part), under a day-first, a month-first and a
  // year-first order. Each row is the day, month and year as typed, with the
  // format's separator between them or none; the picker starts on 21.07.2005.
  void pickerTakesADateAsTyped_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<QStringList>("parts");  // day, month, year
    QTest::addColumn<bool>("separated");
    QTest::addColumn<QDate>("date");
    struct Form {
      const char* name;
      QStringList parts;
      bool separated;
      QDate date;
    };
    const Form forms[] = {
        {"15.03.1985", {"15", "03", "1985"}, true, QDate(1985, 3, 15)},
        {"15.3.1985", {"15", "3", "1985"}, true, QDate(1985, 3, 15)},
        {"5.3.1985", {"5", "3", "1985"}, true, QDate(1985, 3, 5)},
        {"05.03.1985", {"05", "03", "1985"}, true, QDate(1985, 3, 5)},
        {"15031985", {"15", "03", "1985"}, false, QDate(1985, 3, 15)},
        // one-digit parts that could take a second digit, ended by the separator
        {"1.2.1985", {"1", "2", "1985"}, true, QDate(1985, 2, 1)},
        {"2.1.0985", {"2", "1", "0985"}, true, QDate(985, 1, 2)},
        // a leap day, typed while the picker is on a year without one
        {"29.02.1984", {"29", "02", "1984"}, true, QDate(1984, 2, 29)},
    };
    const std::pair<const char*, QLocale> orders[] = {
        {"ru_RU", QLocale(QLocale::Russian, QLocale::Russia)},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"sv_SE", QLocale(QLocale::Swedish, QLocale::Sweden)},
    };
    for (const auto& [order, locale] : orders) {
      for (const Form& form : forms) {
        for (bool byClick : {false, true}) {
          QTest::addRow("%s, %s, %s", order, form.name, byClick ? "click" : "Tab")
              << locale << byClick << form.parts << form.separated << form.date;
        }
      }
    }
  }
  void pickerTakesADateAsTyped() {
    QFETCH(QLocale, locale);
    QFETCH(bool, byClick);
    QFETCH(QStringList, parts);
    QFETCH(bool, separated);
    QFETCH(QDate, date);
    OpenWithPickerIn(locale);
    DatePicker* picker = form_->DateTimePicker1;
    // The parts in the picker's order, with the format's separator.
    const QString format = picker->displayFormat();
    const QChar separator = *std::find_if(format.cbegin(), format.cend(), [](QChar ch) { return !ch.isLetter(); });
    QString typed;
    for (int i = 0; i < picker->sectionCount(); ++i) {
      const QDateTimeEdit::Section section = picker->sectionAt(i);
      if (i > 0 && separated) typed += separator;
      typed += parts[section == QDateTimeEdit::DaySection ? 0 : section == QDateTimeEdit::MonthSection ? 1 : 2];
    }
    auto* edit = picker->findChild<QLineEdit*>();
    if (byClick) {
      ClickIntoPart(0);
      QCOMPARE(QApplication::focusWidget(), picker);
    } else {
      TabIntoPicker();
    }
    const auto [first, last] = picker->Typing().PartSpan(0);
    QCOMPARE(edit->selectionStart(), first);
    QCOMPARE(edit->selectionLength(), last - first);
    Type(picker, typed);
    // Leaving the picker takes a last part still being typed.
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Memo1);
    const QString shown = locale.toString(date, picker->displayFormat());
    QCOMPARE(picker->date(), date);
    QCOMPARE(picker->text(), shown);
    ClickResult();
    QCOMPARE(picker->date(), date);
    QCOMPARE(picker->text(), shown);
    QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(date.toString(QStringLiteral("yyyy-MM-dd"))));
  }

  // Up and Down step the part that typing has reached, and typing after
  // them starts that part afresh; a day picked in the calendar is the date.
  void pickerArrowsAndCalendarAfterTyping() {
    OpenWithPickerIn(QLocale(QLocale::Russian, QLocale::Russia));
    DatePicker* picker = form_->DateTimePicker1;
    TabIntoPicker();
    Type(picker, QStringLiteral("15."));
    QCOMPARE(picker->Typing().Selected(), 1);
    QCOMPARE(picker->findChild<QLineEdit*>()->selectedText(), QStringLiteral("07"));
    QTest::keyClick(picker, Qt::Key_Up);
    QCOMPARE(picker->date(), QDate(2005, 8, 15));
    Type(picker, QStringLiteral("3.1985"));
    QCOMPARE(picker->date(), QDate(1985, 3, 15));
    QCOMPARE(picker->text(), QStringLiteral("15.03.1985"));
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(picker->date(), QDate(1984, 3, 15));

    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));  // its button
    QCalendarWidget* calendar = picker->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    emit calendar->activated(QDate(1984, 3, 29));
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(picker->date(), QDate(1984, 3, 29));
    ClickResult();
    QCOMPARE(picker->text(), QStringLiteral("29.03.1984"));
    QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(QStringLiteral("1984-03-29")));
  }

  // A two-digit year of the regional format is shown in four digits.
  void pickerShowsTheYearInFourDigits() {
    Open();
    form_->DateTimePicker1->SetShortDateFormat(QStringLiteral("M/d/yy"));
    QCOMPARE(form_->DateTimePicker1->displayFormat(), QStringLiteral("M/d/yyyy"));
    form_->DateTimePicker1->SetShortDateFormat(QStringLiteral("yy'yy'.MM.dd"));
    QCOMPARE(form_->DateTimePicker1->displayFormat(), QStringLiteral("yyyy'yy'.MM.dd"));
  }

  // Ctrl+V takes a whole date from the clipboard in the picker's order; a
  // text that gives no date in the picker's range leaves the date as it was.
  void pickerTakesAPastedDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("byMenu");  // Paste in the context menu, else Ctrl+V
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QDate before(2005, 7, 21);
    QTest::newRow("15.03.1985") << russian << QStringLiteral("15.03.1985") << QDate(1985, 3, 15) << false;
    QTest::newRow("digits alone") << russian << QStringLiteral("15031985") << QDate(1985, 3, 15) << false;
    QTest::newRow("one-digit parts, blanks around")
        << russian << QStringLiteral(" 5.3.1985\n") << QDate(1985, 3, 5) << false;
    QTest::newRow("other separators") << russian << QStringLiteral("15/03/1985") << QDate(1985, 3, 15) << false;
    QTest::newRow("month first") << american << QStringLiteral("3/15/1985") << QDate(1985, 3, 15) << false;
    QTest::newRow("no such day") << russian << QStringLiteral("31.02.1990") << before << false;
    QTest::newRow("29 February 1900") << russian << QStringLiteral("29.02.1900") << before << false;
    QTest::newRow("five-digit year") << russian << QStringLiteral("15.03.10000") << before << false;
    QTest::newRow("year below 100") << russian << QStringLiteral("15.03.0099") << before << false;
    QTest::newRow("two parts") << russian << QStringLiteral("15.03") << before << false;
    QTest::newRow("words") << russian << QStringLiteral("15 марта 1985") << before << false;
    QTest::newRow("empty") << russian << QString() << before << false;
    QTest::newRow("context menu") << russian << QStringLiteral("15.03.1985") << QDate(1985, 3, 15) << true;
    QTest::newRow("context menu, no date") << russian << QStringLiteral("31.02.1990") << before << true;
  }
  void pickerTakesAPastedDate() {
    QFETCH(QLocale, locale);
    QFETCH(QString, pasted);
    QFETCH(QDate, date);
    QFETCH(bool, byMenu);
    OpenWithPickerIn(locale);
    TabIntoPicker();
    QApplication::clipboard()->setText(pasted);
    if (byMenu) {
      // Paste in the context menu, chosen while the menu runs.
      bool chosen = false;
      QTimer::singleShot(0, [&chosen] {
        QWidget* menu = QApplication::activePopupWidget();
        QAction* paste = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
          if (action->text() == QStringLiteral("&Paste\tCtrl+V")) paste = action;
        }
        if (paste) {
          paste->trigger();
          chosen = true;
        }
        if (menu) menu->close();
      });
      auto* edit = form_->DateTimePicker1->findChild<QLineEdit*>();
      QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(form_->DateTimePicker1, &menuEvent);
      QVERIFY(chosen);
    } else {
      QTest::keySequence(form_->DateTimePicker1, QKeySequence::Paste);
    }
    QCOMPARE(form_->DateTimePicker1->date(), date);
    QCOMPARE(form_->DateTimePicker1->text(), locale.toString(date, form_->DateTimePicker1->displayFormat()));
    ClickResult();
    QVERIFY(form_->Memo1->toPlainText().split(u'\n').contains(date.toString(QStringLiteral("yyyy-MM-dd"))));
  }

  void resultTwiceShowsOneListingFromItsFirstLine() {
    Open();
    Show();
    Type(form_->Famelie, QStringLiteral("Петров"));
    Type(form_->FirstName, QStringLiteral("Иван"));
    form_->DateTimePicker1->setDate(QDate(1980, 3, 15));
    ClickResult();
    const QString once = form_->Memo1->toPlainText();
    QVERIFY(form_->Memo1->verticalScrollBar()->maximum() > 0);  // longer than the box
    form_->Memo1->verticalScrollBar()->setValue(form_->Memo1->verticalScrollBar()->maximum());
    ClickResult();
    QCOMPARE(form_->Memo1->toPlainText(), once);
    QCOMPARE(form_->Memo1->textCursor().position(), 0);
    QVERIFY(!form_->Memo1->textCursor().hasSelection());
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
    QCOMPARE(form_->Memo1->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
  }

  void resultBoxIsReadOnlyButCopyable() {
    Open();
    Show();
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    QPlainTextEdit* memo = form_->Memo1;
    Type(memo, QStringLiteral("Ж"));
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Иван\n")));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), memo->toPlainText());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The selection keeps its colours when the box loses the focus.
    QCOMPARE(memo->palette().color(QPalette::Inactive, QPalette::Highlight),
             memo->palette().color(QPalette::Active, QPalette::Highlight));
  }

  void clientAreaAndControlGeometry() {
    Open();
    Show();
    const int menuHeight = form_->MainMenu1->height();
    QCOMPARE(form_->ClientArea->geometry(), QRect(0, menuHeight, 561, 379));
    QCOMPARE(form_->size(), QSize(561, menuHeight + 379));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);

    const QList<std::pair<QWidget*, QRect>> fixed = {
        {form_->DateTimePicker1, {7, 102, 125, 21}}, {form_->Memo1, {260, 6, 293, 339}},
        {form_->Button1, {463, 348, 90, 20}},        {form_->Button3, {263, 348, 202, 20}},
        {form_->SpeedButton1, {8, 152, 241, 217}},
    };
    for (const auto& [control, rect] : fixed) QCOMPARE(control->geometry(), rect);

    // The fields are as tall as their font needs, at most up to the next one.
    const QList<std::pair<QLineEdit*, QPoint>> fields = {
        {form_->FirstName, {7, 7}}, {form_->SecondName, {7, 30}}, {form_->Famelie, {7, 54}}, {form_->Psevdo, {7, 78}}};
    for (const auto& [field, position] : fields) {
      QCOMPARE(field->pos(), position);
      QCOMPARE(field->width(), 122);
      QCOMPARE(field->height(), field->sizeHint().height());
    }

    // The labels fit their text.
    const QList<std::pair<QLabel*, QPoint>> labels = {{form_->Label1, {132, 13}},
                                                      {form_->Label2, {135, 39}},
                                                      {form_->Label3, {136, 59}},
                                                      {form_->Label4, {137, 85}},
                                                      {form_->Label5, {137, 111}}};
    for (const auto& [label, position] : labels) {
      QCOMPARE(label->pos(), position);
      QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
      QVERIFY(label->height() >= label->fontMetrics().height());
      QVERIFY(label->height() <= 13);
    }

    // Nothing overlaps, but for the two buttons below the result box, whose
    // boxes share two pixels in the window's design (263 + 202 > 463).
    const QList<QWidget*> controls = form_->ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* a : controls) {
      for (QWidget* b : controls) {
        if (a == b || (a == form_->Button3 && b == form_->Button1) || (a == form_->Button1 && b == form_->Button3)) {
          continue;
        }
        QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + " / " + b->objectName()));
      }
    }
  }

  // Centred on the available desktop, wherever its corner lies: the test
  // also runs with two offscreen screens, one of them left of and above the
  // other (tests/ui/two-screens.json).
  void centredOnTheDesktop() {
    Open();
    Show();
    const QRect desktop = form_->screen()->availableVirtualGeometry();
    const QRect outer = form_->frameGeometry();
    QCOMPARE(outer.center(), desktop.center());
  }

  void tabOrder() {
    Open();
    Show();
    const auto tabs = [this](int count) {
      QList<QWidget*> visited;
      for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
      }
      return visited;
    };
    // Disabled buttons are skipped, and the Result button never has the focus.
    QCOMPARE(tabs(6), (QList<QWidget*>{form_->SecondName, form_->Famelie, form_->Psevdo, form_->DateTimePicker1,
                                       form_->Memo1, form_->FirstName}));
    Type(form_->FirstName, QStringLiteral("Иван"));
    ClickResult();
    form_->FirstName->setFocus();
    QCOMPARE(tabs(8), (QList<QWidget*>{form_->SecondName, form_->Famelie, form_->Psevdo, form_->DateTimePicker1,
                                       form_->Memo1, form_->Button1, form_->Button3, form_->FirstName}));
    QCOMPARE(form_->SpeedButton1->focusPolicy(), Qt::NoFocus);
  }

  void accessibleNames() {
    Open();
    const QList<std::pair<QWidget*, QString>> names = {
        {form_->FirstName, QStringLiteral("Имя (русскими буквами)")},
        {form_->SecondName, QStringLiteral("Отчество")},
        {form_->Famelie, QStringLiteral("Фамилия")},
        {form_->Psevdo, QStringLiteral("Ваш ник")},
        {form_->DateTimePicker1, QStringLiteral("Дата рождения")},
        {form_->SpeedButton1, QStringLiteral("Результат")},
        {form_->Memo1, QStringLiteral("Результат")},
        {form_->Button1, QStringLiteral("Очистить")},
        {form_->Button3, QStringLiteral("Сохранить как")},
    };
    for (const auto& [control, name] : names) QCOMPARE(AccessibleName(control), name);
  }

  void menuBarAndExit() {
    Open();
    Show();
    QCOMPARE(form_->MainMenu1->actions(), (QList<QAction*>{form_->N6, form_->N5}));
    QCOMPARE(form_->N6->text(), QStringLiteral("О программе"));
    QCOMPARE(form_->N5->text(), QStringLiteral("Выход "));
    for (QAction* item : {form_->N6, form_->N5}) {
      QVERIFY(!item->menu());
      QVERIFY(item->shortcuts().isEmpty());
    }
    form_->N5->trigger();
    QVERIFY(!form_->isVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
