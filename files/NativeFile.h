// What the operating systems do differently with files, behind one
// interface: opening a file for reading by its native name, an open file
// with the few operations that the safe writer needs, the file that a name
// reaches, a temporary file that no failed or interrupted save leaves
// behind, and putting a finished file in the place of another.
//
// Each system has a file of its own: NativeFileUnix.cpp (Linux and the
// browser, with what only Linux has in NativeFileLinux.cpp and the
// browser's lack of it in NativeFileWeb.cpp) and NativeFileWindows.cpp.
// They reach the system only through a table of its calls (UnixCalls.h,
// WindowsCalls.h), which tests replace to make any call fail.
//
// Errors come back as std::error_code: errno's numbers (generic category)
// on POSIX systems, the system's error codes (GetLastError, system
// category) on Windows. MakeFileError turns either into the program's file
// error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace zirvelon {

// std::fopen with the path as the system spells it, so that a folder named
// in any script can be opened (UTF-16 on Windows). For reading: mode is
// "rb", a mode that every C runtime knows.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Whether an error says only that the system does not allow a file to be
// saved by a new file taking its place (a folder that takes no new file, a
// name that may not be replaced, a mounted file, an owner or attribute that
// a new file may not get), so that writing into the file itself may work.
bool IsRefusal(std::error_code error);

// The system's name for an open file: a file descriptor on POSIX systems, a
// HANDLE on Windows, held as a number; -1 (INVALID_HANDLE_VALUE on Windows)
// is no file.
using NativeHandle = std::intptr_t;
constexpr NativeHandle kNoFile = -1;

// An open file, closed with the object.
class NativeFile {
 public:
  NativeFile() = default;
  ~NativeFile();
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;

  bool IsOpen() const;
  // The whole content, read from the start.
  std::error_code ReadAll(std::string& bytes);
  // Sets room aside on the disk for a content of size bytes, leaving the
  // content as it is. Where the file system cannot set room aside, nothing
  // happens; a disk without the room fails.
  std::error_code Reserve(std::uint64_t size);
  // Writes bytes from the start and cuts the file to their length.
  std::error_code Overwrite(std::string_view bytes);
  // Sends what the system holds of the file to the disk.
  std::error_code Sync();
  std::error_code Close();

 private:
  friend std::error_code OpenForRewrite(const std::filesystem::path& file, NativeFile& opened);
  friend class TemporaryFile;
  NativeHandle handle_ = kNoFile;
};

// The file that a name reaches. The system follows symbolic links, under
// its own rules (such as Linux's fs.protected_symlinks); a link to a name
// that does not exist yet gets its file made empty there, under the same
// rules, and madeEmpty says so.
struct SaveTarget {
  std::filesystem::path file;
  bool exists = false;
  bool madeEmpty = false;
};
std::error_code FindSaveTarget(const std::filesystem::path& name, SaveTarget& target);

// Whether this process may write the existing file: a regular file (no
// folder or device) with some write permission (on Windows without the
// read-only attribute), writable by the process's effective user and
// groups, and on Windows no other program holding the file open without
// sharing it for writing. A refusal is the system's "access denied".
std::error_code CheckMayWrite(const std::filesystem::path& file);

// Whether a new file taking the place of this one would lose what the file
// is: other hard links to it, or an owner that this process cannot give a
// new file. A file that cannot be asked is an error, never a guess.
std::error_code KeepsOnlyInPlace(const std::filesystem::path& file, bool& onlyInPlace);

// The existing file, opened to be read and written in place; other programs
// may read it meanwhile, on Windows not write it.
std::error_code OpenForRewrite(const std::filesystem::path& file, NativeFile& opened);

// A new file in the folder of the file that it is to replace or become,
// removed again unless it has been put in place, also when the process is
// ended by SIGINT, SIGTERM or SIGHUP, or on Windows by the closing of its
// console or the user's logging off. Where the file system has files
// without a name (Linux's O_TMPFILE), it gets its name only when it is put
// in place. Others may read it but not write it.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() { Discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates it beside file; replacing: like the existing file, with its
  // owner, group, mode and extended attributes (access control lists
  // among them) where the system keeps these with the name. nextName gives
  // names until one is free; named: a name from the start.
  std::error_code Create(const std::filesystem::path& file, bool replacing,
                         const std::function<std::string()>& nextName, bool named);
  NativeFile& File() { return file_; }
  // The name it has, or will have on its way into place.
  const std::filesystem::path& Name() const { return name_; }
  // Closes it and gives it file's name, replacing the file if replacing.
  std::error_code PutInPlace(const std::filesystem::path& file, bool replacing,
                             const std::function<std::string()>& nextName);
  // Closes and removes it now.
  void Discard();

 private:
  NativeFile file_;
  std::filesystem::path name_;
  bool named_ = false;  // under name_ on the disk
};

// Sends the folder's entries to the disk, so that a file renamed in it
// stays renamed after a power cut (fsync of the folder; on Windows
// FlushFileBuffers on the folder's handle). A file system that flushes no
// folder says so and that is no error: EINVAL or EROFS, as fsync's
// manual page names them, or ENOTSUP, ENOSYS; on Windows
// ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED, ERROR_INVALID_PARAMETER, and
// ERROR_ACCESS_DENIED at the opening, which a folder's security gives a user
// who may add files to it but not write its own entry. Any other failure,
// an I/O error above all, comes back.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Whether this process may create files in the folder.
bool MayCreateFilesIn(const std::filesystem::path& folder);

// While it lives, a file size limit (RLIMIT_FSIZE, ulimit -f) makes a write
// fail with EFBIG, a file error like a full disk, instead of ending the
// process with SIGXFSZ. Windows has no such limit.
class SizeLimitAsError {
 public:
  SizeLimitAsError();
  ~SizeLimitAsError();
  SizeLimitAsError(const SizeLimitAsError&) = delete;
  SizeLimitAsError& operator=(const SizeLimitAsError&) = delete;
};

// While it lives, SIGINT, SIGTERM and SIGHUP wait: one that comes meanwhile
// is delivered when the object ends, so that a file written in place then
// holds whole bytes, the earlier ones or the new ones. On Windows the
// closing of the console and the user's logging off wait the same way (as
// long as the system lets them). A process that ignores a signal goes on
// ignoring it.
class HeldEndingSignals {
 public:
  HeldEndingSignals();
  ~HeldEndingSignals();
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;
};

}  // namespace zirvelon
