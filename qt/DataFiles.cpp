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
  // Only absolute paths count, as the XDG rule says. Qt leaves relative
  // entries of XDG_DATA_DIRS out, but takes XDG_DATA_HOME as it stands,
  // which would search a folder below the working folder; in its place
  // counts the default, ~/.local/share.
  QStringList bases = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  if (!bases.isEmpty() && QDir::isRelativePath(bases.front())) {
    bases.front() = QDir::home().filePath(QStringLiteral(".local/share"));
  }
  QStringList folders;
  for (const QString& base : bases) {
    if (QDir::isAbsolutePath(base)) folders << QDir(base).filePath(QStringLiteral("zirvelon"));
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
