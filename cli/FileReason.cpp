#include "cli/FileReason.h"

#include "cli/Texts.h"
#include "files/FileReason.h"

namespace zirvelon::cli {
namespace {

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

QString Reason(const FileError& error, const std::filesystem::path& path) {
  switch (ReasonFor(error, path)) {
    case zirvelon::FileReason::kNoSuchFile: return Texts::tr("no such file");
    case zirvelon::FileReason::kNoSuchFolder: return Texts::tr("no such folder");
    case zirvelon::FileReason::kPathPartIsFile: return Texts::tr("a part of the path is a file, not a folder");
    case zirvelon::FileReason::kNotAFolder: return Texts::tr("not a folder");
    case zirvelon::FileReason::kInvalidName: return Texts::tr("not a valid file name");
    case zirvelon::FileReason::kIsFolder: return Texts::tr("a folder, not a file");
    case zirvelon::FileReason::kNotRegularFile: return Texts::tr("not a regular file");
    case zirvelon::FileReason::kPermissionDenied: return Texts::tr("permission denied");
    case zirvelon::FileReason::kTooManyOpenFiles: return Texts::tr("too many open files");
    case zirvelon::FileReason::kDiskFull: return Texts::tr("the disk is full");
    case zirvelon::FileReason::kEndsEarly: return Texts::tr("the file ends too early");
    case zirvelon::FileReason::kNotANumber: return Texts::tr("not a number");
    case zirvelon::FileReason::kSystem: break;
  }
  return SystemReason(error);
}

}  // namespace

QString FileReason(const FileError& error, const std::filesystem::path& path) {
  const QString reason = Reason(error, path);
  if (dynamic_cast<const UnflushedSaveError*>(&error)) {
    return Texts::tr(
               "the new file is in place, but may be lost if the computer loses power now: its folder "
               "could not be flushed to the disk (%1)")
        .arg(reason);
  }
  return reason;
}

}  // namespace zirvelon::cli
