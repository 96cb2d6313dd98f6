// The data folders of Windows (qt/DataFiles.h).
#include "qt/DataFilesWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "qt/DataFiles.h"
#include "resources/Product.h"

namespace zirvelon::qt {

std::optional<QString> RoamingAppData(KnownFolderPathCall call) {
  PWSTR path = nullptr;
  const HRESULT result = call(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  std::optional<QString> folder;
  if (SUCCEEDED(result) && path != nullptr && *path != L'\0') folder = QString::fromWCharArray(path);
  CoTaskMemFree(path);  // also after a failure, and harmless on null
  return folder;
}

QStringList WindowsDataFolders(const std::optional<QString>& roamingAppData, const QString& programFolder) {
  QStringList folders;
  if (roamingAppData) {
    folders << QDir::toNativeSeparators(QDir(*roamingAppData).filePath(QString::fromUtf8(product::kName)));
  }
  folders << QDir::toNativeSeparators(programFolder);
  return folders;
}

QStringList InstalledDataFolders() {
  return WindowsDataFolders(RoamingAppData(), QCoreApplication::applicationDirPath());
}

// QFileInfo compares the two folders as the file system names them, letter
// case aside.
bool WorkingFolderSearchedFirst() {
  return QFileInfo(QDir::currentPath()) != QFileInfo(QCoreApplication::applicationDirPath());
}

}  // namespace zirvelon::qt
