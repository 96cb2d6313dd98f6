// An error escaping a handler goes to the default error display, and the
// program goes on.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "tests/TestText.h"
#include "ui/Dialogs.h"
#include "ui/ErrorDisplay.h"

using zirvelon::testing::W;

namespace {

// The run is counted before the throw, so a test can tell that the handler was reached even though
// it never finishes.
class Window : public QWidget {
 public:
  int runs = 0;
  void Fail() {
    ++runs;
    throw std::runtime_error(W("Сбой в обработчике"));
  }
};

}  // namespace

class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void errorOfAHandlerIsShownAndTheProgramGoesOn() {
    zirvelon::ui::DialogScript dialogs;
    Window window;
    auto* button = new QPushButton(&window);
    zirvelon::ui::ConnectHandler(button, &QPushButton::clicked, &window, &Window::Fail);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click shows that the connection and the program survive the first error.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(window.runs, 2);
    // The thrown text has no stop at its end; the display adds one.
    QCOMPARE(dialogs.errors, QStringList(2, QStringLiteral("Сбой в обработчике.")));
  }

  void messageEndingInAStopGetsNoOther() {
    zirvelon::ui::DialogScript dialogs;
    zirvelon::ui::RunHandler(nullptr, [] { throw std::runtime_error("Disk full!"); });
    // A handler that does not throw must add nothing, so the list below holds one entry, with its
    // exclamation mark and no added stop.
    zirvelon::ui::RunHandler(nullptr, [] {});
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("Disk full!")});
  }

  // The real box: the message as its text, the line that explains it
  // beneath (the informative text), the stop icon, one OK.
  void boxShowsTheExplanationBeneathTheMessage() {
    const QString line = QStringLiteral("На диске не хватает места для \"/tmp/отчёт.html\".");
    QString text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Queued first, because the box blocks RunHandler until it is closed. The values are copied
    // out while the box exists.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // If no message box is up, the starting values stay, and the comparisons below fail on the
      // empty text.
      if (!box) return;
      text = box->text();
      informative = box->informativeText();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      // Ends the modal loop of the box, which lets RunHandler return.
      box->accept();
    });
    zirvelon::ui::RunHandler(nullptr,
                             [&] { throw zirvelon::ui::ExplainedError(std::runtime_error("Disk full"), line); });
    QCOMPARE(text, QStringLiteral("Disk full."));
    QCOMPARE(informative, line);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "ErrorDisplayTest.moc"
