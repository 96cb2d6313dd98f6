// Every Win32 call of a save made to fail in turn, as SQLite tests its own:
// a save is run again and again, the n-th call failing in the n-th run,
// until a run no longer makes n calls. The failures include those that
// Wine's own calls never give: ReplaceFileW's ERROR_UNABLE_TO_MOVE_-
// REPLACEMENT (after which, without a backup name, the earlier file is
// gone) and ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 (the earlier file under the
// backup name), and a sharing violation that lasts, as a virus scanner's
// can. A run that reports success leaves the new bytes under the name; a
// failure leaves the earlier bytes (or no file, where there was none), and
// the new ones only where it says so: the folder's flush failed after the
// new file took the name. No other file is left in the folder; the file
// keeps its attributes; a failure's message is the failed call's. Every
// case meets a failing CloseHandle and a failing flush of the folder;
// ERROR_INVALID_FUNCTION, by which a file system says that it flushes no
// folder, is no failure there. Every name that reaches the system is in the
// \\?\ form.
#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "files/FileError.h"
#include "files/SafeFile.h"
#include "files/WindowsCalls.h"
#include "tests/files/TestFolder.h"

namespace zirvelon {
namespace {

namespace fs = std::filesystem;

// How the n-th call fails: with this error once, or with it in every call
// of the same kind from then on (a handle that another program keeps); of
// any call, or of the named one only (only the calls of that kind are
// counted then).
struct Fault {
  DWORD error;
  bool lasting;
  const char* only;
  const char* title;
};

const Fault kFaults[] = {
    {ERROR_DISK_FULL, false, nullptr, "ERROR_DISK_FULL"},
    {ERROR_IO_DEVICE, false, nullptr, "ERROR_IO_DEVICE"},
    {ERROR_INVALID_FUNCTION, false, nullptr, "ERROR_INVALID_FUNCTION"},
    {ERROR_ACCESS_DENIED, false, nullptr, "ERROR_ACCESS_DENIED"},
    {ERROR_SHARING_VIOLATION, false, nullptr, "ERROR_SHARING_VIOLATION once"},
    {ERROR_SHARING_VIOLATION, true, "replaceFile", "ERROR_SHARING_VIOLATION lasting"},
    {ERROR_SHARING_VIOLATION, true, "moveFileEx", "ERROR_SHARING_VIOLATION lasting"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, nullptr, "ERROR_UNABLE_TO_MOVE_REPLACEMENT"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, nullptr, "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2"},
};

// The calls of WindowsCalls.h counted while it lives; in a run after
// FailAt(n, fault) the n-th call fails. Waits between tries take no time.
class FailingCalls {
 public:
  FailingCalls() : real_(Calls()), replaced_(Counting()) { current = this; }
  ~FailingCalls() { current = nullptr; }
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;

  void FailAt(int n, const Fault& fault) {
    made_ = 0;
    failAt_ = n;
    fault_ = fault;
    failed_ = nullptr;
  }
  bool Hit() const { return failed_ != nullptr; }
  const char* Failed() const { return failed_ ? failed_ : "none"; }

  // The two calls of the folder's flush.
  static constexpr const char* kFolderOpen = "createFile of the folder";
  static constexpr const char* kFolderFlush = "flushFileBuffers of the folder";
  // Names given to the system not in the \\?\ form.
  const std::string& ShortNames() const { return shortNames_; }

 private:
  template <typename R>
  static R FailureOf() {
    if constexpr (std::is_same_v<R, HANDLE>) {
      return INVALID_HANDLE_VALUE;
    } else if constexpr (std::is_same_v<R, DWORD>) {
      return INVALID_FILE_ATTRIBUTES;  // GetFileAttributesW's
    } else {
      return FALSE;
    }
  }

  static void CheckName(const wchar_t* name) {
    if (name && std::wstring_view(name).rfind(L"\\\\?\\", 0) != 0) {
      current->shortNames_ += fs::path(name).string() + "; ";
    }
  }
  template <typename T>
  static void CheckName(T) {}

  // What ReplaceFileW has done when it fails so, as Microsoft documents it.
  static void DoPartOfReplace(const wchar_t* replaced, const wchar_t* backup) {
    if (current->fault_.error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !backup) {
      current->real_.deleteFile(replaced);
    }
    if (current->fault_.error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      const std::wstring elsewhere = backup ? backup : std::wstring(replaced) + L".moved";
      current->real_.moveFileEx(replaced, elsewhere.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }

  template <auto Member, auto Call>
  static constexpr bool IsCall() {
    if constexpr (std::is_same_v<decltype(Member), decltype(Call)>) return Member == Call;
    return false;
  }

  template <auto Member, typename Signature>
  struct Counted;
  template <auto Member, typename R, typename... Arguments>
  struct Counted<Member, R(WINAPI*)(Arguments...)> {
    static inline const char* name = nullptr;
    static R WINAPI Call(Arguments... arguments) {
      FailingCalls& self = *current;
      (CheckName(arguments), ...);
      const bool counts = !self.fault_.only || std::string_view(self.fault_.only) == name;
      if (counts) ++self.made_;
      const bool lastingHere = self.fault_.lasting && self.failed_ == name;
      if ((counts && self.made_ == self.failAt_) || lastingHere) {
        self.failed_ = name;
        // Told by the member itself: CloseHandle and FlushFileBuffers have the
        // same type.
        if constexpr (IsCall<Member, &WindowsCalls::createFile>()) {
          if (std::get<5>(std::tuple(arguments...)) & FILE_FLAG_BACKUP_SEMANTICS) self.failed_ = kFolderOpen;
        }
        if constexpr (IsCall<Member, &WindowsCalls::flushFileBuffers>()) {
          BY_HANDLE_FILE_INFORMATION information{};
          if (self.real_.getFileInformationByHandle(arguments..., &information) &&
              (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            self.failed_ = kFolderFlush;
          }
        }
        if constexpr (IsCall<Member, &WindowsCalls::replaceFile>()) {
          DoPartOfReplace(arguments...);
        }
        // A handle is gone after CloseHandle, whatever it returns.
        if constexpr (IsCall<Member, &WindowsCalls::closeHandle>()) {
          (self.real_.*Member)(arguments...);
        }
        SetLastError(self.fault_.error);
        return FailureOf<R>();
      }
      return (self.real_.*Member)(arguments...);
    }
  };

  static void DoPartOfReplace(const wchar_t* replaced, const wchar_t*, const wchar_t* backup, DWORD, void*, void*) {
    DoPartOfReplace(replaced, backup);
  }

  static WindowsCalls Counting() {
    WindowsCalls calls{};
#define ZIRVELON_COUNTED(call)                                                   \
  calls.call = Counted<&WindowsCalls::call, decltype(WindowsCalls::call)>::Call; \
  Counted<&WindowsCalls::call, decltype(WindowsCalls::call)>::name = #call
    ZIRVELON_COUNTED(createFile);
    ZIRVELON_COUNTED(closeHandle);
    ZIRVELON_COUNTED(readFile);
    ZIRVELON_COUNTED(writeFile);
    ZIRVELON_COUNTED(setFilePointerEx);
    ZIRVELON_COUNTED(setEndOfFile);
    ZIRVELON_COUNTED(flushFileBuffers);
    ZIRVELON_COUNTED(setFileInformationByHandle);
    ZIRVELON_COUNTED(getFileInformationByHandle);
    ZIRVELON_COUNTED(getFileAttributes);
    ZIRVELON_COUNTED(replaceFile);
    ZIRVELON_COUNTED(moveFileEx);
    ZIRVELON_COUNTED(deleteFile);
    ZIRVELON_COUNTED(setFileAttributes);
#undef ZIRVELON_COUNTED
    calls.sleep = [](DWORD) {};
    return calls;
  }

  static inline FailingCalls* current = nullptr;
  WindowsCalls real_;
  ReplacedWindowsCalls replaced_;
  int made_ = 0;
  int failAt_ = 0;
  Fault fault_{};
  const char* failed_ = nullptr;
  std::string shortNames_;
};

const std::string kEarlier = "earlier report\r\n";
const std::string kReport(20000, 'n');

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

struct Case {
  const char* title;
  std::function<void(const fs::path& folder)> prepare;
  std::vector<std::string> otherNames;  // what the folder holds beside report.html
  bool exists;                          // report.html is there before the save
  bool inPlace = false;                 // written into the file itself
};

const Case kCases[] = {
    {"a new file", [](const fs::path&) {}, {}, false},
    {"a replaced hidden file",
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       SetFileAttributesW((folder / "report.html").c_str(), FILE_ATTRIBUTE_HIDDEN);
     },
     {},
     true},
    {"a file with a second hard link, written in place",
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       fs::create_hard_link(folder / "report.html", folder / "second.html");
     },
     {"second.html"},
     true,
     true},
    {"a read-only file",
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       SetFileAttributesW((folder / "report.html").c_str(), FILE_ATTRIBUTE_READONLY);
     },
     {},
     true},
};

DWORD AttributesOf(const fs::path& file) { return GetFileAttributesW(file.c_str()) & kKeptAttributes; }

class SaveFaults : public TestFolder {};

TEST_F(SaveFaults, EveryFailingCallLeavesAWholeFile) {
  std::string problems;
  int index = 0;
  for (const Case& c : kCases) {
    std::set<std::string> failedCalls;
    for (const Fault& fault : kFaults) {
      for (int n = 1;; ++n) {
        const fs::path folder = folder_ / std::to_string(++index);
        const fs::path target = folder / "report.html";
        fs::create_directory(folder);
        c.prepare(folder);
        const DWORD earlierAttributes = AttributesOf(target);
        int code = 0;
        std::string message;
        bool unflushed = false;  // an UnflushedSaveError: the new file has the name
        bool hit = false;
        std::string failed, shortNames;
        {
          FailingCalls calls;
          calls.FailAt(n, fault);
          try {
            WriteFileSafely(target, kReport);
          } catch (const UnflushedSaveError& error) {
            code = error.Code();
            message = error.what();
            unflushed = true;
          } catch (const FileError& error) {
            code = error.Code();
            message = error.what();
          }
          hit = calls.Hit();
          failed = calls.Failed();
          shortNames = calls.ShortNames();
        }
        std::string problem;
        const auto expect = [&problem](bool holds, const std::string& what) {
          if (!holds) problem += what + "; ";
        };
        const bool there = fs::exists(target);
        const std::string bytes = there ? ReadFile(target) : std::string();
        failedCalls.insert(failed);
        const bool newThere = there && bytes == kReport;
        const bool folderFlush = failed == FailingCalls::kFolderOpen || failed == FailingCalls::kFolderFlush;
        if (code == 0) {
          expect(newThere, "reported success without the new bytes");
        } else if (unflushed) {
          expect(newThere, "said that the new file is in place, without the new bytes");
          expect(folderFlush, "said that the folder's flush failed, after " + failed);
        } else {
          expect(c.exists ? there && bytes == kEarlier : !there, "a failure without the earlier bytes");
        }
        if (folderFlush) {
          const bool passedOver = fault.error == ERROR_INVALID_FUNCTION ||
                                  (fault.error == ERROR_ACCESS_DENIED && failed == FailingCalls::kFolderOpen);
          expect(passedOver == (code == 0), "the folder's flush failing, success only where it is not supported");
        }
        if (code != 0) {
          const FileError expected =
              hit ? MakeFileError(std::error_code(static_cast<int>(fault.error), std::system_category()), target)
                  : FileError(kFileAccessDenied);
          expect(message == expected.what(), "the message \"" + message + "\", not \"" + expected.what() + "\"");
        }
        std::set<std::string> names(c.otherNames.begin(), c.otherNames.end());
        if (c.exists || newThere) names.insert("report.html");
        const std::set<std::string> found = NamesIn(folder);
        std::string listed;
        for (const std::string& name : found) listed += name + " ";
        expect(found == names, "the folder holds " + listed);
        for (const std::string& other : c.otherNames) expect(ReadFile(folder / other) == bytes, other + " differs");
        if (c.exists && there) expect(AttributesOf(target) == earlierAttributes, "other attributes");
        expect(shortNames.empty(), "names not in the \\\\?\\ form: " + shortNames);
        if (!problem.empty()) {
          problems += std::string(c.title) + ", call " + std::to_string(n) + " (" + failed + ") failing with " +
                      fault.title + ": " + problem + "\n";
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
          SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        if (!hit) break;
      }
    }
    // A read-only file is refused before anything is written; a file
    // written in place keeps its name, and its folder needs no flush.
    if (std::string_view(c.title) == "a read-only file") continue;
    for (const char* call : {"closeHandle", FailingCalls::kFolderOpen, FailingCalls::kFolderFlush}) {
      if (c.inPlace && call != std::string_view("closeHandle")) continue;
      if (!failedCalls.count(call)) problems += std::string(c.title) + ": no run failed " + call + "\n";
    }
  }
  EXPECT_EQ(problems, "");
}

// Names beyond MAX_PATH (260 characters) with the temporary names longer
// still, and a name that ends in a dot, which the system drops as it
// always has: the \\?\ form, which would keep it, is made from the name as
// the system tidies it.
TEST_F(SaveFaults, LongNamesAndATrailingDot) {
  fs::path deep = folder_;
  while (deep.native().size() < 240) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  WriteFileSafely(deep / "report.html", kEarlier);
  WriteFileSafely(deep / "report.html", kReport);
  EXPECT_EQ(ReadFile(deep / "report.html"), kReport);
  EXPECT_EQ(NamesIn(deep), std::set<std::string>{"report.html"});

  WriteFileSafely(folder_ / "dot.", kReport);
  EXPECT_EQ(ReadFile(folder_ / "dot"), kReport);
  EXPECT_TRUE(NamesIn(folder_).count("dot"));
}

}  // namespace
}  // namespace zirvelon
