/*
 * Checks how a text box's content is split into display lines, how a report's extension is
 * appended, and how the save dialog looks and opens. The display-line tests fill a shown box and
 * compare what DisplayLines returns for it. The dialog tests queue a zero timer before calling
 * GetSaveFileName, because that call blocks until the dialog closes. The timer's callback then
 * inspects the modal dialog and rejects it, so the call returns nullopt. A flag set in the
 * callback proves afterwards that the dialog was really reached.
 */
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "ui/Dialogs.h"
#include "ui/ReportFile.h"

using zirvelon::ui::DisplayLines;

class ReportFileTest : public QObject {
  Q_OBJECT

 private:
  // A shown box of the result box's kind: word wrap at its width.
  static std::unique_ptr<QPlainTextEdit> Box(const QString& text, int width = 293) {
    auto box = std::make_unique<QPlainTextEdit>();
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->resize(width, 339);
    box->setPlainText(text);
    box->show();
    // QVERIFY returns without a value on failure, which a function returning a pointer can't do,
    // hence the lambda. A failure is recorded, but the box is still returned.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(box.get())); }();
    return box;
  }

 private slots:
  void lastEmptyLineIsNotCounted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty box") << QString() << QStringList();
    QTest::newRow("lines each ending in a break") << "a\nb\n" << QStringList{"a", "b"};
    // The text holds three blocks, "a" and two empty ones, and just the last is dropped.
    QTest::newRow("the listing's final empty line") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("no final break") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("one empty line") << "\n" << QStringList{""};
  }
  void lastEmptyLineIsNotCounted() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(DisplayLines(*Box(text)), lines);
  }

  // Unwrapped, the text would give four lines: the words, an empty line, "Число" and the words
  // again. More than six therefore means that wrapping took place.
  void longLineGivesOneLineForEachDisplayLine() {
    const QString words = QString("Двойка — число союза и согласия, ").repeated(8).trimmed();
    const auto box = Box(words + "\n\nЧисло\n" + words + "\n");
    const QStringList lines = DisplayLines(*box);
    QVERIFY(lines.size() > 6);
    const qsizetype first = lines.indexOf("");
    QVERIFY(first > 1);  // the first text took several display lines
    // Joining with nothing between restores the text because each display line keeps the space it
    // was wrapped at.
    QCOMPARE(lines.mid(0, first).join(QString()), words);
    QCOMPARE(lines.at(first + 1), QString("Число"));
    QCOMPARE(lines.mid(first + 2).join(QString()), words);
    const QFontMetrics metrics(box->font());
    // The space at a wrap may hang past the edge, so it is trimmed before measuring.
    for (const QString& line : lines) QVERIFY(metrics.horizontalAdvance(line.trimmed()) <= box->viewport()->width());
  }

  void blocksOutOfViewAreCounted() {
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QString("строка %1").arg(i);
    // At a height of 339 pixels most of the 200 blocks lie below the visible part.
    const auto box = Box(many.join('\n') + '\n');
    QCOMPARE(DisplayLines(*box), many);
  }

  void extensionIsAppendedOnlyWithoutOne() {
    // The dot in "dir.d" belongs to the folder, so the file name still counts as having no
    // extension.
    QCOMPARE(zirvelon::ui::WithReportExtension("/tmp/dir.d/отчет"), QString("/tmp/dir.d/отчет.html"));
    QCOMPARE(zirvelon::ui::WithReportExtension("/tmp/отчет.HTML"), QString("/tmp/отчет.HTML"));
  }

  // The real dialog, looked at while it is open and then cancelled.
  void saveDialogShowsTheFilterWithoutItsPattern() {
    bool seen = false;
    // The callback runs inside the dialog's own event loop, while this method is still on the
    // stack, so capturing by reference holds.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {  // not the dialog in front: close whatever opened, and fail below
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (auto* other = qobject_cast<QDialog*>(window)) other->reject();
        }
        return;
      }
      seen = true;
      // A failed check returns from the callback at once. Without this guard the dialog would then
      // stay open and GetSaveFileName would never return.
      const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      QCOMPARE(dialog->nameFilters(), QStringList{"HTML file *.html (*.html)"});
      QVERIFY(dialog->testOption(QFileDialog::HideNameFilterDetails));
      QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
      QVERIFY(!dialog->testOption(QFileDialog::ReadOnly));
      QVERIFY(dialog->defaultSuffix().isEmpty());
      QVERIFY(dialog->isSizeGripEnabled());
      auto* filters = dialog->findChild<QComboBox*>("fileTypeCombo");
      QVERIFY(filters);
      QCOMPARE(filters->count(), 1);
      // Hiding the details strips just the pattern in parentheses; the first "*.html" is part of
      // the filter's name and stays.
      QCOMPARE(filters->itemText(0), QString("HTML file *.html"));
    });
    QCOMPARE(zirvelon::ui::GetSaveFileName(nullptr, "HTML file *.html (*.html)"), std::nullopt);
    QVERIFY(seen);
  }

  // Opened on a folder, the dialog names a folder's type in Russian, as it
  // does a file's, and shows the size, type and date columns whole; opened
  // on a file's path, it opens in its folder with the name filled in.
  void saveDialogShowsFoldersInRussianAndItsColumnsWhole() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Отчёты")));
    QFile file(folder.filePath(QStringLiteral("отчет.html")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(15000, 'x'));
    file.close();
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
      // QFileInfo compares the locations themselves, so a temporary folder reached through a
      // symbolic link still matches.
      QCOMPARE(QFileInfo(dialog->directory().path()), QFileInfo(folder.path()));
      QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("отчет"));
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(view);
      const QAbstractItemModel* model = view->model();
      // The file model fills in the background, so the check waits for both entries, the folder
      // and the file.
      QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);
      // Every text of the three columns fits its column, once they are set.
      const auto allFit = [&] {
        for (int row = 0; row < 2; ++row) {
          // Column 0, the name, is left out: it may be cut short.
          for (int column = 1; column < 4; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            if (view->sizeHintForIndex(index).width() > view->columnWidth(column)) return false;
          }
        }
        return true;
      };
      QTRY_VERIFY(allFit());
      // The folder is found by its name, so the check doesn't depend on the sort order.
      for (int row = 0; row < 2; ++row) {
        const QModelIndex name = model->index(row, 0, view->rootIndex());
        const QString type = model->index(row, 2, view->rootIndex()).data().toString();
        if (name.data().toString() == QStringLiteral("Отчёты")) QCOMPARE(type, QStringLiteral("Папка"));
      }
      // The columns together must fit the view, or it would need to scroll sideways.
      QVERIFY(view->header()->length() <= view->viewport()->width());
    });
    QCOMPARE(zirvelon::ui::GetSaveFileName(nullptr, "HTML file *.html (*.html)", folder.filePath("отчет")),
             std::nullopt);
    QVERIFY(seen);
  }
};

QTEST_MAIN(ReportFileTest)
#include "ReportFileTest.moc"
