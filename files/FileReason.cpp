#include "files/FileReason.h"

#include <system_error>

namespace zirvelon {
namespace {

namespace fs = std::filesystem;

fs::file_status StatusOf(const fs::path& path) {
  std::error_code ignored;
  return fs::status(path, ignored);
}

// Why the folder that should hold path is not there: it is missing, or a
// part of the path is a file.
FileReason FolderReason(const fs::path& path) {
  for (fs::path folder = path.parent_path(); !folder.empty() && folder != folder.parent_path();
       folder = folder.parent_path()) {
    const fs::file_status status = StatusOf(folder);
    if (!fs::exists(status)) continue;
    if (!fs::is_directory(status)) return FileReason::kPathPartIsFile;
    break;
  }
  return FileReason::kNoSuchFolder;
}

bool FolderHolds(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return fs::is_directory(StatusOf(parent.empty() ? fs::path(".") : parent));
}

}  // namespace

FileReason ReasonFor(const FileError& error, const fs::path& path) {
  if (!error.IsOwnReason()) return FileReason::kSystem;
  const fs::file_status status = StatusOf(path);
  switch (error.Code()) {
    case kFileNotFound: return FolderHolds(path) ? FileReason::kNoSuchFile : FolderReason(path);
    case kInvalidFilename:
      if (!FolderHolds(path)) return FolderReason(path);
      if (fs::exists(status) && !fs::is_directory(status)) return FileReason::kNotAFolder;
      return FileReason::kInvalidName;
    case kFileAccessDenied:
      if (fs::is_directory(status)) return FileReason::kIsFolder;
      if (fs::exists(status) && !fs::is_regular_file(status)) return FileReason::kNotRegularFile;
      return FileReason::kPermissionDenied;
    case kTooManyOpenFiles: return FileReason::kTooManyOpenFiles;
    case kDiskFull:
      // A file size limit (ulimit -f) is no full disk: the system says what it is.
      if (error.SystemError() == std::errc::file_too_large) return FileReason::kSystem;
      return FileReason::kDiskFull;
    case kReadBeyondEndOfFile: return FileReason::kEndsEarly;
    case kInvalidNumericInput: return FileReason::kNotANumber;
    default: return FileReason::kSystem;
  }
}

}  // namespace zirvelon
