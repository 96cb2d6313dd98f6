/*
 * Opens the About dialog the way a user does, sends it mouse and key events, and compares its
 * text, layout, fonts, focus and position with fixed expectations. Showing the dialog blocks until
 * it closes, so checks cannot simply follow the call: they are passed as a callback that a timer
 * runs inside the modal loop. The callback reaches the dialog through the global pointer Form2,
 * which is expected to be null again once the dialog is closed. What a test needs afterwards is
 * copied into its locals.
 */
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "qt/Clock.h"
#include "qt/Win1251.h"
#include "resources/Product.h"
#include "tests/TestText.h"
#include "ui/AboutUnit2.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"
#include "ui/WindowFont.h"

using zirvelon::testing::W;
using zirvelon::ui::Form2;
using zirvelon::ui::ShowAboutDialog;
namespace product = zirvelon::product;

namespace {

// Runs `open`, which opens the About dialog, and `during` inside the dialog's
// modal loop. Whatever `during` leaves open is closed afterwards, so a failing
// test cannot block. Returns whether the dialog was still open after `during`.
bool RunInDialog(const std::function<void()>& open, const std::function<void()>& during) {
  // The timer must be queued before `open` is called, because `open` returns only once the dialog
  // has closed; the zero delay lets the callback run as soon as the modal loop handles events.
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    // A failed check returns from the lambda it stands in, not from the test. One failing here
    // leaves stayedOpen false; one failing in `during` comes back to the lines below, which still
    // close the dialog.
    QVERIFY2(Form2, "the About dialog is not open");
    during();
    // `during` may already have closed the dialog, so both a null pointer and a hidden window
    // count as closed.
    stayedOpen = Form2 && Form2->isVisible();
    if (stayedOpen) Form2->reject();
  });
  open();
  return stayedOpen;
}

// With no active window given, the dialog is expected on the primary screen.
bool OpenAbout(const std::function<void()>& during, QWidget* activeWindow = nullptr) {
  return RunInDialog([&] { ShowAboutDialog(activeWindow); }, during);
}

// Waits until the dialog has the keyboard, as it has when a user opens it.
// (qWaitForWindowActive would not wait: it counts a dialog as active while
// the window it stands over is.)
bool ActivateDialog() {
  // The wait handles events until the condition holds or its time runs out, and then returns
  // false, so callers check the result.
  Form2->activateWindow();
  return QTest::qWaitFor([] { return QApplication::activeWindow() == Form2; });
}

// Empty parts are kept, so blank lines count: "a\n\nb" gives three entries.
QStringList Lines(const QString& text) { return text.split(QLatin1Char('\n')); }

}  // namespace

// Qt Test runs the private slots as tests, in order of declaration; a slot whose name ends in
// _data supplies the rows for the slot of the same name.
class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The row functions read Form2 only when called inside the modal loop, so it does not matter
  // that no dialog exists while the table is built.
  void opensModallyAndEmptiesForm2WhenClosed_data() {
    QTest::addColumn<std::function<void()>>("close");
    // The explicit std::function gives the value the type of the column; a bare lambda has a type
    // of its own, which would not match.
    QTest::newRow("OK clicked") << std::function<void()>([] { QTest::mouseClick(Form2->Button1, Qt::LeftButton); });
    QTest::newRow("Enter on OK") << std::function<void()>([] { QTest::keyClick(Form2->Button1, Qt::Key_Return); });
    QTest::newRow("Space on OK") << std::function<void()>([] { QTest::keyClick(Form2->Button1, Qt::Key_Space); });
    QTest::newRow("close box") << std::function<void()>([] { Form2->close(); });
  }

  void opensModallyAndEmptiesForm2WhenClosed() {
    QFETCH(std::function<void()>, close);
    // A QPointer turns null when its object is destroyed, which tells a destroyed dialog from one
    // that is merely hidden and no longer in Form2.
    QPointer<QWidget> dialog;
    const bool stayedOpen = OpenAbout([&] {
      dialog = Form2;
      QVERIFY(Form2->isVisible());
      QCOMPARE(QApplication::activeModalWidget(), Form2);
      QCOMPARE(Form2->windowModality(), Qt::ApplicationModal);
      close();
    });
    QVERIFY(!stayedOpen);
    QCOMPARE(Form2, nullptr);
    QVERIFY(dialog.isNull());  // destroyed, not only hidden
  }

  void menuCommandOpensTheDialogOverTheMainWindow() {
    zirvelon::ui::DialogScript dialogs;  // takes the error of a missing shifr.dat
    // Declared before the form, so the fixed time is in force while the form is built and until it
    // is gone.
    const zirvelon::qt::TestClock clock([] { return QDateTime(QDate(2027, 1, 1), QTime(10, 0)); });
    zirvelon::ui::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPointer<QWidget> dialog;
    const bool stayedOpen =
        RunInDialog([&] { form.N6->trigger(); },
                    [&] {
                      dialog = Form2;
                      QCOMPARE(QApplication::activeModalWidget(), Form2);
                      QCOMPARE(Form2->parentWidget(), &form);  // on the main window's screen, above it
                      // Without an active window focusWidget() is null, and the key press below
                      // would have no target.
                      QVERIFY(ActivateDialog());
                      // The key goes to whatever has the focus, not to Button1 by name, so this
                      // also checks that Enter works right after opening.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    });
    QVERIFY(!stayedOpen);
    QVERIFY(dialog.isNull());
    QCOMPARE(Form2, nullptr);
  }

  // QDialog normally rejects on Escape. Here the key must be ignored, while the reject() call in
  // RunInDialog must still close the dialog.
  void escapeDoesNotClose() {
    QVERIFY(OpenAbout([] { QTest::keyClick(Form2->Button1, Qt::Key_Escape); }));
    QCOMPARE(Form2, nullptr);
  }

  void errorWhileShowingStillDestroysTheDialog() {
    // An application-wide filter that fails when the dialog is shown.
    struct FailingShow : QObject {
      QPointer<QObject> shown;
      bool failed = false;
      bool eventFilter(QObject* watched, QEvent* event) override {
        // An application-wide filter sees the events of other objects too, so only the show event
        // of the dialog itself may fail.
        if (event->type() == QEvent::Show && watched == Form2) {
          shown = watched;
          failed = true;
          throw std::runtime_error("cannot show");
        }
        return false;
      }
    } failingShow;
    qApp->installEventFilter(&failingShow);
    QTimer::singleShot(0, [] {
      if (Form2) Form2->reject();  // only if the error did not stop the showing
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowAboutDialog(nullptr));
    qApp->removeEventFilter(&failingShow);
    // Shows that the error came from the filter. Otherwise `shown` would never have been set, and
    // its null check below would prove nothing.
    QVERIFY(failingShow.failed);
    QCOMPARE(Form2, nullptr);
    QVERIFY(failingShow.shown.isNull());
  }

  void showsTheAboutText() {
    // W gives Windows-1251 bytes, so each line of the box is converted with ToCp1251 before it is
    // compared. Trailing spaces are part of the expected text.
    const std::vector<std::string> expected = W({
        "Программа гадания по нумерологии.",
        "Алгоритм взят в книге Орвено ",
        "«ЧЕРНАЯ МАГИЯ». ",
        "",
        "Введите имя, фамилию и имя которым вы ",
        "представляетесь во время знакомства (ник)",
        "В поле даты введите дату своего рождения.",
        "Нажмите кнопку «Результат»",
        "",
        "В текстовом поле вы можете видеть расшифровку ",
        "своего имени и даты. Все поля в программе не являются ",
        "обязательными вы можете гадать по одному или более ",
        "показателю, например, только по имени и имени которым вы ",
        "представляетесь.",
        "",
        product::kAboutDevelopersLines[0],
        product::kAboutDevelopersLines[1],
        product::kAboutDevelopersLines[2],
        "",
        product::kAboutDownloadLine,
        product::kWebAddress,
    });
    OpenAbout([&] {
      const QStringList lines = Lines(Form2->Memo1->toPlainText());
      // Checked before the loop: a mismatch returns here, so expected[i] stays in range. Lines
      // wrapped only on display add none to the 21.
      QCOMPARE(lines.size(), 21);
      for (int i = 0; i < lines.size(); ++i) QCOMPARE(zirvelon::qt::ToCp1251(lines[i]), expected[i]);
    });
  }

  void makerLinesNameTheMakerAndFitWindows1251() {
    // Lines 16 to 18 and 20 are the maker's own words; they are program text
    // like the rest, so Windows-1251 must hold them.
    for (const char* line : {product::kAboutDevelopersLines[0], product::kAboutDevelopersLines[1],
                             product::kAboutDevelopersLines[2], product::kAboutDownloadLine}) {
      // A character that Windows-1251 lacks could not come back unchanged from this round trip.
      QCOMPARE(zirvelon::Cp1251ToUtf8(W(line)), std::string(line));
    }
    QVERIFY(QString::fromUtf8(product::kAboutDownloadLine).contains(QStringLiteral("Zirvelon")));
  }

  void typedTextIsGoneAtTheNextOpening() {
    QString original;
    OpenAbout([&] {
      original = Form2->Memo1->toPlainText();
      Form2->Memo1->moveCursor(QTextCursor::End);
      QTest::keyClicks(Form2->Memo1, QStringLiteral("proba 1"));
      // Proves that the box took the typing; without this, the comparison after the second opening
      // could pass with nothing ever typed.
      QCOMPARE(Form2->Memo1->toPlainText(), original + QStringLiteral("proba 1"));
      Form2->Button1->click();
    });
    OpenAbout([&] { QCOMPARE(Form2->Memo1->toPlainText(), original); });
  }

  void linkClickOpensTheFullAddressOnceAndStaysOpen() {
    zirvelon::ui::DialogScript script;
    QVERIFY(OpenAbout([] {
      QCOMPARE(Form2->Label2->text(), QString::fromUtf8(product::kWebAddressCaption));
      QTest::mouseClick(Form2->Label2, Qt::LeftButton);
    }));
    // Comparing whole lists checks the address and the count together: a second opening would make
    // the list longer. It also makes front() below valid.
    QCOMPARE(script.openedUrls, QList<QUrl>{QUrl(QString::fromUtf8(product::kWebAddress))});
    QCOMPARE(script.openedUrls.front().scheme(), QStringLiteral("https"));
  }

  void otherClicksOpenNothing() {
    zirvelon::ui::DialogScript script;
    QVERIFY(OpenAbout([] {
      QCOMPARE(Form2->Label1->text(), QString::fromUtf8(product::kCopyrightNotice));
      QTest::mouseClick(Form2->Label1, Qt::LeftButton);
      QTest::mouseClick(Form2->Label2, Qt::RightButton);
      // Pressed on the link but let go outside it.
      QTest::mousePress(Form2->Label2, Qt::LeftButton);
      // The point is relative to the label: with Label2 at (264, 3), (-20, 40) is (244, 43) in the
      // dialog, over the text box.
      QTest::mouseRelease(Form2->Label2, Qt::LeftButton, {}, QPoint(-20, 40));
    }));
    QVERIFY(script.openedUrls.isEmpty());
  }

  void focusOnOkThenTabToTheTextBoxWhereEnterBreaksTheLine() {
    QVERIFY(OpenAbout([] {
      QVERIFY(ActivateDialog());
      QCOMPARE(QApplication::focusWidget(), Form2->Button1);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), Form2->Memo1);

      // Counted afresh, so the check depends on the two added breaks, one from the main Enter key
      // and one from the keypad's, not on the length of the text.
      const int lines = Lines(Form2->Memo1->toPlainText()).size();
      QTest::keyClick(Form2->Memo1, Qt::Key_Return);
      QTest::keyClick(Form2->Memo1, Qt::Key_Enter);
      QCOMPARE(Lines(Form2->Memo1->toPlainText()).size(), lines + 2);
      QVERIFY(Form2->isVisible());

      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Tab moves on, it types nothing
      QCOMPARE(QApplication::focusWidget(), Form2->Button1);
      QVERIFY(!Form2->Memo1->toPlainText().contains(QLatin1Char('\t')));
    }));
  }

  void layout() {
    OpenAbout([] {
      QCOMPARE(Form2->windowTitle(), QStringLiteral("О программе..."));
      QCOMPARE(Form2->size(), QSize(410, 277));
      // Equal minimum and maximum sizes keep the user from resizing the dialog.
      QCOMPARE(Form2->minimumSize(), QSize(410, 277));
      QCOMPARE(Form2->maximumSize(), QSize(410, 277));

      QCOMPARE(Form2->Memo1->geometry(), QRect(6, 26, 395, 207));
      QCOMPARE(Form2->Button1->geometry(), QRect(6, 245, 395, 20));
      QCOMPARE(Form2->Button1->text(), QStringLiteral("OK"));
      // Labels sit at their places and fit their texts, inside the dialog.
      QCOMPARE(Form2->Label1->pos(), QPoint(6, 6));
      QCOMPARE(Form2->Label2->pos(), QPoint(264, 3));
      for (const QLabel* label : {Form2->Label1, Form2->Label2}) {
        // Only the positions of the labels are fixed; their sizes follow the font and the text.
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(Form2->rect().contains(label->geometry()));
      }
      QVERIFY(Form2->Label1->geometry().right() < Form2->Label2->geometry().left());
      // QRect::bottom() is the last row inside the rectangle, so with its top at 3 and Memo1 at
      // 26, Label2 may be at most 23 pixels high.
      QVERIFY(Form2->Label2->geometry().bottom() < Form2->Memo1->geometry().top());
      QVERIFY(Form2->Button1->fontMetrics().height() <= Form2->Button1->height());
    });
  }

  void fontsAndLook() {
    OpenAbout([] {
      // Character heights of the dialog's design, in the windows' font.
      struct Expected {
        const QWidget* widget;
        int characterHeight;
        bool bold;
      };
      for (const Expected& e :
           {Expected{Form2, 14, false}, Expected{Form2->Button1, 14, false}, Expected{Form2->Label1, 11, true},
            Expected{Form2->Label2, 13, true}, Expected{Form2->Memo1, 11, false}}) {
        QCOMPARE(e.widget->font(), zirvelon::ui::WindowFont(e.characterHeight, e.bold));
      }
      QCOMPARE(Form2->palette().color(Form2->backgroundRole()), Form2->palette().color(QPalette::Button));
      const QLabel* link = Form2->Label2;
      QCOMPARE(link->palette().color(link->foregroundRole()), QColor(0, 0, 128));
      QCOMPARE(Form2->Label2->cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(Form2->Label1->cursor().shape(), Qt::ArrowCursor);
    });
  }

  void controlsBehaveAsATextBoxAndAPlainButton() {
    OpenAbout([] {
      QVERIFY(!Form2->Memo1->isReadOnly());
      QCOMPARE(Form2->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QCOMPARE(Form2->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      const Qt::WindowFlags flags = Form2->windowFlags();
      // CustomizeWindowHint turns off the default title bar buttons, so the close button has to be
      // requested by its own flag.
      QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
      QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
      QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    });
  }

  void centredOnTheScreenOfTheActiveWindow() {
    QWidget mainWindow;
    mainWindow.resize(561, 379);
    mainWindow.show();
    // The cast gives both list elements the same type; a plain nullptr would keep the loop from
    // deducing one.
    for (QWidget* activeWindow : {static_cast<QWidget*>(nullptr), &mainWindow}) {
      OpenAbout(
          [&] {
            const QScreen* screen = activeWindow ? activeWindow->screen() : QGuiApplication::primaryScreen();
            const QRect area = screen->geometry();
            const QRect frame = Form2->frameGeometry();
            // The frame, title bar included, is centred on the whole screen, not on the area left
            // by a taskbar. A 410 by 277 frame on a 1920 by 1080 screen would start at (755, 401),
            // as integer division drops the half.
            QCOMPARE(frame.topLeft(),
                     area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
          },
          activeWindow);
    }
  }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
