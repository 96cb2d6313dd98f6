// The program's one error type for failing file operations: an error number
// and its message, as shown to the user.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace zirvelon {

enum FileErrorCode : int {
  kFileNotFound = 2,
  kInvalidFilename = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  kReadBeyondEndOfFile = 100,
  kDiskFull = 101,
  kInvalidNumericInput = 106,
};

class FileError : public std::runtime_error {
 public:
  // The message belongs to the number: "File not found" for 2 and so on,
  // "I/O error N" for a number without a message of its own.
  explicit FileError(int code);

  // A system error number without a message of its own: "I/O error N", even
  // where the number equals one of the numbers above.
  static FileError Unmapped(int systemCode);

  int Code() const { return code_; }

  static std::string MessageFor(int code);

 private:
  FileError(int code, const std::string& message);

  int code_;
};

// The file error for a failed operation on path, by the system's error: an
// errno number (generic category), or on Windows also a system error code
// (system category). A missing file gives 2 and a missing folder on the way
// 3; refused access, a file that another program holds without sharing it,
// a read-only file system or a folder where a file belongs 5; no space 101.
FileError MakeFileError(std::error_code error, const std::filesystem::path& path);

// The same, for the error number that the C library left in errno.
FileError FileErrorFromErrno(int errnum, const std::filesystem::path& path);

// The text of the error box: the message, with a full stop added when it
// ends in a character whose code is above that of ".".
std::string ErrorBoxText(std::string_view message);

}  // namespace zirvelon
