/*
 * Hands Windows the name as wide characters, so no narrow code page can garble it.
 */
#include "qt/NativePath.h"

#include <QFile>

namespace zirvelon::qt {

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
  return std::filesystem::path(fileName.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

}  // namespace zirvelon::qt
