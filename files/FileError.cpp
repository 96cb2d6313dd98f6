/*
 * Turns system error codes into the program's own error numbers and messages. FileErrorFromErrno
 * passes an errno value to MakeFileError, and CodeFor picks the number by the error's category.
 * When it finds none it gives 0, which makes the FileError show the system's own number. The path
 * serves only to tell a missing file from a missing folder.
 */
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
  // A bare file name has an empty parent and means the current folder. The overload with an error
  // code does not throw; a folder that cannot be examined counts as missing.
  return std::filesystem::is_directory(parent.empty() ? "." : parent, ignored);
}

// Keep these numbers in step with MessageFor, or IsOwnReason() and the message text would
// disagree.
bool IsOwnCode(int code) {
  switch (code) {
    case kFileNotFound:
    case kInvalidFilename:
    case kTooManyOpenFiles:
    case kFileAccessDenied:
    case kReadBeyondEndOfFile:
    case kDiskFull:
    case kInvalidNumericInput: return true;
    default: return false;
  }
}

#ifdef _WIN32
// The program's number for the system's error codes of file operations, as
// Microsoft documents them; 0 for the others.
int FromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kInvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
    case ERROR_PRIVILEGE_NOT_HELD: return kFileAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED
    case ERROR_FILE_TOO_LARGE: return kDiskFull;
    // 0 is no error number of the program, so it can mark a code left to be shown as "I/O error
    // N".
    default: return 0;
  }
}
#endif

}  // namespace

FileError::FileError(int code) : std::runtime_error(MessageFor(code)), code_(code), ownReason_(IsOwnCode(code)) {}

FileError::FileError(std::error_code systemError, int code)
    : std::runtime_error(code != 0 ? MessageFor(code) : "I/O error " + std::to_string(systemError.value())),
      code_(code != 0 ? code : systemError.value()),
      ownReason_(code != 0),
      systemError_(systemError) {}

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

namespace {

// The program's number for the system's error, 0 where it has none.
int CodeFor(std::error_code error, const std::filesystem::path& path) {
  using std::errc;
#ifdef _WIN32
  // A system-category error is settled here, even with 0; the comparisons below then serve errno
  // values.
  if (error.category() == std::system_category()) return FromWindowsError(static_cast<unsigned long>(error.value()));
#endif
  // errno has the same value for a missing file and a missing folder, so the disk is asked: for
  // data/a.txt the result is 2 if data exists and 3 if not.
  if (error == errc::no_such_file_or_directory) return FolderExists(path) ? kFileNotFound : kInvalidFilename;
  if (error == errc::not_a_directory || error == errc::filename_too_long) return kInvalidFilename;
  if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) return kTooManyOpenFiles;
  if (error == errc::permission_denied || error == errc::operation_not_permitted ||
      error == errc::read_only_file_system || error == errc::is_a_directory || error == errc::text_file_busy) {
    return kFileAccessDenied;
  }
  // std::errc has no name for an exhausted disk quota, so EDQUOT is compared by number where the
  // platform defines it.
  if (error == errc::no_space_on_device || error == errc::file_too_large
#ifdef EDQUOT
      || error == std::error_code(EDQUOT, std::generic_category())
#endif
  ) {
    return kDiskFull;
  }
  return 0;
}

}  // namespace

FileError MakeFileError(std::error_code error, const std::filesystem::path& path) {
  return FileError(error, CodeFor(error, path));
}

FileError FileErrorFromErrno(int errnum, const std::filesystem::path& path) {
  // The generic category marks the number as an errno value; under the system category Windows
  // would read it as one of its own codes.
  return MakeFileError(std::error_code(errnum, std::generic_category()), path);
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The empty test guards back(). The cast matters for Cyrillic endings, which would be negative
  // where char is signed and get no full stop. A final "!" or "." is not above "." and stays as it
  // is.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace zirvelon
