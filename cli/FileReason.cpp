#include "cli/FileReason.h"

#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

namespace fs = std::filesystem;

fs::file_status StatusOf(const fs::path& path) {
  std::error_code ignored;
  return fs::status(path, ignored);
}

// Why the folder that should hold path is not there: it is missing, or a
// part of the path is a file.
QString FolderReason(const fs::path& path) {
  for (fs::path folder = path.parent_path(); !folder.empty() && folder != folder.parent_path();
       folder = folder.parent_path()) {
    const fs::file_status status = StatusOf(folder);
    if (!fs::exists(status)) continue;
    if (!fs::is_directory(status)) return Texts::tr("a part of the path is a file, not a folder");
    break;
  }
  return Texts::tr("no such folder");
}

bool FolderHolds(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return fs::is_directory(StatusOf(parent.empty() ? fs::path(".") : parent));
}

// A system error without a reason of the program's own, in the system's
// words: strerror's for an errno number, and on Windows FormatMessage's for
// a system error code (qt_error_string; the C++ library's own text for it
// is strerror's of the same number on MinGW), without the full stop and
// line end that Windows adds. EIO is the I/O error that it is.
QString SystemReason(const FileError& error) {
  const std::error_code system = error.SystemError();
  if (!system) return Texts::tr("input/output error %1").arg(error.Code());
  if (system == std::errc::io_error) return Texts::tr("I/O error");
  QString text = system.category() == std::system_category() ? qt_error_string(system.value())
                                                             : QString::fromLocal8Bit(system.message());
  text = text.trimmed();
  while (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.isEmpty() ? Texts::tr("input/output error %1").arg(error.Code()) : text;
}

}  // namespace

QString FileReason(const FileError& error, const fs::path& path) {
  if (!error.IsOwnReason()) return SystemReason(error);
  const fs::file_status status = StatusOf(path);
  switch (error.Code()) {
    case kFileNotFound: return FolderHolds(path) ? Texts::tr("no such file") : FolderReason(path);
    case kInvalidFilename:
      if (!FolderHolds(path)) return FolderReason(path);
      if (fs::exists(status) && !fs::is_directory(status)) return Texts::tr("not a folder");
      return Texts::tr("not a valid file name");
    case kFileAccessDenied:
      if (fs::is_directory(status)) return Texts::tr("a folder, not a file");
      if (fs::exists(status) && !fs::is_regular_file(status)) return Texts::tr("not a regular file");
      return Texts::tr("permission denied");
    case kTooManyOpenFiles: return Texts::tr("too many open files");
    case kDiskFull:
      // A file size limit (ulimit -f) is no full disk: the system says what it is.
      if (error.SystemError() == std::errc::file_too_large) return SystemReason(error);
      return Texts::tr("the disk is full");
    case kReadBeyondEndOfFile: return Texts::tr("the file ends too early");
    case kInvalidNumericInput: return Texts::tr("not a number");
    default: return SystemReason(error);
  }
}

}  // namespace zirvelon::cli
