#include "qt/DataFiles.h"

#include <QDir>
#include <QFileInfo>

namespace zirvelon::qt {

std::optional<QString> FindDataFile(const QString& name) {
  // exists() follows links; a link to nowhere counts as no file.
  if (WorkingFolderSearchedFirst() && QFileInfo::exists(name)) return name;
  for (const QString& folder : InstalledDataFolders()) {
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace zirvelon::qt
