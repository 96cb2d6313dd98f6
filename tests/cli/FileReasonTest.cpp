#include "cli/FileReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zirvelon::cli {
namespace {

namespace fs = std::filesystem;

// The reason that a file error on each kind of path gives: the error's
// number as the file layer maps the system's error, the path as it is.
TEST(FileReason, TellsWhatThePathIs) {
  const fs::path folder = fs::temp_directory_path() /
                          ("zirvelon-reason-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(folder);
  std::ofstream(folder / "file.txt") << "x";
  const struct {
    int code;
    fs::path path;
    const char* reason;
  } cases[] = {
      {kFileNotFound, folder / "none.csv", "no such file"},
      {kInvalidFilename, folder / "none" / "list.csv", "no such folder"},
      {kFileNotFound, folder / "none" / "deeper" / "list.csv", "no such folder"},
      {kInvalidFilename, folder / "file.txt" / "list.csv", "a part of the path is a file, not a folder"},
      {kInvalidFilename, folder / "file.txt", "not a folder"},
      {kInvalidFilename, folder / std::string(300, 'x'), "not a valid file name"},
      {kFileAccessDenied, folder, "a folder, not a file"},
#ifndef _WIN32
      {kFileAccessDenied, "/dev/null", "not a regular file"},
#endif
      {kFileAccessDenied, folder / "file.txt", "permission denied"},
      {kDiskFull, {}, "the disk is full"},
      {kTooManyOpenFiles, folder / "file.txt", "too many open files"},
      {1234, folder / "file.txt", "input/output error 1234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileReason(FileError(c.code), c.path).toStdString(), c.reason) << c.path;
  }
  fs::remove_all(folder);
}

// A system error that the program has no number of its own for is named by
// the system, whatever its number: EIO's 5 is no refused permission, and
// Linux's ENETUNREACH (101) no full disk.
TEST(FileReason, NamesOtherSystemErrorsInTheSystemsWords) {
  const auto reason = [](int errnum) {
    return FileReason(FileErrorFromErrno(errnum, "report.html"), "report.html").toStdString();
  };
  EXPECT_EQ(reason(EIO), "I/O error");
  for (const int errnum : {ENETUNREACH, EBUSY, ENXIO}) {
    std::string expected = std::generic_category().message(errnum);
    while (!expected.empty() && expected.back() == '.') expected.pop_back();
    EXPECT_EQ(reason(errnum), expected) << errnum;
  }
  EXPECT_EQ(reason(EACCES), "permission denied");
  EXPECT_EQ(reason(ENOSPC), "the disk is full");
  std::string tooLarge = std::generic_category().message(EFBIG);  // a file size limit
  while (!tooLarge.empty() && tooLarge.back() == '.') tooLarge.pop_back();
  EXPECT_EQ(reason(EFBIG), tooLarge);
#ifdef _WIN32
  // A Windows error code in the system's words, FormatMessage's.
  const QString replaced = FileReason(
      MakeFileError(std::error_code(ERROR_UNABLE_TO_MOVE_REPLACEMENT, std::system_category()), "report.html"),
      "report.html");
  EXPECT_EQ(replaced, qt_error_string(ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                          .trimmed()
                          .chopped(qt_error_string(ERROR_UNABLE_TO_MOVE_REPLACEMENT).trimmed().endsWith('.') ? 1 : 0));
  EXPECT_FALSE(replaced.isEmpty());
#endif
}

// A save whose new file took the name but whose folder's flush failed says
// that the file is there, and why it may not stay.
TEST(FileReason, SaysThatAnUnflushedReportIsInPlace) {
  const UnflushedSaveError error(FileErrorFromErrno(EIO, "report.html"));
  EXPECT_EQ(FileReason(error, "report.html").toStdString(),
            "the new file is in place, but may be lost if the computer loses power now: its folder could not be "
            "flushed to the disk (I/O error)");
  EXPECT_EQ(std::string(error.what()), "I/O error 5");
}

}  // namespace
}  // namespace zirvelon::cli
