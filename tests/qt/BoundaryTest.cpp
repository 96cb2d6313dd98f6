/*
 * Tests the Qt side of paths, the clock and the data folders, in private slots that Qt Test finds
 * and runs. The clock test replaces the system time through nested TestClock objects. The folder
 * test changes the process environment and puts it back; its rows come from the slot of the same
 * name with the ending _data.
 */
#include <QTest>

#include "qt/Clock.h"
#include "qt/DataFiles.h"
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
        // Today has to take its day from the same clock as Now.
        QCOMPARE(zirvelon::qt::Today(), inner.date());
      }
      QCOMPARE(Now(), outer);
    }
    // With both test clocks gone the system time is back; a minute is allowed for the time between
    // the two calls.
    QVERIFY(qAbs(Now().secsTo(QDateTime::currentDateTime())) < 60);
  }

  // The installed data folders from XDG_DATA_HOME and XDG_DATA_DIRS: only
  // absolute paths count; a relative data home gives way to the default.
  void installedDataFolders_data() {
    QTest::addColumn<QByteArray>("dataHome");  // null: unset
    QTest::addColumn<QByteArray>("dataDirs");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("unset") << QByteArray() << QByteArray()
                           << QStringList{"/home/u/.local/share/zirvelon", "/usr/local/share/zirvelon",
                                          "/usr/share/zirvelon"};
    QTest::newRow("absolute paths") << QByteArray("/h") << QByteArray("/a:/b")
                                    << QStringList{"/h/zirvelon", "/a/zirvelon", "/b/zirvelon"};
    QTest::newRow("relative data home") << QByteArray("rel") << QByteArray("/a")
                                        << QStringList{"/home/u/.local/share/zirvelon", "/a/zirvelon"};
    // Of rel, /a and ./b only /a is absolute, so it alone follows the data home.
    QTest::newRow("relative data folder")
        << QByteArray("/h") << QByteArray("rel:/a:./b") << QStringList{"/h/zirvelon", "/a/zirvelon"};
  }
  void installedDataFolders() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, folders);
    const QByteArray home = qgetenv("HOME"), oldHome = qgetenv("XDG_DATA_HOME"), oldDirs = qgetenv("XDG_DATA_DIRS");
    // A null value removes the variable, while an empty one would set it to an empty text.
    const auto set = [](const char* name, const QByteArray& value) {
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
    };
    qputenv("HOME", "/home/u");
    set("XDG_DATA_HOME", dataHome);
    set("XDG_DATA_DIRS", dataDirs);
    // The result is held until the environment is restored: QCOMPARE leaves the function on a
    // failure, and the changed variables would then stay for whatever runs next.
    const QStringList found = zirvelon::qt::InstalledDataFolders();
    qputenv("HOME", home);
    set("XDG_DATA_HOME", oldHome.isEmpty() ? QByteArray() : oldHome);
    set("XDG_DATA_DIRS", oldDirs.isEmpty() ? QByteArray() : oldDirs);
    QCOMPARE(found, folders);
  }
};

QTEST_GUILESS_MAIN(BoundaryTest)
#include "BoundaryTest.moc"
