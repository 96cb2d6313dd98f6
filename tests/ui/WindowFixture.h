// The main window of a widget test: opened in a fresh working folder of its
// own, where a shifr.dat of nine long interpretations can be written, with
// every dialog answered by a script, and a clock that stands still on the
// 1st of January (kWindowTestNow), so that no test reads the real clock and
// one-digit parts of a typed date equal today's. The installed data folders, where the
// window looks for shifr.dat next, are empty folders of the test's own, so
// that an installed Zirvelon on the machine changes nothing.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "qt/Clock.h"
#include "qt/Win1251.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

namespace zirvelon::testing {

// The interpretation of number n in the test's shifr.dat, long enough to
// wrap over several display lines of the result box.
inline QString Interpretation(int n) {
  return QStringLiteral("Толкование числа %1:%2").arg(n).arg(QStringLiteral(" и так далее").repeated(20));
}

inline const QDateTime kWindowTestNow(QDate(2027, 1, 1), QTime(10, 0));

class WindowFixture {
 protected:
  void EnterFreshFolder() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
    dataFolders_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dataFolders_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolders_->filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataFolders_->filePath(QStringLiteral("system"))));
  }

  // Where an installation would put shifr.dat, made on demand.
  QString InstalledDataFolder() const {
    const QString folder = dataFolders_->filePath(QStringLiteral("system/zirvelon"));
    QDir().mkpath(folder);
    return folder;
  }

  // A shifr.dat of the nine interpretations, in the working folder unless
  // told otherwise.
  void WriteTexts(const QString& path = QStringLiteral("shifr.dat")) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int n = 1; n <= 9; ++n) {
      file.write(qt::ToCp1251(Interpretation(n) + QStringLiteral("\r\n@ %1\r\n").arg(n + 1)).c_str());
    }
  }

  void CreateForm() {
    dialogs_ = std::make_unique<ui::DialogScript>();
    form_ = std::make_unique<ui::TForm1>();
  }

  // The window and its script gone, back in the folder the test began in.
  void CloseWindow() {
    form_.reset();
    dialogs_.reset();
    QDir::setCurrent(startFolder_);
    folder_.reset();
    dataFolders_.reset();
  }

  QString startFolder_ = QDir::currentPath();
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QTemporaryDir> dataFolders_;
  std::unique_ptr<ui::DialogScript> dialogs_;
  std::unique_ptr<ui::TForm1> form_;
  qt::TestClock testClock_{[] { return kWindowTestNow; }};
};

}  // namespace zirvelon::testing
