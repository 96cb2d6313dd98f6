#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "files/FileError.h"
#include "files/NativeFile.h"

namespace zirvelon {
namespace fs = std::filesystem;
namespace {

constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

std::function<void(const fs::path&)>& FlushObserver() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

void Flushed(const fs::path& path) {
  if (FlushObserver()) FlushObserver()(path);
}

FileError ErrorOf(std::errc error, const fs::path& path) { return MakeFileError(std::make_error_code(error), path); }

// The system's word that a folder takes no new file, or no replaced one.
bool IsRefusal(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// The file that target names after following its symbolic links.
fs::path FollowLinks(fs::path target) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    const fs::path link = fs::read_symlink(target, error);
    if (error) throw MakeFileError(error, target);
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  throw ErrorOf(std::errc::too_many_symbolic_link_levels, target);
}

// A file open for writing, closed on every path. A failure is raised as the
// file error of the target, the file the user named.
class OutputFile {
 public:
  OutputFile(std::FILE* file, fs::path path, fs::path target)
      : file_(file), path_(std::move(path)), target_(std::move(target)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (file_) std::fclose(file_);
  }

  std::FILE* Get() const { return file_; }

  // Writes, flushes to the disk and closes, testing each step.
  void WriteAll(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
    if (std::fflush(file_) != 0 || !SyncToDisk(file_)) Fail();
    Flushed(path_);
    std::FILE* file = std::exchange(file_, nullptr);
    if (std::fclose(file) != 0) Fail();
  }

 private:
  [[noreturn]] void Fail() const { throw FileErrorFromErrno(errno != 0 ? errno : EIO, target_); }

  std::FILE* file_;
  fs::path path_;
  fs::path target_;
};

// A new file of its own beside the target, created exclusively; it removes
// itself unless Keep is called. Not Open() where the folder refuses it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = target.parent_path() / (".zirvelon-" + std::to_string(random()) + ".tmp");
      errno = 0;
      file_ = OpenFile(path_, "wbx");
      if (file_ || errno != EEXIST) break;
    }
    error_ = errno != 0 ? errno : EIO;
    if (!file_) path_.clear();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }

  bool Open() const { return file_ != nullptr; }
  int Error() const { return error_; }  // why it could not be created
  const fs::path& Path() const { return path_; }
  // The file, handed over once.
  std::FILE* Take() { return std::exchange(file_, nullptr); }
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

// The bytes written straight into the existing file, replacing its content.
void WriteInPlace(const fs::path& file, std::string_view bytes) {
  errno = 0;
  std::FILE* opened = OpenFile(file, "wb");
  if (!opened) throw FileErrorFromErrno(errno != 0 ? errno : EIO, file);
  OutputFile(opened, file, file).WriteAll(bytes);
}

}  // namespace

void WriteFileSafely(const fs::path& target, std::string_view bytes) {
  const fs::path file = FollowLinks(target);

  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  const bool exists = fs::exists(status);
  if (error && !exists && error != std::errc::no_such_file_or_directory) throw MakeFileError(error, file);
  if (exists) {
    // A folder or a device of that name is never replaced, a file without
    // any write permission is left alone even where the system would let
    // this process replace it, and neither is a file that this process may
    // not write: a folder that it may write in would otherwise let it
    // replace the file of another owner with one of its own.
    if (!fs::is_regular_file(status)) throw ErrorOf(std::errc::permission_denied, file);
    if ((status.permissions() & kAnyWrite) == fs::perms::none) throw ErrorOf(std::errc::permission_denied, file);
    errno = 0;
    if (!MayWrite(file)) throw FileErrorFromErrno(errno != 0 ? errno : EACCES, file);
  }

  TemporaryFile temporary(file);
  if (!temporary.Open()) {
    if (exists && IsRefusal(std::error_code(temporary.Error(), std::generic_category()))) {
      return WriteInPlace(file, bytes);
    }
    throw FileErrorFromErrno(temporary.Error(), file);
  }
  OutputFile output(temporary.Take(), temporary.Path(), file);
  if (exists) {
    // Keeping the bits is a courtesy that some file systems cannot offer.
    std::error_code ignored;
    fs::permissions(temporary.Path(), status.permissions(), ignored);
  }
  output.WriteAll(bytes);

  fs::rename(temporary.Path(), file, error);
  if (error) {
    // A folder whose sticky bit keeps others' files from being replaced.
    if (exists && IsRefusal(error)) return WriteInPlace(file, bytes);
    throw MakeFileError(error, file);
  }
  temporary.Keep();
  // The file is in place; a folder that cannot be flushed (some file
  // systems refuse) leaves it there, so this is no failure of the save.
  if (SyncFolder(file.parent_path())) Flushed(file.parent_path());
}

void ObserveDiskFlushes(std::function<void(const fs::path&)> observer) { FlushObserver() = std::move(observer); }

}  // namespace zirvelon
