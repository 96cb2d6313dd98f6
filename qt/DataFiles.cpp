#include "qt/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zirvelon::qt {

QStringList InstalledDataFolders() {
#ifdef _WIN32
  return {QDir::toNativeSeparators(QCoreApplication::applicationDirPath())};
#else
  QStringList folders;
  for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    folders << QDir(base).filePath(QStringLiteral("zirvelon"));
  }
  folders.removeDuplicates();
  return folders;
#endif
}

std::optional<QString> FindDataFile(const QString& name) {
  // exists() follows links; a link to nowhere counts as no file.
  if (QFileInfo::exists(name)) return name;
  for (const QString& folder : InstalledDataFolders()) {
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace zirvelon::qt
