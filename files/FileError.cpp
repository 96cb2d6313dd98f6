#include "files/FileError.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zirvelon {
namespace {

bool FolderExists(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path parent = path.parent_path();
  return std::filesystem::is_directory(parent.empty() ? "." : parent, ignored);
}

#ifdef _WIN32
// The system's error codes of file operations, as Microsoft documents them.
FileError FromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return FileError(kFileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FileError(kInvalidFilename);
    case ERROR_TOO_MANY_OPEN_FILES: return FileError(kTooManyOpenFiles);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
    case ERROR_PRIVILEGE_NOT_HELD: return FileError(kFileAccessDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED
    case ERROR_FILE_TOO_LARGE: return FileError(kDiskFull);
    default: return FileError::Unmapped(static_cast<int>(code));
  }
}
#endif

}  // namespace

FileError::FileError(int code) : FileError(code, MessageFor(code)) {}

FileError::FileError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

FileError FileError::Unmapped(int systemCode) {
  return FileError(systemCode, "I/O error " + std::to_string(systemCode));
}

std::string FileError::MessageFor(int code) {
  switch (code) {
    case kFileNotFound: return "File not found";
    case kInvalidFilename: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kFileAccessDenied: return "File access denied";
    case kReadBeyondEndOfFile: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    case kInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

FileError MakeFileError(std::error_code error, const std::filesystem::path& path) {
  using std::errc;
#ifdef _WIN32
  if (error.category() == std::system_category()) return FromWindowsError(static_cast<unsigned long>(error.value()));
#endif
  if (error == errc::no_such_file_or_directory) {
    return FileError(FolderExists(path) ? kFileNotFound : kInvalidFilename);
  }
  if (error == errc::not_a_directory || error == errc::filename_too_long) return FileError(kInvalidFilename);
  if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) {
    return FileError(kTooManyOpenFiles);
  }
  if (error == errc::permission_denied || error == errc::operation_not_permitted ||
      error == errc::read_only_file_system || error == errc::is_a_directory || error == errc::text_file_busy) {
    return FileError(kFileAccessDenied);
  }
  if (error == errc::no_space_on_device || error == errc::file_too_large
#ifdef EDQUOT
      || error == std::error_code(EDQUOT, std::generic_category())
#endif
  ) {
    return FileError(kDiskFull);
  }
  return FileError::Unmapped(error.value());
}

FileError FileErrorFromErrno(int errnum, const std::filesystem::path& path) {
  return MakeFileError(std::error_code(errnum, std::generic_category()), path);
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace zirvelon
