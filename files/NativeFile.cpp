#include "files/NativeFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <mutex>
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>
#endif

#include "files/FileError.h"

namespace zirvelon {
namespace fs = std::filesystem;

namespace {
fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}
}  // namespace

#ifdef _WIN32

namespace {

HANDLE Handle(void* handle) { return static_cast<HANDLE>(handle); }

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// What a console's closing or the user's logging off must remove: the one
// temporary file of the save in progress. The system calls the handler on
// a thread of its own.
std::mutex pendingLock;
std::wstring pendingName;
HANDLE pendingHandle = INVALID_HANDLE_VALUE;

BOOL WINAPI RemovePendingFile(DWORD) {
  const std::lock_guard<std::mutex> lock(pendingLock);
  if (!pendingName.empty()) {
    if (pendingHandle != INVALID_HANDLE_VALUE) CloseHandle(pendingHandle);
    DeleteFileW(pendingName.c_str());
    pendingName.clear();
  }
  return FALSE;  // the system's own handling goes on
}

void RemoveOnExit(const fs::path& name, HANDLE handle) {
  {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName = name.native();
    pendingHandle = handle;
  }
  SetConsoleCtrlHandler(RemovePendingFile, TRUE);
}

// The file is closed: only its name is left to remove.
void ForgetHandleOnExit() {
  const std::lock_guard<std::mutex> lock(pendingLock);
  pendingHandle = INVALID_HANDLE_VALUE;
}

void ForgetOnExit() {
  SetConsoleCtrlHandler(RemovePendingFile, FALSE);
  const std::lock_guard<std::mutex> lock(pendingLock);
  pendingName.clear();
  pendingHandle = INVALID_HANDLE_VALUE;
}

std::error_code Rewind(HANDLE handle) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) ? std::error_code() : LastError();
}

}  // namespace

std::FILE* OpenFile(const fs::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));  // ASCII letters
  return _wfopen(path.c_str(), wideMode.c_str());
}

bool IsRefusal(std::error_code error) {
  return error.category() == std::system_category() && error.value() == ERROR_ACCESS_DENIED;
}

NativeFile::~NativeFile() { Close(); }

bool NativeFile::IsOpen() const { return Handle(handle_) != INVALID_HANDLE_VALUE; }

std::error_code NativeFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (auto error = Rewind(Handle(handle_))) return error;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(Handle(handle_), buffer, sizeof buffer, &read, nullptr)) return LastError();
    if (read == 0) return {};
    bytes.append(buffer, read);
  }
}

std::error_code NativeFile::Reserve(std::uint64_t size) {
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(Handle(handle_), FileAllocationInfo, &allocation, sizeof allocation)) return {};
  // A file system that sets no room aside says so in its own words; only a
  // disk without the room stops the save.
  const std::error_code error = LastError();
  return MakeFileError(error, {}).Code() == kDiskFull ? error : std::error_code();
}

std::error_code NativeFile::Overwrite(std::string_view bytes) {
  if (auto error = Rewind(Handle(handle_))) return error;
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(Handle(handle_), bytes.data(), chunk, &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return SetEndOfFile(Handle(handle_)) ? std::error_code() : LastError();
}

std::error_code NativeFile::Sync() { return FlushFileBuffers(Handle(handle_)) ? std::error_code() : LastError(); }

std::error_code NativeFile::Close() {
  if (!IsOpen()) return {};
  const HANDLE handle = Handle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  return CloseHandle(handle) ? std::error_code() : LastError();
}

std::error_code FindSaveTarget(const fs::path& name, SaveTarget& target) {
  target = SaveTarget{name};
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    target.exists = true;
    return {};
  }
  return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : LastError();
}

std::error_code CheckMayWrite(const fs::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  CloseHandle(handle);
  return {};
}

bool KeepsOnlyInPlace(const fs::path& file) {
  const HANDLE handle =
      CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool linked = GetFileInformationByHandle(handle, &information) && information.nNumberOfLinks > 1;
  CloseHandle(handle);
  return linked;
}

std::error_code OpenForRewrite(const fs::path& file, NativeFile& opened) {
  opened.Close();
  opened.handle_ = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  return opened.IsOpen() ? std::error_code() : LastError();
}

std::error_code TemporaryFile::Create(const fs::path& file, bool, const std::function<std::string()>& nextName, bool) {
  Discard();
  for (int attempt = 0; attempt < 100; ++attempt) {
    name_ = FolderOf(file) / nextName();
    file_.handle_ =
        CreateFileW(name_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_.IsOpen()) {
      named_ = true;
      RemoveOnExit(name_, Handle(file_.handle_));
      return {};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return {static_cast<int>(error), std::system_category()};
  }
  return {ERROR_FILE_EXISTS, std::system_category()};
}

// ReplaceFileW keeps the earlier file's attributes, security and identity.
// Where it cannot (a file system without it, a file that it may not merge
// with), MoveFileExW replaces the name; a sharing violation is the other
// program's, which holds the file, and no way round it.
std::error_code TemporaryFile::PutInPlace(const fs::path& file, bool replacing, const std::function<std::string()>&) {
  ForgetHandleOnExit();
  if (auto error = file_.Close()) return error;
  bool placed = false;
  if (!replacing) {
    placed = MoveFileExW(name_.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH);
  } else if (ReplaceFileW(file.c_str(), name_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    placed = true;
  } else {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      return {static_cast<int>(error), std::system_category()};
    }
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT: the earlier file is gone and the new
    // one still has its temporary name; either way the name is given here.
    const DWORD flags = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ? MOVEFILE_WRITE_THROUGH
                                                                  : MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    placed = MoveFileExW(name_.c_str(), file.c_str(), flags);
  }
  if (!placed) return LastError();
  named_ = false;
  ForgetOnExit();
  return {};
}

void TemporaryFile::Discard() {
  if (named_) ForgetHandleOnExit();
  file_.Close();
  if (named_) {
    DeleteFileW(name_.c_str());
    named_ = false;
    ForgetOnExit();
  }
}

std::error_code SyncFolder(const fs::path&) { return {}; }

// A file made and removed at once: the folder's security decides, as it
// does for the report, not only its attributes.
bool MayCreateFilesIn(const fs::path& folder) {
  const fs::path probe = folder / (".zirvelon-probe-" + std::to_string(GetCurrentProcessId()) + ".tmp");
  const HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

#else

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The name under which the system shows an open descriptor.
std::string DescriptorName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// The file that an open descriptor is, by the name the system gives it.
std::error_code NameOf(int descriptor, fs::path& name) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink(DescriptorName(descriptor).c_str(), buffer.data(), buffer.size());
  if (length < 0) return LastError();
  if (static_cast<std::size_t>(length) >= buffer.size()) return std::make_error_code(std::errc::filename_too_long);
  buffer.resize(static_cast<std::size_t>(length));
  name = buffer;
  return {};
}

// What SIGINT, SIGTERM or SIGHUP must remove before the process ends: the
// one named temporary file of the save in progress.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction earlierActions[std::size(kEndingSignals)];
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

extern "C" void RemovePendingFile(int signal) {
  if (pending) unlink(pendingName);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) sigaction(signal, &earlierActions[i], nullptr);
  }
  raise(signal);
}

void RemoveOnSignal(const fs::path& name) {
  if (name.native().size() >= sizeof pendingName) return;
  std::memcpy(pendingName, name.c_str(), name.native().size() + 1);
  pending = 1;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = RemovePendingFile;
    sigemptyset(&action.sa_mask);
    sigaction(kEndingSignals[i], &action, &earlierActions[i]);
    // A process that ignores the signal goes on ignoring it.
    if (earlierActions[i].sa_handler == SIG_IGN) sigaction(kEndingSignals[i], &earlierActions[i], nullptr);
  }
}

void ForgetOnSignal() {
  if (!pending) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &earlierActions[i], nullptr);
  }
  pending = 0;
}

#ifdef __EMSCRIPTEN__
// The browser's file system has no extended attributes.
std::error_code CopyExtendedAttributes(int, const fs::path&) { return {}; }
#else
// The extended attributes of the file, access control lists among them,
// given to the open file.
std::error_code CopyExtendedAttributes(int descriptor, const fs::path& file) {
  std::string names;
  for (;;) {
    const ssize_t size = listxattr(file.c_str(), nullptr, 0);
    if (size < 0) {
      if (errno != ENOTSUP) return LastError();
      break;  // a file system without extended attributes
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t listed = listxattr(file.c_str(), names.data(), names.size());
    if (listed >= 0) {
      names.resize(static_cast<std::size_t>(listed));
      break;
    }
    if (errno != ERANGE) return LastError();  // ERANGE: the list grew meanwhile
  }
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    std::string value;
    ssize_t size = 0;
    do {
      size = getxattr(file.c_str(), name, nullptr, 0);
      if (size < 0) return LastError();
      value.resize(static_cast<std::size_t>(size));
      size = getxattr(file.c_str(), name, value.data(), value.size());
    } while (size < 0 && errno == ERANGE);
    if (size < 0) return LastError();
    value.resize(static_cast<std::size_t>(size));
    if (fsetxattr(descriptor, name, value.data(), value.size(), 0) != 0) return LastError();
  }
  return {};
}
#endif

// The owner, group, extended attributes (access control lists among them)
// and mode of the existing file, given to the new one; the mode last, as a
// change of owner clears the set-user-ID and set-group-ID bits.
std::error_code TakeOnWhatFileIs(int descriptor, const fs::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return LastError();
  if ((status.st_uid != geteuid() || status.st_gid != getegid()) &&
      fchown(descriptor, status.st_uid, status.st_gid) != 0) {
    return LastError();
  }
  if (const std::error_code error = CopyExtendedAttributes(descriptor, file)) return error;
  if (fchmod(descriptor, status.st_mode & 07777) != 0) return LastError();
  return {};
}

}  // namespace

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool IsRefusal(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
         error == std::errc::device_or_resource_busy || error == std::errc::cross_device_link ||
         error == std::errc::not_supported;
}

NativeFile::~NativeFile() { Close(); }

bool NativeFile::IsOpen() const { return descriptor_ >= 0; }

std::error_code NativeFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (lseek(descriptor_, 0, SEEK_SET) != 0) return LastError();
  char buffer[65536];
  for (;;) {
    const ssize_t read = ::read(descriptor_, buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return LastError();
    if (read == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(read));
  }
}

std::error_code NativeFile::Reserve(std::uint64_t size) {
#ifdef __linux__
  if (size == 0) return {};
  if (fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return {};
  if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return {};
  return LastError();
#else
  static_cast<void>(size);
  return {};
#endif
}

std::error_code NativeFile::Overwrite(std::string_view bytes) {
  if (lseek(descriptor_, 0, SEEK_SET) != 0) return LastError();
  const off_t length = static_cast<off_t>(bytes.size());
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return LastError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ftruncate(descriptor_, length) == 0 ? std::error_code() : LastError();
}

std::error_code NativeFile::Sync() { return fsync(descriptor_) == 0 ? std::error_code() : LastError(); }

std::error_code NativeFile::Close() {
  if (!IsOpen()) return {};
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return close(descriptor) == 0 ? std::error_code() : LastError();
}

std::error_code FindSaveTarget(const fs::path& name, SaveTarget& target) {
  target = SaveTarget{name};
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0) return errno == ENOENT ? std::error_code() : LastError();
  target.exists = true;
  if (!S_ISLNK(status.st_mode)) return {};
  // The system follows the links, refusing where its rules say so, and names
  // the file that it reached.
  int descriptor = open(name.c_str(), O_PATH | O_CLOEXEC);
  if (descriptor < 0 && errno == ENOENT) {
    descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    target.madeEmpty = descriptor >= 0;
  }
  if (descriptor < 0) return LastError();
  const std::error_code error = NameOf(descriptor, target.file);
  close(descriptor);
  return error;
}

std::error_code CheckMayWrite(const fs::path& file) {
  return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 ? std::error_code() : LastError();
}

bool KeepsOnlyInPlace(const fs::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return false;
  return status.st_nlink > 1 || (status.st_uid != geteuid() && geteuid() != 0);
}

std::error_code OpenForRewrite(const fs::path& file, NativeFile& opened) {
  opened.Close();
  opened.descriptor_ = open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (!opened.IsOpen()) return LastError();
  struct stat status {};
  if (fstat(opened.descriptor_, &status) != 0) return LastError();
  if (!S_ISREG(status.st_mode)) return std::make_error_code(std::errc::permission_denied);
  return {};
}

std::error_code TemporaryFile::Create(const fs::path& file, bool replacing,
                                      const std::function<std::string()>& nextName, bool named) {
  Discard();
  const fs::path folder = FolderOf(file);
  const mode_t mode = replacing ? 0600 : 0666;
  if (!named) {
    file_.descriptor_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // EISDIR, EOPNOTSUPP: a system or file system without unnamed files.
    if (!file_.IsOpen() && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return LastError();
    if (file_.IsOpen()) name_ = folder / nextName();
  }
  for (int attempt = 0; !file_.IsOpen() && attempt < 100; ++attempt) {
    name_ = folder / nextName();
    file_.descriptor_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file_.IsOpen()) {
      named_ = true;
      RemoveOnSignal(name_);
    } else if (errno != EEXIST) {
      return LastError();
    }
  }
  if (!file_.IsOpen()) return std::make_error_code(std::errc::file_exists);
  return replacing ? TakeOnWhatFileIs(file_.descriptor_, file) : std::error_code();
}

// An unnamed file is linked under its own name first where it replaces a
// file, as a link cannot replace one, and then renamed like a named one.
std::error_code TemporaryFile::PutInPlace(const fs::path& file, bool replacing,
                                          const std::function<std::string()>& nextName) {
  for (int attempt = 0; !named_ && attempt < 100; ++attempt) {
    const fs::path& link = replacing ? name_ : file;
    if (replacing) RemoveOnSignal(name_);
    int linked = linkat(AT_FDCWD, DescriptorName(file_.descriptor_).c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {  // no /proc: the call that needs the right to do so
      linked = linkat(file_.descriptor_, "", AT_FDCWD, link.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0 && !replacing) return file_.Close();
    if (linked == 0) {
      named_ = true;
      break;
    }
    const std::error_code error = LastError();
    ForgetOnSignal();
    if (!replacing || error != std::errc::file_exists) return error;
    name_ = FolderOf(file) / nextName();
  }
  if (!named_) return std::make_error_code(std::errc::file_exists);
  if (auto error = file_.Close()) return error;
  if (rename(name_.c_str(), file.c_str()) != 0) return LastError();
  named_ = false;
  ForgetOnSignal();
  return {};
}

void TemporaryFile::Discard() {
  file_.Close();
  if (named_) {
    unlink(name_.c_str());
    named_ = false;
  }
  ForgetOnSignal();
}

std::error_code SyncFolder(const fs::path& folder) {
  const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return LastError();
  const std::error_code error = fsync(descriptor) == 0 ? std::error_code() : LastError();
  close(descriptor);
  return error;
}

bool MayCreateFilesIn(const fs::path& folder) {
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

#endif

}  // namespace zirvelon
