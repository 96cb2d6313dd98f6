// What Qt itself draws in the window is Russian like the rest of it, once
// the program has installed Qt's Russian translation: the overwrite
// question's buttons, a text field's context menu and the save dialog. The
// real dialogs are looked at while they are open and then closed.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "qt/QtTranslation.h"
#include "ui/Dialogs.h"

namespace {

// A text as shown, without the "&" that marks an access key and without a
// menu item's shortcut after its tab.
QString Shown(const QString& text) { return text.section(u'\t', 0, 0).remove(u'&'); }

QStringList ShownTexts(const QList<QAbstractButton*>& buttons) {
  QStringList texts;
  for (const QAbstractButton* button : buttons) texts << Shown(button->text());
  return texts;
}

// Closes whatever modal dialog opened instead of the one a test expected.
void RejectDialogs() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
  }
}

}  // namespace

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(zirvelon::qt::InstallQtTranslation(QLocale(QLocale::Russian, QLocale::Russia))); }

  void overwriteQuestionAnswersDaOrNet_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replace");
    QTest::newRow("Да") << QStringLiteral("Да") << true;
    QTest::newRow("Нет") << QStringLiteral("Нет") << false;
  }
  void overwriteQuestionAnswersDaOrNet() {
    QFETCH(QString, answer);
    QFETCH(bool, replace);
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return RejectDialogs();
      buttons = ShownTexts(box->buttons());
      for (QAbstractButton* button : box->buttons()) {
        if (Shown(button->text()) == answer) button->click();
      }
      if (box->isVisible()) box->reject();
    });
    QCOMPARE(zirvelon::ui::ConfirmOverwrite(nullptr, QStringLiteral("/tmp/отчет.html")), replace);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
  }

  void textFieldContextMenuHoldsVstavit() {
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << Shown(action->text());
    QVERIFY2(texts.contains(QStringLiteral("Вставить")), qPrintable(texts.join(u'|')));
  }

  void saveDialogIsRussian() {
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return RejectDialogs();
      seen = true;
      const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      QVERIFY(buttons);
      QCOMPARE(ShownTexts(buttons->buttons()), (QStringList{QStringLiteral("Сохранить"), QStringLiteral("Отмена")}));
      auto* fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
      QVERIFY(fileName);
      QCOMPARE(Shown(fileName->text()), QStringLiteral("Имя файла:"));
    });
    QCOMPARE(zirvelon::ui::GetSaveFileName(nullptr, QStringLiteral("HTML file *.html (*.html)")), std::nullopt);
    QVERIFY(seen);
  }
};

QTEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
