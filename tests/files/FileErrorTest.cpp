/*
 * Checks how failures become the program's own error numbers and messages. An error number of the
 * system is translated into a FileError, whose Code and what are the program's, while SystemError
 * still tells the original condition. Numbers without a message of their own fall back to "I/O
 * error" and the number. ErrorBoxText then finishes a message for display.
 */
#include "files/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zirvelon {
namespace {

TEST(FileError, MessagesByNumber) {
  const std::pair<int, const char*> cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {32, "I/O error 32"},
      {0, "I/O error 0"},
  };
  for (auto [code, message] : cases) {
    EXPECT_EQ(FileError(code).what(), std::string(message));
    EXPECT_EQ(FileError(code).Code(), code);
  }
}

// ENOENT alone does not tell whether the file or its folder is missing, so the path is passed
// along: with an existing folder the result is "File not found", with a missing one "Invalid
// filename".
TEST(FileError, SystemErrorsMapToTheProgramsNumbers) {
  const std::filesystem::path here = "shifr.dat";  // the working directory exists
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "File not found"},
      {ENOTDIR, "Invalid filename"},
      {ENAMETOOLONG, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EROFS, "File access denied"},
      {EISDIR, "File access denied"},
      {ENOSPC, "Disk full"},
      {EFBIG, "Disk full"},
#ifdef EDQUOT
      {EDQUOT, "Disk full"},
#endif
      // The numbers are the platform's (5 and 16 on Linux, others under emscripten).
      {EIO, "I/O error " + std::to_string(EIO)},
      {EBUSY, "I/O error " + std::to_string(EBUSY)},
  };
  for (auto [errnum, message] : cases) EXPECT_EQ(FileErrorFromErrno(errnum, here).what(), message) << errnum;
  // The system's number is shown, but it is no reason of the program's own
  // even where it equals one (EIO is 5 on Linux, "File access denied"'s).
  const FileError io = FileErrorFromErrno(EIO, here);
  EXPECT_EQ(io.Code(), EIO);
  // Code alone cannot tell a translated reason from a system number passed through, since both are
  // plain integers; IsOwnReason makes the difference.
  EXPECT_FALSE(io.IsOwnReason());
  EXPECT_EQ(io.SystemError(), std::errc::io_error);
  EXPECT_TRUE(FileErrorFromErrno(EACCES, here).IsOwnReason());
  EXPECT_EQ(FileErrorFromErrno(EACCES, here).SystemError(), std::errc::permission_denied);
  EXPECT_STREQ(FileErrorFromErrno(ENOENT, "/no/such/folder/shifr.dat").what(), "Invalid filename");
}

#ifdef _WIN32
// A file held by another program, a sharing or lock violation, counts as denied access just like
// missing rights. Windows numbers without a translation are shown as they are, such as 21 for
// ERROR_NOT_READY.
TEST(FileError, WindowsErrorsMapToTheProgramsNumbers) {
  const std::pair<DWORD, const char*> cases[] = {
      {ERROR_FILE_NOT_FOUND, "File not found"},
      {ERROR_PATH_NOT_FOUND, "Invalid filename"},
      {ERROR_INVALID_NAME, "Invalid filename"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {ERROR_SHARING_VIOLATION, "File access denied"},
      {ERROR_LOCK_VIOLATION, "File access denied"},
      {ERROR_WRITE_PROTECT, "File access denied"},
      {ERROR_DISK_FULL, "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {ERROR_NOT_READY, "I/O error 21"},
      {ERROR_UNABLE_TO_REMOVE_REPLACED, "I/O error 1175"},
  };
  for (auto [code, message] : cases) {
    EXPECT_EQ(MakeFileError(std::error_code(static_cast<int>(code), std::system_category()), "report.html").what(),
              std::string(message))
        << code;
  }
}
#endif

// The last character decides: a code above that of "." (0x2E) gets a full stop, so "!" (0x21) and
// a space (0x20) do not. The comparison has to be unsigned, or Cyrillic bytes such as 0xE0 would
// count as negative. An empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterALetterOrDigit) {
  const std::pair<const char*, const char*> cases[] = {
      {"File not found", "File not found."},
      {"I/O error 32", "I/O error 32."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"trailing ", "trailing "},
      {"", ""},
      {"\xCE\xF8\xE8\xE1\xEA\xE0", "\xCE\xF8\xE8\xE1\xEA\xE0."},  // Cyrillic letters are above "."
      {"slash/", "slash/."},                                      // "/" is the first code above "."
  };
  for (auto [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text);
}

}  // namespace
}  // namespace zirvelon
