// The system calls that the file code makes on POSIX systems (Linux and the
// browser), as one table that tests can replace, as SQLite reaches its
// system only through a table of calls: every call of a save can then be
// made to fail in turn. NativeFileUnix.cpp calls nothing else that touches
// the disk.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include "files/ReplacedCalls.h"

namespace zirvelon {

struct UnixCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int descriptor);
  int (*stat)(const char* path, struct stat* status);
  int (*lstat)(const char* path, struct stat* status);
  int (*fstat)(int descriptor, struct stat* status);
  ssize_t (*readlink)(const char* path, char* buffer, size_t size);
  int (*faccessat)(int folder, const char* path, int mode, int flags);
  off_t (*lseek)(int descriptor, off_t offset, int whence);
  ssize_t (*read)(int descriptor, void* buffer, size_t size);
  ssize_t (*write)(int descriptor, const void* buffer, size_t size);
  int (*ftruncate)(int descriptor, off_t length);
  int (*fsync)(int descriptor);
  int (*fchown)(int descriptor, uid_t owner, gid_t group);
  int (*fchmod)(int descriptor, mode_t mode);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  // Linux's own; in the browser they fail with ENOTSUP (no extended
  // attributes) and EOPNOTSUPP (no room set aside).
  int (*fallocate)(int descriptor, int mode, off_t offset, off_t length);
  ssize_t (*listxattr)(const char* path, char* names, size_t size);
  ssize_t (*getxattr)(const char* path, const char* name, void* value, size_t size);
  int (*fsetxattr)(int descriptor, const char* name, const void* value, size_t size, int flags);
};

// The table in use: the system's own calls unless a test replaced them.
UnixCalls& Calls();

// The calls of the system itself.
UnixCalls SystemCalls();

// The calls that only some systems have, filled in by the system's own file
// (NativeFileLinux.cpp, NativeFileWeb.cpp).
void AddSystemsOwnCalls(UnixCalls& calls);

// For tests: while it lives, the file code makes these calls; afterwards
// the earlier ones again.
using ReplacedUnixCalls = ReplacedCalls<UnixCalls, Calls>;

}  // namespace zirvelon
