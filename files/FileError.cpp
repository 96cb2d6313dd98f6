#include "files/FileError.h"

#include <cerrno>

namespace zirvelon {
namespace {

bool FolderExists(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path parent = path.parent_path();
  return std::filesystem::is_directory(parent.empty() ? "." : parent, ignored);
}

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
