#include "ui/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include "files/FileError.h"

namespace zirvelon::ui {
namespace {

DialogScript* script = nullptr;

constexpr int kMinimumBoxWidth = 240;

}  // namespace

DialogScript::DialogScript() { script = this; }
DialogScript::~DialogScript() { script = nullptr; }

void ShowError(QWidget* parent, const QString& message) {
  const QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
  if (script) {
    script->errors << text;
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
  // Qt fits the box to a short text so tightly that the window manager has
  // to shorten the caption beside its frame buttons; a blank row of the
  // box's own grid keeps it wide enough.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(kMinimumBoxWidth, 0), grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& filter) {
  if (script) {
    script->saveFilters << filter;
    if (script->nextSaveFileNames.empty() || !script->nextSaveFileNames.front()) {
      if (!script->nextSaveFileNames.empty()) script->nextSaveFileNames.pop_front();
      return std::nullopt;
    }
    const QString name = *script->nextSaveFileNames.front();
    script->nextSaveFileNames.pop_front();
    return name;
  }
  QFileDialog dialog(parent, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the caller asks about the final name
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // "Name (*.ext)" shows as "Name"
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

bool ConfirmOverwrite(QWidget* parent, const QString& path) {
  if (script) {
    script->overwriteQuestions << path;
    if (script->nextOverwriteAnswers.empty()) return false;
    const bool answer = script->nextOverwriteAnswers.front();
    script->nextOverwriteAnswers.pop_front();
    return answer;
  }
  const QString text = QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(path);
  return QMessageBox::question(parent, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void OpenUrl(const QUrl& url) {
  if (script) {
    script->openedUrls << url;
    return;
  }
  QDesktopServices::openUrl(url);
}

}  // namespace zirvelon::ui
