#include "files/SafeFile.h"

#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "files/FileError.h"
#include "files/NativeFile.h"

namespace zirvelon {
namespace fs = std::filesystem;
namespace {

std::function<void(const fs::path&)>& FlushObserver() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

std::function<std::string()>& TestNames() {
  static std::function<std::string()> names;
  return names;
}

void Flushed(const fs::path& path) {
  if (FlushObserver()) FlushObserver()(path);
}

// Hidden names of their own beside the file.
std::function<std::string()> TemporaryNames() {
  if (TestNames()) return TestNames();
  std::random_device seed;
  return [random = std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed())]() mutable {
    return ".zirvelon-" + std::to_string(random()) + ".tmp";
  };
}

// The bytes written into the existing file itself. A signal that would end
// the process waits until the file holds whole bytes again.
void WriteInPlace(const fs::path& file, std::string_view bytes) {
  const HeldEndingSignals held;
  NativeFile opened;
  std::string earlier;
  if (auto error = OpenForRewrite(file, opened)) throw MakeFileError(error, file);
  if (auto error = opened.ReadAll(earlier)) throw MakeFileError(error, file);
  if (bytes.size() > earlier.size()) {
    if (auto error = opened.Reserve(bytes.size())) {
      opened.Overwrite(earlier);  // gives back what part of the room was set aside
      throw MakeFileError(error, file);
    }
  }
  std::error_code failure = opened.Overwrite(bytes);
  if (!failure) failure = opened.Sync();
  if (failure) {
    if (!opened.Overwrite(earlier)) opened.Sync();
    throw MakeFileError(failure, file);
  }
  Flushed(file);
  // The new bytes are whole under the name and on the disk (Sync): a close
  // that fails now loses nothing, and the save stands.
  opened.Close();
}

void Save(const fs::path& file, bool exists, std::string_view bytes) {
  if (exists) {
    // Nothing that this process may not write is replaced: a folder that it
    // may write in would otherwise let it replace the file of another owner
    // with one of its own.
    if (auto refused = CheckMayWrite(file)) throw MakeFileError(refused, file);
    bool onlyInPlace = false;
    if (auto error = KeepsOnlyInPlace(file, onlyInPlace)) throw MakeFileError(error, file);
    if (onlyInPlace) return WriteInPlace(file, bytes);
  }

  const std::function<std::string()> names = TemporaryNames();
  TemporaryFile temporary;
  std::error_code error = temporary.Create(file, exists, names, static_cast<bool>(TestNames()));
  if (!error) error = temporary.File().Overwrite(bytes);
  if (!error) error = temporary.File().Sync();
  if (!error) {
    Flushed(temporary.Name());
    error = temporary.PutInPlace(file, exists, names);
  }
  if (error) {
    // Removed before the file is written itself, so that the disk has the
    // room that a plain overwrite has.
    temporary.Discard();
    if (exists && IsRefusal(error)) return WriteInPlace(file, bytes);
    throw MakeFileError(error, file);
  }
  // The file is in place. A folder that the file system does not flush
  // is passed over inside SyncFolder; a flush that fails otherwise leaves
  // the new file under the name, but not surely on the disk.
  const fs::path folder = file.parent_path();
  if (auto error = SyncFolder(folder)) throw UnflushedSaveError(MakeFileError(error, file));
  Flushed(folder);
}

}  // namespace

void WriteFileSafely(const fs::path& target, std::string_view bytes) {
  const SizeLimitAsError sizeLimit;
  SaveTarget found;
  if (auto error = FindSaveTarget(target, found)) throw MakeFileError(error, target);
  try {
    Save(found.file, found.exists, bytes);
  } catch (const UnflushedSaveError&) {
    throw;  // the new file holds the name: it stays
  } catch (...) {
    if (found.madeEmpty) {
      std::error_code ignored;
      fs::remove(found.file, ignored);
    }
    throw;
  }
}

void ObserveDiskFlushes(std::function<void(const fs::path&)> observer) { FlushObserver() = std::move(observer); }

void UseTemporaryNames(std::function<std::string()> next) { TestNames() = std::move(next); }

}  // namespace zirvelon
