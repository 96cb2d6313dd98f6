#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "files/FileError.h"

namespace zirvelon {
namespace fs = std::filesystem;
namespace {

constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

FileError ErrorOf(std::errc error, const fs::path& path) { return MakeFileError(std::make_error_code(error), path); }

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

std::FILE* OpenNew(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

// A new file of its own beside the target, open for writing; it removes
// itself unless it has taken the target's place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) : target_(target) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = target.parent_path() / (".zirvelon-" + std::to_string(random()) + ".tmp");
      errno = 0;
      file_ = OpenNew(path_);
      if (file_) return;
      if (errno != EEXIST) break;
    }
    const int error = errno;
    path_.clear();
    throw FileErrorFromErrno(error != 0 ? error : EIO, target_);
  }

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  ~TemporaryFile() {
    if (file_) std::fclose(file_);
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }

  const fs::path& Path() const { return path_; }

  void Write(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
    if (std::fflush(file_) != 0) Fail();
  }

  void Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail();
  }

  // Moves the closed file over the target.
  void Commit() {
    std::error_code error;
    fs::rename(path_, target_, error);
    if (error) throw MakeFileError(error, target_);
    path_.clear();
  }

 private:
  [[noreturn]] void Fail() const { throw FileErrorFromErrno(errno != 0 ? errno : EIO, target_); }

  fs::path target_;
  fs::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace

void WriteFileSafely(const fs::path& target, std::string_view bytes) {
  const fs::path file = FollowLinks(target);

  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  const bool exists = fs::exists(status);
  if (error && !exists && error != std::errc::no_such_file_or_directory) throw MakeFileError(error, file);
  if (exists) {
    // A folder or a device of that name is never replaced, and a file
    // without any write permission is left alone even where the system would
    // let this process replace it.
    if (!fs::is_regular_file(status)) throw ErrorOf(std::errc::permission_denied, file);
    if ((status.permissions() & kAnyWrite) == fs::perms::none) throw ErrorOf(std::errc::permission_denied, file);
  }

  TemporaryFile temporary(file);
  if (exists) {
    // Keeping the bits is a courtesy that some file systems cannot offer.
    std::error_code ignored;
    fs::permissions(temporary.Path(), status.permissions(), ignored);
  }
  temporary.Write(bytes);
  temporary.Close();
  temporary.Commit();
}

}  // namespace zirvelon
