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

  // The file error that the system's error becomes: one of the numbers
  // above (code), or with code 0 the system's own number shown as "I/O
  // error N", even where that number equals one of the numbers above
  // (EIO's 5 is not "File access denied").
  FileError(std::error_code systemError, int code);

  // The number shown: one of the numbers above, or the system's own.
  int Code() const { return code_; }

  // Whether Code() is one of the numbers above, with a message of its own;
  // not for a system's number shown as "I/O error N".
  bool IsOwnReason() const { return ownReason_; }

  // The system's error that the file error stands for; empty for an error
  // of the program's own.
  std::error_code SystemError() const { return systemError_; }

  static std::string MessageFor(int code);

 private:
  int code_;
  bool ownReason_;
  std::error_code systemError_;
};

// A save that failed after its new content had taken the file's place: the
// folder that holds the name could not be flushed to the disk, so the name
// may lead to the earlier content again after a power cut. Its number and
// message are those of the failed flush; the file holds the new content.
class UnflushedSaveError : public FileError {
 public:
  explicit UnflushedSaveError(const FileError& flush) : FileError(flush) {}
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
