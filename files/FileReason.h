// Why a file operation failed, told from the file error's number and a look
// at the path: a missing file or a missing folder, a folder or a device
// where a file belongs, a file where a folder belongs, or refused
// permission. The one rule by which zirvelon-cli and the window name the
// reason, each in its own words.
#pragma once

#include <filesystem>

#include "files/FileError.h"

namespace zirvelon {

enum class FileReason {
  kNoSuchFile,
  kNoSuchFolder,
  kPathPartIsFile,  // a part of the path is a file, not a folder
  kNotAFolder,      // the name stands for a folder, and a file is there
  kInvalidName,
  kIsFolder,  // a folder where a file belongs
  kNotRegularFile,
  kPermissionDenied,
  kTooManyOpenFiles,
  kDiskFull,
  kEndsEarly,
  kNotANumber,
  // The system's own error, without a reason of the program's (EIO, a file
  // size limit): FileError::SystemError() names it.
  kSystem,
};

FileReason ReasonFor(const FileError& error, const std::filesystem::path& path);

}  // namespace zirvelon
