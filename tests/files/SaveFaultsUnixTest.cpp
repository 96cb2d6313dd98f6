// Every system call of a save made to fail in turn, on Linux and in the
// browser's file system, as SQLite tests its own: a save is run again and
// again, the n-th call failing in the n-th run, until a run no longer makes
// n calls. A run that reports success leaves the new bytes under the name; a
// failure leaves the earlier bytes (or no file, where there was none), and
// the new ones only where it says so: the folder's flush failed after the
// new file took the name. No other file is left in the folder; the file
// keeps its owner, group, mode and extended attributes; a failure's message
// is the failed call's. Every case meets a failing close() and a failing
// flush of the folder; EINVAL, by which a file system says that it flushes
// no folder, is no failure there.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/FileError.h"
#include "files/SafeFile.h"
#include "files/UnixCalls.h"
#include "tests/files/TestFolder.h"

namespace zirvelon {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;  // and its group, nogroup
constexpr gid_t kSharedGroup = 4242;

#ifdef __EMSCRIPTEN__
constexpr bool kOtherUsers = false;  // node runs as one user, without fork
constexpr bool kHardLinks = false;   // the browser's file system makes none
#else
const bool kOtherUsers = geteuid() == 0;
constexpr bool kHardLinks = true;
#endif

// The calls of UnixCalls.h counted while it lives; in a run after FailAt(n,
// errnum) the n-th call fails with errnum, and Hit() says whether the run
// got that far.
class FailingCalls {
 public:
  FailingCalls() : real_(Calls()), replaced_(Counting()) { current = this; }
  ~FailingCalls() { current = nullptr; }
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;

  void FailAt(int n, int errnum) {
    made_ = 0;
    failAt_ = n;
    errnum_ = errnum;
    failed_ = nullptr;
  }
  bool Hit() const { return failed_ != nullptr; }
  const char* Failed() const { return failed_ ? failed_ : "none"; }

  // The two calls of the folder's flush.
  static constexpr const char* kFolderOpen = "open of the folder";
  static constexpr const char* kFolderFlush = "fsync of the folder";

 private:
  template <auto Member, auto Call>
  static constexpr bool IsCall() {
    if constexpr (std::is_same_v<decltype(Member), decltype(Call)>) return Member == Call;
    return false;
  }

  template <auto Member, typename Signature>
  struct Counted;
  template <auto Member, typename R, typename... Arguments>
  struct Counted<Member, R (*)(Arguments...)> {
    static inline const char* name = nullptr;
    static R Call(Arguments... arguments) {
      FailingCalls& self = *current;
      if (++self.made_ == self.failAt_) {
        self.failed_ = name;
        // Told by the member itself: close and fsync have the same type.
        if constexpr (IsCall<Member, &UnixCalls::fsync>()) {
          struct stat status {};
          if (::fstat(arguments..., &status) == 0 && S_ISDIR(status.st_mode)) self.failed_ = kFolderFlush;
        }
        if constexpr (IsCall<Member, &UnixCalls::open>()) {
          if ((std::get<1>(std::tuple(arguments...)) & O_DIRECTORY) != 0) self.failed_ = kFolderOpen;
        }
        // A descriptor is gone after close, whatever it returns.
        if constexpr (IsCall<Member, &UnixCalls::close>()) (self.real_.*Member)(arguments...);
        errno = self.errnum_;
        return static_cast<R>(-1);
      }
      return (self.real_.*Member)(arguments...);
    }
  };

  static UnixCalls Counting() {
    UnixCalls calls{};
#define ZIRVELON_COUNTED(call)                                             \
  calls.call = Counted<&UnixCalls::call, decltype(UnixCalls::call)>::Call; \
  Counted<&UnixCalls::call, decltype(UnixCalls::call)>::name = #call
    ZIRVELON_COUNTED(open);
    ZIRVELON_COUNTED(close);
    ZIRVELON_COUNTED(stat);
    ZIRVELON_COUNTED(lstat);
    ZIRVELON_COUNTED(fstat);
    ZIRVELON_COUNTED(readlink);
    ZIRVELON_COUNTED(faccessat);
    ZIRVELON_COUNTED(lseek);
    ZIRVELON_COUNTED(read);
    ZIRVELON_COUNTED(write);
    ZIRVELON_COUNTED(ftruncate);
    ZIRVELON_COUNTED(fsync);
    ZIRVELON_COUNTED(fchown);
    ZIRVELON_COUNTED(fchmod);
    ZIRVELON_COUNTED(linkat);
    ZIRVELON_COUNTED(rename);
    ZIRVELON_COUNTED(unlink);
    ZIRVELON_COUNTED(fallocate);
    ZIRVELON_COUNTED(listxattr);
    ZIRVELON_COUNTED(getxattr);
    ZIRVELON_COUNTED(fsetxattr);
#undef ZIRVELON_COUNTED
    return calls;
  }

  static inline FailingCalls* current = nullptr;
  UnixCalls real_;
  ReplacedUnixCalls replaced_;
  int made_ = 0;
  int failAt_ = 0;
  int errnum_ = 0;
  const char* failed_ = nullptr;
};

// What a save ended with: 0 or the file error's code and message, and
// whether the call that was to fail was reached.
struct Outcome {
  int code = 0;
  std::string message;
  bool hit = false;
  std::string failed;
  bool unflushed = false;  // an UnflushedSaveError: the new file has the name
};

Outcome SaveFailingAt(const fs::path& target, const std::string& bytes, int n, int errnum) {
  FailingCalls calls;
  calls.FailAt(n, errnum);
  Outcome outcome;
  try {
    WriteFileSafely(target, bytes);
  } catch (const UnflushedSaveError& error) {
    outcome.code = error.Code();
    outcome.message = error.what();
    outcome.unflushed = true;
  } catch (const FileError& error) {
    outcome.code = error.Code();
    outcome.message = error.what();
  }
  outcome.hit = calls.Hit();
  outcome.failed = calls.Failed();
  return outcome;
}

#ifndef __EMSCRIPTEN__
// The same save in a child process as the user nobody, its outcome sent
// back through a pipe.
Outcome SaveAsNobodyFailingAt(const fs::path& target, const std::string& bytes, int n, int errnum) {
  int channel[2];
  if (pipe(channel) != 0) return {-1, "no pipe", false, "-"};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string report = "-1\nno right to run as nobody\n0\n-\n0\n";
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      const Outcome outcome = SaveFailingAt(target, bytes, n, errnum);
      report = std::to_string(outcome.code) + "\n" + outcome.message + "\n" + (outcome.hit ? "1" : "0") + "\n" +
               outcome.failed + "\n" + (outcome.unflushed ? "1" : "0") + "\n";
    }
    const ssize_t written = write(channel[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(channel[1]);
  std::string report;
  char buffer[512];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  std::istringstream lines(report);
  std::string code, hit, unflushed;
  std::getline(lines, code);
  std::getline(lines, outcome.message);
  std::getline(lines, hit);
  std::getline(lines, outcome.failed);
  std::getline(lines, unflushed);
  outcome.code = code.empty() ? -1 : std::stoi(code);
  outcome.hit = hit == "1";
  outcome.unflushed = unflushed == "1";
  return outcome;
}
#endif

// What a file is beside its bytes.
struct Identity {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  std::string attribute;  // user.zirvelon, where the file system keeps one

  bool operator==(const Identity&) const = default;
};

std::string AttributeOf(const fs::path& file) {
#ifdef __EMSCRIPTEN__
  static_cast<void>(file);
  return {};
#else
  char value[64];
  const ssize_t size = getxattr(file.c_str(), "user.zirvelon", value, sizeof value);
  return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
#endif
}

Identity IdentityOf(const fs::path& file) {
  struct stat status {};
  stat(file.c_str(), &status);
  return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777), AttributeOf(file)};
}

std::string Describe(const Identity& identity) {
  char text[96];
  std::snprintf(text, sizeof text, "%u:%u %04o %s", static_cast<unsigned>(identity.owner),
                static_cast<unsigned>(identity.group), static_cast<unsigned>(identity.mode),
                identity.attribute.c_str());
  return text;
}

void GiveToNobody(const fs::path& path) {
  if (kOtherUsers) lchown(path.c_str(), kNobody, kNobody);
}

const std::string kEarlier = "earlier report\r\n";
const std::string kReport(20000, 'n');  // more than one write's worth for some systems, less than a tmpfs page

struct Case {
  const char* title;
  bool needsOtherUsers;
  bool needsHardLinks;
  // Makes the case in the folder, as root where the test runs as root.
  std::function<void(const fs::path& folder)> prepare;
  std::vector<std::string> otherNames;  // what the folder holds beside report.html
  bool exists;                          // report.html is there before the save
  bool inPlace = false;                 // written into the file itself
};

const Case kCases[] = {
    {"a new file", false, false, [](const fs::path& folder) { GiveToNobody(folder); }, {}, false},
    {"a replaced file",
     false,
     false,
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       fs::permissions(folder / "report.html", fs::perms(0640));
#ifndef __EMSCRIPTEN__
       setxattr((folder / "report.html").c_str(), "user.zirvelon", "kept", 4, 0);
#endif
       GiveToNobody(folder / "report.html");
       GiveToNobody(folder);
     },
     {},
     true},
    {"a file with a second hard link, written in place",
     false,
     true,
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       fs::create_hard_link(folder / "report.html", folder / "second.html");
       GiveToNobody(folder / "report.html");
       GiveToNobody(folder);
     },
     {"second.html"},
     true,
     true},
    {"a private file in a set-group-ID folder of a shared group",
     true,
     false,
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       fs::permissions(folder / "report.html", fs::perms(0640));
       GiveToNobody(folder / "report.html");
       lchown(folder.c_str(), kNobody, kSharedGroup);
       chmod(folder.c_str(), 02770);
     },
     {},
     true},
    {"a read-only file",
     false,
     false,
     [](const fs::path& folder) {
       PutFile(folder / "report.html", kEarlier);
       fs::permissions(folder / "report.html", fs::perms(0444));
       GiveToNobody(folder / "report.html");
       GiveToNobody(folder);
     },
     {},
     true},
};

// What does not hold after one run, or nothing.
std::string CheckRun(const Case& c, const fs::path& folder, const Identity& earlier, int errnum,
                     const Outcome& outcome) {
  const fs::path target = folder / "report.html";
  std::string problems;
  const auto expect = [&problems](bool holds, const std::string& what) {
    if (!holds) problems += what + "; ";
  };
  const bool there = fs::exists(target);
  const std::string bytes = there ? ReadFile(target) : std::string();
  const bool newThere = there && bytes == kReport;
  if (outcome.code == 0) {
    expect(newThere, "reported success without the new bytes");
  } else if (outcome.unflushed) {
    expect(newThere, "said that the new file is in place, without the new bytes");
    expect(outcome.failed == FailingCalls::kFolderOpen || outcome.failed == FailingCalls::kFolderFlush,
           "said that the folder's flush failed, after " + outcome.failed);
  } else {
    expect(c.exists ? there && bytes == kEarlier : !there, "a failure without the earlier bytes");
  }
  if (outcome.code != 0) {
    const FileError expected = outcome.hit ? FileErrorFromErrno(errnum, target) : FileError(kFileAccessDenied);
    expect(outcome.message == expected.what(),
           "the message \"" + outcome.message + "\", not \"" + expected.what() + "\"");
  }
  if (outcome.failed == FailingCalls::kFolderFlush) {
    expect((errnum == EINVAL) == (outcome.code == 0), "the folder's flush failing, success only for EINVAL");
  }
  std::set<std::string> names(c.otherNames.begin(), c.otherNames.end());
  if (c.exists || newThere) names.insert("report.html");
  expect(NamesIn(folder) == names, "other files in the folder");
  for (const std::string& other : c.otherNames) expect(ReadFile(folder / other) == bytes, other + " differs");
  if (c.exists && there) {
    const Identity now = IdentityOf(target);
    expect(now == earlier, "owner, group, mode or attribute " + Describe(now) + " instead of " + Describe(earlier));
  }
  return problems;
}

class SaveFaults : public TestFolder {
 protected:
  // Runs every case with every error at every call, as this process's user
  // or as nobody, the temporary file unnamed (O_TMPFILE) or named from the
  // start; returns what did not hold, a line for each failing run.
  std::string RunTable([[maybe_unused]] bool asNobody) {
    std::string problems;
    int index = 0;
    for (const Case& c : kCases) {
      if ((c.needsOtherUsers && !kOtherUsers) || (c.needsHardLinks && !kHardLinks)) continue;
      std::set<std::string> failedCalls;
      for (const bool named : {false, true}) {
        for (const int errnum : {ENOSPC, EIO, EACCES, EINVAL}) {
          for (int n = 1;; ++n) {
            const fs::path folder = folder_ / std::to_string(++index);
            fs::create_directory(folder);
            c.prepare(folder);
            const Identity earlier = IdentityOf(folder / "report.html");
            if (named) UseTemporaryNames([] { return std::string(".zirvelon-named.tmp"); });
#ifdef __EMSCRIPTEN__
            const Outcome outcome = SaveFailingAt(folder / "report.html", kReport, n, errnum);
#else
            const Outcome outcome = asNobody ? SaveAsNobodyFailingAt(folder / "report.html", kReport, n, errnum)
                                             : SaveFailingAt(folder / "report.html", kReport, n, errnum);
#endif
            UseTemporaryNames({});
            failedCalls.insert(outcome.failed);
            const std::string problem = CheckRun(c, folder, earlier, errnum, outcome);
            if (!problem.empty()) {
              problems += std::string(c.title) + (named ? ", named" : "") + ", call " + std::to_string(n) + " (" +
                          outcome.failed + ") failing with " + std::strerror(errnum) + ": " + problem + "\n";
            }
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            if (!outcome.hit) break;
          }
        }
      }
      // A read-only file is refused before anything is written; a file
      // written in place keeps its name, and its folder needs no flush.
      if (std::string_view(c.title) == "a read-only file") continue;
      for (const char* call : {"close", FailingCalls::kFolderOpen, FailingCalls::kFolderFlush}) {
        if (c.inPlace && call != std::string_view("close")) continue;
        if (!failedCalls.count(call)) problems += std::string(c.title) + ": no run failed " + call + "\n";
      }
    }
    return problems;
  }
};

TEST_F(SaveFaults, EveryFailingCallLeavesAWholeFile) { EXPECT_EQ(RunTable(false), ""); }

#ifndef __EMSCRIPTEN__
TEST_F(SaveFaults, EveryFailingCallLeavesAWholeFileAsNobody) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become nobody and make its files";
  fs::permissions(folder_, fs::perms(0755));
  EXPECT_EQ(RunTable(true), "");
}

// The save run as a real process that a signal reaches: a size limit
// (ulimit -f) without SIGXFSZ ignored first, and SIGTERM, SIGINT or SIGHUP
// sent during the write of a file in place. The file holds whole bytes
// afterwards, and the signal still ends the process.
TEST_F(SaveFaults, SignalsDuringTheWriteInPlace) {
  const std::string earlier(6000, 'e');
  const std::string bytes(64 * 1024, 'n');
  const struct {
    const char* title;
    int signal;  // sent during the first write
    rlim_t sizeLimit;
    int exitCode;  // 128 + the signal, or the file error's code
    const std::string& left;
  } rows[] = {
      {"a size limit below the new bytes", 0, 8192, kDiskFull, earlier},
      {"SIGTERM", SIGTERM, RLIM_INFINITY, 128 + SIGTERM, bytes},
      {"SIGINT", SIGINT, RLIM_INFINITY, 128 + SIGINT, bytes},
      {"SIGHUP", SIGHUP, RLIM_INFINITY, 128 + SIGHUP, bytes},
  };
  int index = 0;
  for (const auto& row : rows) {
    const fs::path folder = folder_ / std::to_string(++index);
    fs::create_directory(folder);
    PutFile(folder / "report.html", earlier);
    fs::create_hard_link(folder / "report.html", folder / "second.html");  // written in place
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{row.sizeLimit, row.sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      static int toSend;
      toSend = row.signal;
      UnixCalls calls = Calls();
      calls.write = [](int descriptor, const void* data, size_t size) -> ssize_t {
        if (toSend != 0) kill(getpid(), std::exchange(toSend, 0));
        return ::write(descriptor, data, size / 2 + 1);  // part by part, the signal between the parts
      };
      const ReplacedUnixCalls replaced(calls);
      try {
        WriteFileSafely(folder / "report.html", bytes);
        _exit(0);
      } catch (const FileError& error) {
        _exit(error.Code());
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    EXPECT_EQ(exitCode, row.exitCode) << row.title;
    const std::string left = ReadFile(folder / "report.html");
    EXPECT_TRUE(left == row.left) << row.title << ": " << left.size() << " bytes, beginning with " << left.substr(0, 8)
                                  << " and ending with "
                                  << left.substr(left.size() - std::min<std::size_t>(left.size(), 8));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"report.html", "second.html"})) << row.title;
  }
}
#endif

}  // namespace
}  // namespace zirvelon
