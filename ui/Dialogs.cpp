#include "ui/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QStandardPaths>

#include "files/FileError.h"
#include "files/NativeFile.h"
#include "qt/NativePath.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <commdlg.h>
// The system's header makes the name a macro for its own function.
#undef GetSaveFileName

#include <algorithm>
#include <string>
#include <vector>
#else
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#endif

namespace zirvelon::ui {
namespace {

DialogScript* script = nullptr;

constexpr int kMinimumBoxWidth = 240;

#ifdef _WIN32

// The filter "Name (*.ext)" as the system's dialog takes it: the name, then
// the pattern, each closed by a NUL, and one more NUL at the end.
std::wstring SystemFilter(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(u'(');
  const QString name = open > 0 ? filter.left(open).trimmed() : filter;
  const QString pattern = open > 0 ? filter.mid(open + 1).chopped(1) : filter;
  return (name + QChar() + pattern + QChar() + QChar()).toStdWString();
}

// The system's own dialog, GetSaveFileNameW, without a default extension:
// the name comes back as the user typed it. Qt's dialog on Windows would
// give the system's dialog the filter's suffix as one, which the system
// then appends to every name that lacks it ("report.txt.html").
std::optional<QString> ShowSaveDialog(QWidget* parent, const QString& filter, const QString& start) {
  const std::wstring filters = SystemFilter(filter);
  const QFileInfo startInfo(start);
  const bool startIsFolder = start.isEmpty() || startInfo.isDir();
  const std::wstring folder = QDir::toNativeSeparators(startIsFolder ? start : startInfo.absolutePath()).toStdWString();
  std::vector<wchar_t> file(32768, L'\0');
  if (!startIsFolder) {
    const std::wstring name = startInfo.fileName().toStdWString();
    std::copy(name.begin(), name.begin() + std::min(name.size(), file.size() - 1), file.begin());
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return QDir::fromNativeSeparators(QString::fromWCharArray(file.data()));
}

#else

// The type column's word for a folder: Qt's Russian translation lacks the
// text of its file icon provider, and the column would say "Folder" beside
// the Russian names of the file types.
class RussianFolderType : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QStringLiteral("Папка") : QFileIconProvider::type(info);
  }
};

// Qt's own dialog opens wide enough for its columns of size, type and date
// to take the width of their texts once a folder is read, and for the name
// column to take the rest; the places at its side show their names whole.
void FitColumns(QFileDialog& dialog) {
  const QRect screen = dialog.screen()->availableGeometry();
  dialog.resize(
      std::min(screen.width() * 9 / 10, std::max(dialog.width(), dialog.fontMetrics().averageCharWidth() * 110)),
      dialog.height());
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (view && model) {
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
      for (int column = 1; column < view->header()->count(); ++column) view->resizeColumnToContents(column);
    });
  }
  auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  if (places && splitter && splitter->count() == 2) {
    const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->spacing() * 2 + 8;
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({placesWidth, sizes.value(0) + sizes.value(1) - placesWidth});
  }
}

// Qt's own dialog.
std::optional<QString> ShowSaveDialog(QWidget* parent, const QString& filter, const QString& start) {
  RussianFolderType types;  // outlives the dialog, whose folder reader uses it
  QFileDialog dialog(parent, QString(), QString(), filter);
  dialog.setIconProvider(&types);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the caller asks about the final name
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // "Name (*.ext)" shows as "Name"
  dialog.setSizeGripEnabled(true);
  const QFileInfo startInfo(start);
  if (start.isEmpty() || startInfo.isDir()) {
    dialog.setDirectory(start);
  } else {
    dialog.setDirectory(startInfo.absolutePath());
    dialog.selectFile(startInfo.fileName());
  }
  FitColumns(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

#endif

}  // namespace

DialogScript::DialogScript() { script = this; }
DialogScript::~DialogScript() { script = nullptr; }

void ShowError(QWidget* parent, const QString& message, const QString& details) {
  const QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
  if (script) {
    script->errors << text;
    script->errorDetails << details;
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.setInformativeText(details);
  // Qt fits the box to a short text so tightly that the window manager has
  // to shorten the caption beside its frame buttons; a blank row of the
  // box's own grid keeps it wide enough.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(kMinimumBoxWidth, 0), grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& filter, const QString& start) {
  if (script) {
    script->saveFilters << filter;
    script->saveStarts << start;
    if (script->nextSaveFileNames.empty() || !script->nextSaveFileNames.front()) {
      if (!script->nextSaveFileNames.empty()) script->nextSaveFileNames.pop_front();
      return std::nullopt;
    }
    const QString name = *script->nextSaveFileNames.front();
    script->nextSaveFileNames.pop_front();
    return name;
  }
  return ShowSaveDialog(parent, filter, start);
}

QString FirstSaveFolder() {
  const QFileInfo working(QDir::currentPath());
  if (working != QFileInfo(QCoreApplication::applicationDirPath()) &&
      MayCreateFilesIn(qt::ToPath(working.absoluteFilePath()))) {
    return working.absoluteFilePath();
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool ConfirmOverwrite(QWidget* parent, const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  if (script) {
    script->overwriteQuestions << shown;
    if (script->nextOverwriteAnswers.empty()) return false;
    const bool answer = script->nextOverwriteAnswers.front();
    script->nextOverwriteAnswers.pop_front();
    return answer;
  }
  const QString text = QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(shown);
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
