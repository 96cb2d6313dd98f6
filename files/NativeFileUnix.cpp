// NativeFile.h on POSIX systems: Linux and the browser's file system
// (emscripten). Every call that touches the disk goes through the table of
// UnixCalls.h; what only Linux has comes from NativeFileLinux.cpp.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "files/FileError.h"
#include "files/NativeFile.h"
#include "files/UnixCalls.h"

namespace zirvelon {
namespace fs = std::filesystem;

UnixCalls SystemCalls() {
  UnixCalls calls{};
  calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  calls.close = ::close;
  calls.stat = ::stat;
  calls.lstat = ::lstat;
  calls.fstat = ::fstat;
  calls.readlink = ::readlink;
  calls.faccessat = ::faccessat;
  calls.lseek = ::lseek;
  calls.read = ::read;
  calls.write = ::write;
  calls.ftruncate = ::ftruncate;
  calls.fsync = ::fsync;
  calls.fchown = ::fchown;
  calls.fchmod = ::fchmod;
  calls.linkat = ::linkat;
  calls.rename = ::rename;
  calls.unlink = ::unlink;
  AddSystemsOwnCalls(calls);
  return calls;
}

UnixCalls& Calls() {
  static UnixCalls calls = SystemCalls();
  return calls;
}

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

int Descriptor(NativeHandle handle) { return static_cast<int>(handle); }

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A descriptor that is closed with the object.
class ScopedDescriptor {
 public:
  explicit ScopedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~ScopedDescriptor() {
    if (descriptor_ >= 0) Calls().close(descriptor_);
  }
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  int Get() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

// A name removed; a removal that fails (a disk that stumbles once) is
// tried once more.
void Remove(const fs::path& name) {
  if (Calls().unlink(name.c_str()) != 0 && errno != ENOENT) Calls().unlink(name.c_str());
}

// The name under which the system shows an open descriptor.
std::string DescriptorName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// The file that an open descriptor is, by the name the system gives it.
std::error_code NameOf(int descriptor, fs::path& name) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = Calls().readlink(DescriptorName(descriptor).c_str(), buffer.data(), buffer.size());
  if (length < 0) return LastError();
  if (static_cast<std::size_t>(length) >= buffer.size()) return std::make_error_code(std::errc::filename_too_long);
  buffer.resize(static_cast<std::size_t>(length));
  name = buffer;
  return {};
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The actions of kEndingSignals set for the time being, the earlier ones
// put back afterwards. A signal that the process ignores stays ignored.
class EndingSignalActions {
 public:
  void Set(void (*handler)(int)) {
    if (set_) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction action {};
      action.sa_handler = handler;
      sigemptyset(&action.sa_mask);
      for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
      sigaction(kEndingSignals[i], &action, &earlier_[i]);
      if (earlier_[i].sa_handler == SIG_IGN) sigaction(kEndingSignals[i], &earlier_[i], nullptr);
    }
    set_ = true;
  }
  void PutBack() {
    if (!set_) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &earlier_[i], nullptr);
    set_ = false;
  }
  void PutBack(int signal) {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      if (kEndingSignals[i] == signal) sigaction(signal, &earlier_[i], nullptr);
    }
  }

 private:
  struct sigaction earlier_[std::size(kEndingSignals)]{};
  bool set_ = false;
};

// What SIGINT, SIGTERM or SIGHUP must remove before the process ends: the
// one named temporary file of the save in progress.
EndingSignalActions removingActions;
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

extern "C" void RemovePendingFile(int signal) {
  if (pending) unlink(pendingName);  // the system's own call: the process ends
  removingActions.PutBack(signal);
  raise(signal);
}

void RemoveOnSignal(const fs::path& name) {
  if (name.native().size() >= sizeof pendingName) return;
  std::memcpy(pendingName, name.c_str(), name.native().size() + 1);
  pending = 1;
  removingActions.Set(RemovePendingFile);
}

void ForgetOnSignal() {
  pending = 0;
  removingActions.PutBack();
}

// The extended attributes of the file, access control lists among them,
// given to the open file. A file system without them has none to give.
std::error_code CopyExtendedAttributes(int descriptor, const fs::path& file) {
  std::string names;
  for (;;) {
    const ssize_t size = Calls().listxattr(file.c_str(), nullptr, 0);
    if (size < 0) {
      if (errno != ENOTSUP) return LastError();
      break;
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t listed = Calls().listxattr(file.c_str(), names.data(), names.size());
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
      size = Calls().getxattr(file.c_str(), name, nullptr, 0);
      if (size < 0) return LastError();
      value.resize(static_cast<std::size_t>(size));
      size = Calls().getxattr(file.c_str(), name, value.data(), value.size());
    } while (size < 0 && errno == ERANGE);
    if (size < 0) return LastError();
    value.resize(static_cast<std::size_t>(size));
    if (Calls().fsetxattr(descriptor, name, value.data(), value.size(), 0) != 0) return LastError();
  }
  return {};
}

// The owner, group, extended attributes (access control lists among them)
// and mode of the existing file, given to the new one. Owner and group are
// set wherever the new file's differ, as they do in a set-group-ID folder,
// whose group a new file takes; the mode comes last, as a change of owner
// clears the set-user-ID and set-group-ID bits.
std::error_code TakeOnWhatFileIs(int descriptor, const fs::path& file) {
  struct stat earlier {};
  struct stat made {};
  if (Calls().stat(file.c_str(), &earlier) != 0) return LastError();
  if (Calls().fstat(descriptor, &made) != 0) return LastError();
  if ((made.st_uid != earlier.st_uid || made.st_gid != earlier.st_gid) &&
      Calls().fchown(descriptor, earlier.st_uid, earlier.st_gid) != 0) {
    return LastError();
  }
  if (const std::error_code error = CopyExtendedAttributes(descriptor, file)) return error;
  if (Calls().fchmod(descriptor, earlier.st_mode & 07777) != 0) return LastError();
  return {};
}

// The signal actions that HeldEndingSignals sets, and the one signal held.
EndingSignalActions holdingActions;
volatile std::sig_atomic_t heldSignal = 0;

extern "C" void HoldSignal(int signal) { heldSignal = signal; }

struct sigaction earlierSizeLimitAction {};

}  // namespace

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool IsRefusal(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
         error == std::errc::device_or_resource_busy || error == std::errc::cross_device_link ||
         error == std::errc::not_supported;
}

NativeFile::~NativeFile() { Close(); }

bool NativeFile::IsOpen() const { return handle_ != kNoFile; }

std::error_code NativeFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (Calls().lseek(Descriptor(handle_), 0, SEEK_SET) != 0) return LastError();
  char buffer[65536];
  for (;;) {
    const ssize_t read = Calls().read(Descriptor(handle_), buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return LastError();
    if (read == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(read));
  }
}

// fallocate with FALLOC_FL_KEEP_SIZE (1): the room without the length. A
// file system that sets no room aside says so (EOPNOTSUPP, ENOSYS, EINVAL).
std::error_code NativeFile::Reserve(std::uint64_t size) {
  constexpr int kKeepSize = 1;
  if (size == 0) return {};
  if (Calls().fallocate(Descriptor(handle_), kKeepSize, 0, static_cast<off_t>(size)) == 0) return {};
  if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return {};
  return LastError();
}

std::error_code NativeFile::Overwrite(std::string_view bytes) {
  if (Calls().lseek(Descriptor(handle_), 0, SEEK_SET) != 0) return LastError();
  const off_t length = static_cast<off_t>(bytes.size());
  while (!bytes.empty()) {
    const ssize_t written = Calls().write(Descriptor(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return LastError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Calls().ftruncate(Descriptor(handle_), length) == 0 ? std::error_code() : LastError();
}

std::error_code NativeFile::Sync() { return Calls().fsync(Descriptor(handle_)) == 0 ? std::error_code() : LastError(); }

std::error_code NativeFile::Close() {
  if (!IsOpen()) return {};
  const int descriptor = Descriptor(handle_);
  handle_ = kNoFile;
  return Calls().close(descriptor) == 0 ? std::error_code() : LastError();
}

std::error_code FindSaveTarget(const fs::path& name, SaveTarget& target) {
  target = SaveTarget{name};
  struct stat status {};
  if (Calls().lstat(name.c_str(), &status) != 0) return errno == ENOENT ? std::error_code() : LastError();
  target.exists = true;
  if (!S_ISLNK(status.st_mode)) return {};
  // The system follows the links, refusing where its rules say so, and names
  // the file that it reached.
  int descriptor = Calls().open(name.c_str(), O_PATH | O_CLOEXEC, 0);
  if (descriptor < 0 && errno == ENOENT) {
    descriptor = Calls().open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    target.madeEmpty = descriptor >= 0;
  }
  const ScopedDescriptor reached(descriptor);
  if (!reached.IsOpen()) return LastError();
  return NameOf(reached.Get(), target.file);
}

std::error_code CheckMayWrite(const fs::path& file) {
  struct stat status {};
  if (Calls().stat(file.c_str(), &status) != 0) return LastError();
  // A folder or a device of that name is never replaced, and a file without
  // any write permission is left alone even where the system would let
  // this process (root) write it.
  if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0) {
    return std::make_error_code(std::errc::permission_denied);
  }
  return Calls().faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 ? std::error_code() : LastError();
}

std::error_code KeepsOnlyInPlace(const fs::path& file, bool& onlyInPlace) {
  struct stat status {};
  if (Calls().stat(file.c_str(), &status) != 0) return LastError();
  onlyInPlace = status.st_nlink > 1 || (status.st_uid != geteuid() && geteuid() != 0);
  return {};
}

std::error_code OpenForRewrite(const fs::path& file, NativeFile& opened) {
  opened.Close();
  opened.handle_ = Calls().open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (!opened.IsOpen()) return LastError();
  struct stat status {};
  if (Calls().fstat(Descriptor(opened.handle_), &status) != 0) return LastError();
  if (!S_ISREG(status.st_mode)) return std::make_error_code(std::errc::permission_denied);
  return {};
}

std::error_code TemporaryFile::Create(const fs::path& file, bool replacing,
                                      const std::function<std::string()>& nextName, bool named) {
  Discard();
  const fs::path folder = FolderOf(file);
  const mode_t mode = replacing ? 0600 : 0666;
  if (!named) {
    file_.handle_ = Calls().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // EISDIR, EOPNOTSUPP: a system or file system without unnamed files.
    if (!file_.IsOpen() && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return LastError();
    if (file_.IsOpen()) name_ = folder / nextName();
  }
  for (int attempt = 0; !file_.IsOpen() && attempt < 100; ++attempt) {
    name_ = folder / nextName();
    file_.handle_ = Calls().open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file_.IsOpen()) {
      named_ = true;
      RemoveOnSignal(name_);
    } else if (errno != EEXIST) {
      return LastError();
    }
  }
  if (!file_.IsOpen()) return std::make_error_code(std::errc::file_exists);
  return replacing ? TakeOnWhatFileIs(Descriptor(file_.handle_), file) : std::error_code();
}

// An unnamed file is linked under its own name first where it replaces a
// file, as a link cannot replace one, and then renamed like a named one.
std::error_code TemporaryFile::PutInPlace(const fs::path& file, bool replacing,
                                          const std::function<std::string()>& nextName) {
  const int descriptor = Descriptor(file_.handle_);
  for (int attempt = 0; !named_ && attempt < 100; ++attempt) {
    const fs::path& link = replacing ? name_ : file;
    if (replacing) RemoveOnSignal(name_);
    int linked =
        Calls().linkat(AT_FDCWD, DescriptorName(descriptor).c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {  // no /proc: the call that needs the right to do so
      linked = Calls().linkat(descriptor, "", AT_FDCWD, link.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0 && !replacing) {
      // The file has its name and its bytes are on the disk (fsync): a
      // failing close loses nothing.
      file_.Close();
      return {};
    }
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
  if (Calls().rename(name_.c_str(), file.c_str()) != 0) return LastError();
  named_ = false;
  ForgetOnSignal();
  return {};
}

void TemporaryFile::Discard() {
  file_.Close();
  if (named_) {
    Remove(name_);
    named_ = false;
  }
  ForgetOnSignal();
}

std::error_code SyncFolder(const fs::path& folder) {
  const ScopedDescriptor opened(
      Calls().open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!opened.IsOpen()) return LastError();
  if (Calls().fsync(opened.Get()) == 0) return {};
  // What a file system says that flushes no folder.
  if (errno == EINVAL || errno == EROFS || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS) return {};
  return LastError();
}

bool MayCreateFilesIn(const fs::path& folder) {
  return Calls().faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

SizeLimitAsError::SizeLimitAsError() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &earlierSizeLimitAction);
}

SizeLimitAsError::~SizeLimitAsError() { sigaction(SIGXFSZ, &earlierSizeLimitAction, nullptr); }

HeldEndingSignals::HeldEndingSignals() {
  heldSignal = 0;
  holdingActions.Set(HoldSignal);
}

// The earlier actions first, so that the held signal meets them.
HeldEndingSignals::~HeldEndingSignals() {
  holdingActions.PutBack();
  if (const int signal = heldSignal) {
    heldSignal = 0;
    raise(signal);
  }
}

}  // namespace zirvelon
