#include <QTest>

#include "qt/Clock.h"
#include "qt/NativePath.h"

using zirvelon::qt::Now;
using zirvelon::qt::TestClock;

class BoundaryTest : public QObject {
  Q_OBJECT

 private slots:
  void pathKeepsItsCharacters() {
    QCOMPARE(QString::fromStdString(zirvelon::qt::ToPath("/tmp/отчёт 中文.html").string()),
             QString("/tmp/отчёт 中文.html"));
  }

  // A test clock stands in for the system clock while it exists; one inside
  // another gives the outer one back when it ends.
  void testClocksNestAndGiveWay() {
    const QDateTime outer(QDate(2024, 6, 7), QTime(12, 0)), inner(QDate(1999, 12, 31), QTime(23, 59, 59));
    {
      const TestClock first([&] { return outer; });
      {
        const TestClock second([&] { return inner; });
        QCOMPARE(Now(), inner);
        QCOMPARE(zirvelon::qt::Today(), inner.date());
      }
      QCOMPARE(Now(), outer);
    }
    QVERIFY(qAbs(Now().secsTo(QDateTime::currentDateTime())) < 60);
  }
};

QTEST_GUILESS_MAIN(BoundaryTest)
#include "BoundaryTest.moc"
