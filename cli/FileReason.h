// Why a file operation of zirvelon-cli failed, in the user's language, by
// the reason that the core tells (files/FileReason.h). A system error
// without a number of the program's own is named in the system's words, EIO
// as "I/O error". A save whose new file is in place but whose folder could
// not be flushed says so.
#pragma once

#include <QString>
#include <filesystem>

#include "files/FileError.h"

namespace zirvelon::cli {

QString FileReason(const FileError& error, const std::filesystem::path& path);

}  // namespace zirvelon::cli
