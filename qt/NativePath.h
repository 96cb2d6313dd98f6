// File names on their way from Qt to the core's file layer.
#pragma once

#include <QString>
#include <filesystem>

namespace zirvelon::qt {

// A file name as the operating system spells it: UTF-16 on Windows, the
// file-name encoding that Qt uses for its own files elsewhere.
std::filesystem::path ToPath(const QString& fileName);

}  // namespace zirvelon::qt
