// Why a file operation of zirvelon-cli failed, in the user's language. The
// file error's number gives the kind of failure; a look at the path then
// tells which: a missing file or a missing folder, a folder or a device
// where a file belongs, a file where a folder belongs, or refused permission.
// A system error without a number of the program's own is named in the
// system's words, EIO as "I/O error".
#pragma once

#include <QString>
#include <filesystem>

#include "files/FileError.h"

namespace zirvelon::cli {

QString FileReason(const FileError& error, const std::filesystem::path& path);

}  // namespace zirvelon::cli
