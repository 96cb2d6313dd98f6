// An error escaping a handler goes to the default error display, and the
// program goes on.
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "tests/TestText.h"
#include "ui/Dialogs.h"
#include "ui/ErrorDisplay.h"

using zirvelon::testing::W;

namespace {

class Window : public QWidget {
 public:
  int runs = 0;
  void Fail() {
    ++runs;
    // The message is in Windows-1251 bytes, so the display has to decode it before it can match
    // the QString expected below.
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
    QTest::mouseClick(button, Qt::LeftButton);
    // The second run shows that the first error did not break the connection. Each error adds one
    // entry, with the full stop that the thrown text lacks.
    QCOMPARE(window.runs, 2);
    QCOMPARE(dialogs.errors, QStringList(2, QStringLiteral("Сбой в обработчике.")));
  }

  void messageEndingInAStopGetsNoOther() {
    zirvelon::ui::DialogScript dialogs;
    zirvelon::ui::RunHandler(nullptr, [] { throw std::runtime_error("Disk full!"); });
    // A handler that does not throw must add no entry, so the list below holds the first message
    // alone, its exclamation mark unchanged.
    zirvelon::ui::RunHandler(nullptr, [] {});
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("Disk full!")});
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "ErrorDisplayTest.moc"
