#include <QComboBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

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
    [&] { QVERIFY(QTest::qWaitForWindowExposed(box.get())); }();
    return box;
  }

 private slots:
  void lastEmptyLineIsNotCounted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty box") << QString() << QStringList();
    QTest::newRow("lines each ending in a break") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("the listing's final empty line") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("no final break") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("one empty line") << "\n" << QStringList{""};
  }
  void lastEmptyLineIsNotCounted() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(DisplayLines(*Box(text)), lines);
  }

  void longLineGivesOneLineForEachDisplayLine() {
    const QString words = QString("Двойка — число союза и согласия, ").repeated(8).trimmed();
    const auto box = Box(words + "\n\nЧисло\n" + words + "\n");
    const QStringList lines = DisplayLines(*box);
    QVERIFY(lines.size() > 6);
    const qsizetype first = lines.indexOf("");
    QVERIFY(first > 1);  // the first text took several display lines
    QCOMPARE(lines.mid(0, first).join(QString()), words);
    QCOMPARE(lines.at(first + 1), QString("Число"));
    QCOMPARE(lines.mid(first + 2).join(QString()), words);
    const QFontMetrics metrics(box->font());
    for (const QString& line : lines) QVERIFY(metrics.horizontalAdvance(line.trimmed()) <= box->viewport()->width());
  }

  void blocksOutOfViewAreCounted() {
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QString("строка %1").arg(i);
    const auto box = Box(many.join('\n') + '\n');
    QCOMPARE(DisplayLines(*box), many);
  }

  void extensionIsAppendedOnlyWithoutOne() {
    QCOMPARE(zirvelon::ui::WithReportExtension("/tmp/dir.d/отчет"), QString("/tmp/dir.d/отчет.html"));
    QCOMPARE(zirvelon::ui::WithReportExtension("/tmp/отчет.HTML"), QString("/tmp/отчет.HTML"));
  }

  // The real dialog, looked at while it is open and then cancelled.
  void saveDialogShowsTheFilterWithoutItsPattern() {
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {  // not the dialog in front: close whatever opened, and fail below
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (auto* other = qobject_cast<QDialog*>(window)) other->reject();
        }
        return;
      }
      seen = true;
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
      QCOMPARE(filters->itemText(0), QString("HTML file *.html"));
    });
    QCOMPARE(zirvelon::ui::GetSaveFileName(nullptr, "HTML file *.html (*.html)"), std::nullopt);
    QVERIFY(seen);
  }
};

QTEST_MAIN(ReportFileTest)
#include "ReportFileTest.moc"
