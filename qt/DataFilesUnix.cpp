// The data folders of Linux and other XDG desktops (qt/DataFiles.h).
#include <QDir>
#include <QStandardPaths>

#include "qt/DataFiles.h"

namespace zirvelon::qt {

QStringList InstalledDataFolders() {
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
}

bool WorkingFolderSearchedFirst() { return true; }

}  // namespace zirvelon::qt
