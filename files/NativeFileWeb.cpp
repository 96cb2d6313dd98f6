// The browser's file system (emscripten) lacks what UnixCalls.h names as
// Linux's own: it keeps no extended attributes and sets no room aside, and
// says so as Linux's file systems without them do.
#include <cerrno>

#include "files/UnixCalls.h"

namespace zirvelon {

void AddSystemsOwnCalls(UnixCalls& calls) {
  calls.fallocate = [](int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
  };
  calls.listxattr = [](const char*, char*, size_t) -> ssize_t {
    errno = ENOTSUP;
    return -1;
  };
  calls.getxattr = [](const char*, const char*, void*, size_t) -> ssize_t {
    errno = ENOTSUP;
    return -1;
  };
  calls.fsetxattr = [](int, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
  };
}

}  // namespace zirvelon
