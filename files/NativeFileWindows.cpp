// NativeFile.h on Windows, on documented Win32 calls only, each made through
// the table of WindowsCalls.h. Every name goes to the system in its long
// form, \\?\ first (LongName), so that no name fails for being longer than
// MAX_PATH, the temporary names among them, which are longer than the
// report's.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "files/FileError.h"
#include "files/NativeFile.h"
#include "files/WindowsCalls.h"

namespace zirvelon {
namespace fs = std::filesystem;

WindowsCalls SystemCalls() {
  WindowsCalls calls{};
  calls.createFile = ::CreateFileW;
  calls.closeHandle = ::CloseHandle;
  calls.readFile = ::ReadFile;
  calls.writeFile = ::WriteFile;
  calls.setFilePointerEx = ::SetFilePointerEx;
  calls.setEndOfFile = ::SetEndOfFile;
  calls.flushFileBuffers = ::FlushFileBuffers;
  calls.setFileInformationByHandle = ::SetFileInformationByHandle;
  calls.getFileInformationByHandle = ::GetFileInformationByHandle;
  calls.getFileAttributes = ::GetFileAttributesW;
  calls.setFileAttributes = ::SetFileAttributesW;
  calls.replaceFile = ::ReplaceFileW;
  calls.moveFileEx = ::MoveFileExW;
  calls.deleteFile = ::DeleteFileW;
  calls.sleep = ::Sleep;
  return calls;
}

WindowsCalls& Calls() {
  static WindowsCalls calls = SystemCalls();
  return calls;
}

namespace {

HANDLE Handle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
NativeHandle FromHandle(HANDLE handle) { return reinterpret_cast<NativeHandle>(handle); }

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }
std::error_code SystemError(DWORD code) { return {static_cast<int>(code), std::system_category()}; }

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The name in the \\?\ form, which the system takes beyond MAX_PATH (260
// characters) without the long-path setting: made whole and tidied as the
// system tidies a name (GetFullPathNameW: the working folder, "." and "..",
// "/" for "\", trailing dots and blanks dropped), since the system leaves a
// \\?\ name as it is. A name already in that form, or a device name
// (\\.\), is given as it is; \\server\share becomes \\?\UNC\server\share.
std::wstring LongName(const fs::path& name) {
  const std::wstring& given = name.native();
  if (given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0 || given.empty()) return given;
  std::wstring full(given.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return given;  // the system's own error follows from the call that uses it
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A handle that is closed with the object.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() {
    if (IsOpen()) Calls().closeHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

bool Exists(const fs::path& name) {
  return Calls().getFileAttributes(LongName(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A call that another program's handle refuses is tried again a few times
// over about half a second: a virus scanner or an indexer holds a freshly
// written file for a moment (ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION).
// The last error is the last try's.
template <typename Call>
bool WithRetries(Call call) {
  constexpr int kTries = 5;
  constexpr DWORD kWaitMilliseconds = 50;
  for (int attempt = 1;; ++attempt) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) || attempt == kTries) {
      SetLastError(error);
      return false;
    }
    Calls().sleep(kWaitMilliseconds * static_cast<DWORD>(attempt));
  }
}

// A name removed; a removal that fails, for a sharing violation or any
// other reason, is tried again a few times.
void Remove(const fs::path& name) {
  const std::wstring longName = LongName(name);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (Calls().deleteFile(longName.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
    Calls().sleep(50);
  }
}

bool Move(const fs::path& from, const fs::path& to, DWORD flags) {
  const std::wstring longFrom = LongName(from), longTo = LongName(to);
  return WithRetries([&] { return Calls().moveFileEx(longFrom.c_str(), longTo.c_str(), flags); });
}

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
    DeleteFileW(pendingName.c_str());  // the system's own calls: the process ends
    pendingName.clear();
  }
  return FALSE;  // the system's own handling goes on
}

void RemoveOnExit(const fs::path& name, HANDLE handle) {
  {
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingName = LongName(name);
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

// HeldEndingSignals: the handler keeps the system's end of the process
// waiting while a file is written in place.
std::atomic<bool> holding{false};

BOOL WINAPI WaitForWholeFile(DWORD) {
  while (holding) Sleep(10);
  return FALSE;  // the system's own handling goes on
}

std::error_code Rewind(HANDLE handle) {
  LARGE_INTEGER start{};
  return Calls().setFilePointerEx(handle, start, nullptr, FILE_BEGIN) ? std::error_code() : LastError();
}

// The errors by which ReplaceFileW says that it cannot replace a file of
// this kind or on this file system, where MoveFileExW still can.
bool ReplaceRefused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_PRIVILEGE_NOT_HELD;
}

}  // namespace

std::FILE* OpenFile(const fs::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));  // ASCII letters
  return _wfopen(LongName(path).c_str(), wideMode.c_str());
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
    if (!Calls().readFile(Handle(handle_), buffer, sizeof buffer, &read, nullptr)) return LastError();
    if (read == 0) return {};
    bytes.append(buffer, read);
  }
}

std::error_code NativeFile::Reserve(std::uint64_t size) {
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (Calls().setFileInformationByHandle(Handle(handle_), FileAllocationInfo, &allocation, sizeof allocation)) {
    return {};
  }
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
    if (!Calls().writeFile(Handle(handle_), bytes.data(), chunk, &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return Calls().setEndOfFile(Handle(handle_)) ? std::error_code() : LastError();
}

std::error_code NativeFile::Sync() {
  return Calls().flushFileBuffers(Handle(handle_)) ? std::error_code() : LastError();
}

std::error_code NativeFile::Close() {
  if (!IsOpen()) return {};
  const HANDLE handle = Handle(handle_);
  handle_ = kNoFile;
  return Calls().closeHandle(handle) ? std::error_code() : LastError();
}

std::error_code FindSaveTarget(const fs::path& name, SaveTarget& target) {
  target = SaveTarget{name};
  if (Exists(name)) {
    target.exists = true;
    return {};
  }
  return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : LastError();
}

// A folder or a device of that name is never replaced, nor a file with the
// read-only attribute; for the rest opening the file for writing asks the
// file's security and other programs' sharing, as the report itself would.
std::error_code CheckMayWrite(const fs::path& file) {
  const std::wstring name = LongName(file);
  const DWORD attributes = Calls().getFileAttributes(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) {
    return SystemError(ERROR_ACCESS_DENIED);
  }
  const ScopedHandle opened(Calls().createFile(name.c_str(), GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return opened.IsOpen() ? std::error_code() : LastError();
}

std::error_code KeepsOnlyInPlace(const fs::path& file, bool& onlyInPlace) {
  const ScopedHandle opened(Calls().createFile(LongName(file).c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!opened.IsOpen()) return LastError();
  BY_HANDLE_FILE_INFORMATION information{};
  if (!Calls().getFileInformationByHandle(opened.Get(), &information)) return LastError();
  onlyInPlace = information.nNumberOfLinks > 1;
  return {};
}

std::error_code OpenForRewrite(const fs::path& file, NativeFile& opened) {
  opened.Close();
  opened.handle_ = FromHandle(Calls().createFile(LongName(file).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return opened.IsOpen() ? std::error_code() : LastError();
}

// The attributes that a new file takes on from the one it replaces, as
// ReplaceFileW would (Wine's does not; MoveFileExW does not either). The
// read-only attribute never: such a file is not replaced.
constexpr DWORD kTakenOnAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::error_code TemporaryFile::Create(const fs::path& file, bool replacing,
                                      const std::function<std::string()>& nextName, bool) {
  Discard();
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (replacing) {
    const DWORD earlier = Calls().getFileAttributes(LongName(file).c_str());
    if (earlier == INVALID_FILE_ATTRIBUTES) return LastError();
    if (earlier & kTakenOnAttributes) attributes = earlier & kTakenOnAttributes;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    name_ = FolderOf(file) / nextName();
    file_.handle_ = FromHandle(Calls().createFile(LongName(name_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_.IsOpen()) {
      named_ = true;
      RemoveOnExit(name_, Handle(file_.handle_));
      if (attributes != FILE_ATTRIBUTE_NORMAL && !Calls().setFileAttributes(LongName(name_).c_str(), attributes)) {
        return LastError();
      }
      return {};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return SystemError(error);
  }
  return SystemError(ERROR_FILE_EXISTS);
}

// ReplaceFileW keeps the earlier file's attributes, security and identity.
// It is given a backup name, so that the earlier file is never removed
// before the new one has its name: without one, ERROR_UNABLE_TO_MOVE_-
// REPLACEMENT may come after the earlier file is gone. The backup is removed
// once the new file is in place, and put back where ReplaceFileW failed
// after moving the earlier file there (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2).
// Where ReplaceFileW cannot replace a file of this kind at all, MoveFileExW
// replaces the name in one step.
std::error_code TemporaryFile::PutInPlace(const fs::path& file, bool replacing,
                                          const std::function<std::string()>& nextName) {
  ForgetHandleOnExit();
  if (auto error = file_.Close()) return error;
  if (!replacing) {
    if (!Move(name_, file, MOVEFILE_WRITE_THROUGH)) return LastError();
    named_ = false;
    ForgetOnExit();
    return {};
  }
  fs::path backup = name_;
  backup += ".bak";
  for (int attempt = 0; attempt < 100 && Exists(backup); ++attempt) backup = FolderOf(file) / nextName();
  const std::wstring longFile = LongName(file), longName = LongName(name_), longBackup = LongName(backup);
  const bool replaced = WithRetries([&] {
    return Calls().replaceFile(longFile.c_str(), longName.c_str(), longBackup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                               nullptr, nullptr);
  });
  if (replaced) {
    named_ = false;
    ForgetOnExit();
    Remove(backup);
    return {};
  }
  const DWORD error = GetLastError();
  if (!Exists(file) && Exists(backup)) {
    if (!Move(backup, file, MOVEFILE_WRITE_THROUGH)) {
      // Neither copy is removed: the earlier report under the backup name,
      // the new one under its temporary name.
      named_ = false;
      ForgetOnExit();
      return SystemError(error);
    }
  }
  if (!ReplaceRefused(error)) return SystemError(error);
  if (!Move(name_, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return LastError();
  named_ = false;
  ForgetOnExit();
  return {};
}

void TemporaryFile::Discard() {
  if (named_) ForgetHandleOnExit();
  file_.Close();
  if (named_) {
    Remove(name_);
    named_ = false;
    ForgetOnExit();
  }
}

// A folder opens as a handle with FILE_FLAG_BACKUP_SEMANTICS; FlushFileBuffers
// needs it opened for writing.
std::error_code SyncFolder(const fs::path& folder) {
  const auto notFlushed = [](DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER;
  };
  const ScopedHandle opened(Calls().createFile(LongName(folder.empty() ? fs::path(".") : folder).c_str(), GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened.IsOpen()) {
    const DWORD error = GetLastError();
    return notFlushed(error) || error == ERROR_ACCESS_DENIED ? std::error_code() : SystemError(error);
  }
  if (Calls().flushFileBuffers(opened.Get())) return {};
  const DWORD error = GetLastError();
  return notFlushed(error) ? std::error_code() : SystemError(error);
}

// A file made and removed at once: the folder's security decides, as it
// does for the report, not only its attributes.
bool MayCreateFilesIn(const fs::path& folder) {
  const fs::path probe = folder / (".zirvelon-probe-" + std::to_string(GetCurrentProcessId()) + ".tmp");
  const ScopedHandle opened(Calls().createFile(LongName(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return opened.IsOpen();
}

SizeLimitAsError::SizeLimitAsError() = default;
SizeLimitAsError::~SizeLimitAsError() = default;

HeldEndingSignals::HeldEndingSignals() {
  holding = true;
  SetConsoleCtrlHandler(WaitForWholeFile, TRUE);
}

HeldEndingSignals::~HeldEndingSignals() {
  holding = false;
  SetConsoleCtrlHandler(WaitForWholeFile, FALSE);
}

}  // namespace zirvelon
