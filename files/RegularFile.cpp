/*
 * Asks for the path's status before opening it, since opening a FIFO could already block.
 */
#include "files/RegularFile.h"

#include <cerrno>

#include "files/FileError.h"
#include "files/NativeFile.h"

namespace zirvelon {

FileHandle OpenRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A missing name passes both checks, so that OpenFile fails and errno gives the reason.
  if (error && error != std::errc::no_such_file_or_directory) throw MakeFileError(error, path);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw FileError(kFileAccessDenied);
  }
  // Cleared so that no earlier call's error is reported.
  errno = 0;
  FileHandle file(OpenFile(path, "rb"), &std::fclose);
  if (!file) throw FileErrorFromErrno(errno, path);
  return file;
}

}  // namespace zirvelon
