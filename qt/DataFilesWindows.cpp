// The data folders of Windows (qt/DataFiles.h).
#include <windows.h>
// windows.h first: the shell's header builds on it.
#include <shlobj.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "qt/DataFiles.h"
#include "resources/Product.h"

namespace zirvelon::qt {
namespace {

// The user's roaming application data folder, %APPDATA%; nothing when the
// system gives none, as for an account without a profile.
std::optional<QString> RoamingAppData() {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  std::optional<QString> folder;
  if (SUCCEEDED(result) && path != nullptr && *path != L'\0') folder = QString::fromWCharArray(path);
  CoTaskMemFree(path);  // also after a failure, and harmless on null
  return folder;
}

QString ProgramFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

}  // namespace

QStringList InstalledDataFolders() {
  QStringList folders;
  if (const std::optional<QString> roaming = RoamingAppData()) {
    folders << QDir::toNativeSeparators(QDir(*roaming).filePath(QString::fromUtf8(product::kName)));
  }
  folders << ProgramFolder();
  return folders;
}

// QFileInfo compares the two folders as the file system names them, letter
// case aside.
bool WorkingFolderSearchedFirst() { return QFileInfo(QDir::currentPath()) != QFileInfo(ProgramFolder()); }

}  // namespace zirvelon::qt
