/*
 * Saves reports with WriteFileSafely under many kinds of fault and checks that the target then
 * holds either the whole new report or the whole earlier one, with no stray file beside it.
 * SaveAndTellCode turns the outcome into a number, which a forked child can hand to its parent as
 * an exit status. Cases that need size limits, other users, mounts or fatal signals run in such
 * children, so that their changes end with them. UseTemporaryNames and ObserveDiskFlushes hook
 * into the save itself; a test that sets them in its own process clears them again with an empty
 * function.
 */
#include "files/SafeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#endif

#include "files/FileError.h"
#include "tests/files/TestFolder.h"

namespace zirvelon {
namespace {

namespace fs = std::filesystem;

// The status is that of a link's target, not of the link, and the mask keeps the set-id and sticky
// bits as well as the nine for reading, writing and entering.
fs::perms PermissionsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

// The permissions that a file set to these shows: all of them on POSIX
// systems; on Windows only whether it may be written, its read-only
// attribute, which shows as 0666 or 0444.
fs::perms Shown(fs::perms permissions) {
#ifdef _WIN32
  // A file set to 0640 shows as 0666, one set to 0400 as 0444.
  return (permissions & fs::perms::owner_write) != fs::perms::none ? fs::perms(0666) : fs::perms(0444);
#else
  return permissions;
#endif
}

// The two texts differ in length and content, so a cut or mixed file equals neither.
const std::string kEarlier = "earlier report\r\n";
const std::string kReport = "<html> <head><meta charset=\"windows-1251\"> </head><body>\r\n</body></html>\r\n";

class SafeFile : public TestFolder {
 protected:
  // Writes and expects the error code, or 0 for success.
  static int SaveAndTellCode(const fs::path& target, const std::string& bytes) {
    try {
      WriteFileSafely(target, bytes);
      return 0;
    } catch (const FileError& error) {
      // A parent process sees only the low 8 bits of an exit status; the codes expected from
      // children here, 0, 5 and 101, fit. Exceptions other than FileError are not turned into a
      // code.
      return error.Code();
    }
  }
};

TEST_F(SafeFile, CreatesANewFile) {
  // The u8 literal is taken as UTF-8 whatever the system's narrow encoding, so the Cyrillic name
  // is the same on Windows.
  const fs::path target = folder_ / u8"отчет.html";
  WriteFileSafely(target, kReport);
  EXPECT_EQ(ReadFile(target), kReport);
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"отчет.html"});
}

TEST_F(SafeFile, ReplacesAnEarlierFileAndKeepsItsPermissions) {
  const fs::path target = folder_ / "report.html";
  // Longer than the new report, so that earlier bytes left behind its end would show.
  PutFile(target, std::string(10000, 'x'));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileSafely(target, kReport);
  EXPECT_EQ(ReadFile(target), kReport);
  EXPECT_EQ(PermissionsOf(target), Shown(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read));
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"report.html"});
  // Empty contents are a valid report: the file must end up empty, not be left as it was.
  WriteFileSafely(target, "");
  EXPECT_EQ(ReadFile(target), "");
}

// The Windows build's standard library makes no symbolic links.
#ifndef _WIN32
TEST_F(SafeFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
  fs::create_directory(folder_ / "real");
  PutFile(folder_ / "real" / "report.html", kEarlier);
  // A relative link is resolved from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink("real/report.html", folder_ / "step");
  fs::create_symlink("step", folder_ / "link.html");  // a chain of two links
  // The target does not exist yet, so the save has to create it in the other folder and leave the
  // link pointing to it.
  fs::create_symlink(folder_ / "real" / "new.html", folder_ / "dangling.html");

  WriteFileSafely(folder_ / "link.html", kReport);
  WriteFileSafely(folder_ / "dangling.html", kReport);

  // Renaming a new file onto the link's own name would put a plain file in the link's place.
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.html"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "step"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.html"));
  EXPECT_EQ(ReadFile(folder_ / "real" / "report.html"), kReport);
  EXPECT_EQ(ReadFile(folder_ / "real" / "new.html"), kReport);
  EXPECT_EQ(NamesIn(folder_ / "real"), (std::set<std::string>{"new.html", "report.html"}));
}
#endif

TEST_F(SafeFile, FaultsLeaveTheEarlierFileAndNoTemporaryFile) {
  const struct {
    const char* title;
    std::function<fs::path(const fs::path&)> prepare;  // returns the target
    int code;
    const char* message;
  } cases[] = {
      {"a file without write permission, even for root",
       [](const fs::path& folder) {
         PutFile(folder / "report.html", kEarlier);
         // Root may open such a file for writing, and on POSIX systems a rename asks for rights to
         // the folder only, so neither step would fail by itself; the refusal has to come from the
         // file's mode.
         fs::permissions(folder / "report.html", fs::perms::owner_read | fs::perms::group_read);
         return folder / "report.html";
       },
       5, "File access denied"},
      {"a folder of that name",
       [](const fs::path& folder) {
         fs::create_directory(folder / "report.html");
         // With a file inside, the check after the save can tell that the folder was left alone
         // with its contents.
         PutFile(folder / "report.html" / "inside", kEarlier);
         return folder / "report.html";
       },
       5, "File access denied"},
#ifndef _WIN32
      {"a pipe of that name",
       [](const fs::path& folder) {
         // Opening a pipe for writing waits until somebody reads from it, so a save that opened it
         // without looking at its type would hang.
         mkfifo((folder / "report.html").c_str(), 0644);
         return folder / "report.html";
       },
       5, "File access denied"},
      {"a link to a device",
       [](const fs::path& folder) {
         // Writing to /dev/null succeeds and keeps nothing: without a refusal the save would
         // report success for a lost report.
         fs::create_symlink("/dev/null", folder / "report.html");
         return folder / "report.html";
       },
       5, "File access denied"},
#endif
      {"a missing folder", [](const fs::path& folder) { return folder / "missing" / "report.html"; }, 3,
       "Invalid filename"},
      {"a file where a folder belongs",
       [](const fs::path& folder) {
         PutFile(folder / "notes.txt", kEarlier);
         return folder / "notes.txt" / "report.html";
       },
       3, "Invalid filename"},
  };
  int index = 0;
  for (const auto& c : cases) {
    // A folder for each case keeps what one leaves behind out of the next one's list of names.
    const fs::path folder = folder_ / std::to_string(++index);
    fs::create_directory(folder);
    const fs::path target = c.prepare(folder);
    // Taken after the preparation, so that afterwards a leftover temporary file is the difference.
    const std::set<std::string> before = NamesIn(folder);
    try {
      WriteFileSafely(target, kReport);
      ADD_FAILURE() << c.title << ": no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.title;
      EXPECT_STREQ(error.what(), c.message) << c.title;
    }
    EXPECT_EQ(NamesIn(folder), before) << c.title;
    // False for the pipe and for the link to the device, which keeps the test from reading them;
    // reading the pipe would wait for a writer.
    if (fs::is_regular_file(folder / "report.html")) {
      EXPECT_EQ(ReadFile(folder / "report.html"), kEarlier) << c.title;
    }
    if (fs::is_directory(folder / "report.html")) {
      EXPECT_EQ(ReadFile(folder / "report.html" / "inside"), kEarlier) << c.title;
    }
  }
}

TEST_F(SafeFile, ReadOnlyFileKeepsItsPermissions) {
  const fs::path target = folder_ / "report.html";
  PutFile(target, kEarlier);
  fs::permissions(target, fs::perms::owner_read);
  EXPECT_EQ(SaveAndTellCode(target, kReport), 5);
  // A save that lifted the write protection before it failed would show here as a changed mode.
  EXPECT_EQ(PermissionsOf(target), Shown(fs::perms::owner_read));
  EXPECT_EQ(ReadFile(target), kEarlier);
}

// File size limits, other users and the sticky bit are the POSIX systems'.
#ifndef _WIN32
// The process may write no file beyond 4 KiB (ulimit -f), so the report
// fails part way as on a full disk. The save itself keeps SIGXFSZ from
// ending the process there.
TEST_F(SafeFile, FileSizeLimitReportsDiskFull) {
  const fs::path target = folder_ / "report.html";
  PutFile(target, kEarlier);
  const std::string big(64 * 1024, 'r');
  // The statement runs in a child process, so the lowered limit does not reach the tests that
  // follow. The hard limit goes down too and could not be raised again without privileges. The 64
  // KiB are 16 times what the limit lets through.
  EXPECT_EXIT(
      {
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(SaveAndTellCode(target, big));
      },
      ::testing::ExitedWithCode(101), "");
  EXPECT_EQ(ReadFile(target), kEarlier);
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"report.html"});
}

// Who may replace what, tried as the user "nobody" (uid 65534) in a child
// process, with the folders and files made by root: a save never gives a
// file to another owner or changes a file that its user could not write.
// Where the test does not run as root it cannot set the cases up, and where
// it may not become nobody they are skipped. One case is root's own.
TEST_F(SafeFile, OnlyWhatTheUserMayWriteIsWritten) {
  constexpr uid_t kNobody = 65534;
  // Apart from 0 and 5, the outcomes expected of the saves below, so the parent can tell a refused
  // change of user from a result.
  constexpr int kCannotBecomeNobody = 200;
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of another owner";
  const fs::perms all = fs::perms::all;
  const fs::perms readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readWrite = readOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // The folder's mode decides whether a new file could be renamed over the earlier one, the file's
  // mode whether it may be written at all. In the first row, with folder 0777 and file 0644, a
  // rename by nobody would be possible, yet the save must give 5. In the second, with 0555 and
  // 0666, only writing in place is left, and it must give 0.
  const struct {
    const char* title;
    bool asNobody;
    fs::perms folder;               // the folder's mode, set after the file is made
    std::optional<fs::perms> file;  // the earlier file's mode; nothing: no earlier file
    int code;                       // the save's outcome: 0 or the file error's code
    bool written;                   // the file holds the report afterwards
  } cases[] = {
      {"another owner's file in a folder that everyone may write", true, all, fs::perms(0644), 5, false},
      {"a file that everyone may write, in a folder without write permission", true, readAndEnter, readWrite, 0, true},
      {"another owner's file that everyone may write, in a sticky folder", true, all | fs::perms::sticky_bit, readWrite,
       0, true},
      {"a new file in a folder without write permission", true, readAndEnter, std::nullopt, 5, false},
      {"a file without write bits, saved by root", false, all, readOnly, 5, false},
  };
  int index = 0;
  for (const auto& c : cases) {
    const fs::path folder = folder_ / std::to_string(++index);
    const fs::path target = folder / "report.html";
    fs::create_directory(folder);
    if (c.file) {
      PutFile(target, kEarlier);
      fs::permissions(target, *c.file);
    }
    fs::permissions(folder, c.folder);
    // Nobody must be able to pass through the outer folder to reach the case's own; otherwise the
    // saves would fail for a reason that the rows do not mean.
    fs::permissions(folder_, readAndEnter | fs::perms::owner_write);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The order matters: once setuid has given up root, the process may no longer change its
      // groups.
      if (c.asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(kCannotBecomeNobody);
      }
      // The child must end here: returning would run the rest of the test in it as well, with the
      // fixture's clean-up under the parent's feet.
      _exit(SaveAndTellCode(target, kReport));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotBecomeNobody) GTEST_SKIP() << "no right to run as another user";
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.title;
    EXPECT_EQ(NamesIn(folder), c.file || c.written ? std::set<std::string>{"report.html"} : std::set<std::string>{})
        << c.title;
    if (c.file) {
      struct stat info {};
      ASSERT_EQ(stat(target.c_str(), &info), 0);
      // A file put in place by nobody would belong to nobody, so owner 0 after a successful save
      // as nobody shows that it was written in place.
      EXPECT_EQ(info.st_uid, 0u) << c.title << ": the file keeps its owner";
      EXPECT_EQ(ReadFile(target), c.written ? kReport : kEarlier) << c.title;
    }
  }
}
#endif

#ifdef __linux__
// fs.protected_symlinks set to 1 while it lives, and put back afterwards:
// the system's rule against following a link that another user planted in
// a folder that everyone may write in. The setting is the whole machine's.
class ProtectedSymlinks {
 public:
  ProtectedSymlinks() {
    // The setting reads as a digit and a line end, and only the digit is kept. If nothing could be
    // read this stays empty, and the destructor then puts nothing back.
    earlier_ = ReadFile(kSetting).substr(0, 1);
    if (earlier_ != "1") std::ofstream(kSetting) << "1\n";
  }
  // Runs when the test returns early too. The forked children leave through _exit, which calls no
  // destructors, so they do not put the setting back while later rows still need it.
  ~ProtectedSymlinks() {
    if (!earlier_.empty() && earlier_ != "1") std::ofstream(kSetting) << earlier_ << '\n';
  }
  // Reads the setting again, because a failed write through the stream in the constructor raises
  // no exception.
  bool On() const { return ReadFile(kSetting).substr(0, 1) == "1"; }

 private:
  static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";
  std::string earlier_;
};

constexpr uid_t kNobody = 65534;  // and its group, nogroup

// To be called in a private mount namespace, as nothing here unmounts the disk. The size and mode
// options go to tmpfs as they stand; a failure throws, which makes the caller skip its row.
void MountSmallDisk(const fs::path& where, const char* size) {
  fs::create_directory(where);
  if (mount("tmpfs", where.c_str(), "tmpfs", 0, size) != 0) throw std::runtime_error("no tmpfs");
}

// Fills the disk that holds folder to its last byte, then frees room bytes.
void FillDisk(const fs::path& folder, off_t room) {
  const fs::path filler = folder / "filler";
  std::FILE* file = std::fopen(filler.c_str(), "wb");
  const std::string block(512, 'f');
  // Flushing after each block sends it to the disk at once, so the loop ends at the first write
  // that finds no room.
  while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
  }
  std::fclose(file);
  // Shortening the filler gives its room back; a request larger than the filler empties it.
  if (room > 0) fs::resize_file(filler, std::max<off_t>(0, static_cast<off_t>(fs::file_size(filler)) - room));
}

// lchown changes a link itself and not its target, which the row with a planted link depends on.
void GiveToNobody(const fs::path& path) {
  if (lchown(path.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("lchown " + path.string());
}

// A missing attribute and one longer than the 256 bytes both give "(none)", which equals none of
// the values compared; the access control list takes 44 bytes.
std::string XattrOf(const fs::path& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(size));
}

// An access control list as the system keeps it: the owner may read and
// write, the user nobody read, the group and the mask read, others nothing.
std::string SomeAccessControlList() {
  std::string list;
  auto add32 = [&](std::uint32_t v) { list.append(reinterpret_cast<const char*>(&v), 4); };
  // An entry is 8 bytes: a tag, the permissions (4 read, 2 write) and a user or group number,
  // 0xFFFFFFFF where the tag needs none. With the 4 bytes of version the five entries make 44. The
  // system takes them in this order only, and wants a mask as soon as a single user is named.
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    list.append(reinterpret_cast<const char*>(&tag), 2);
    list.append(reinterpret_cast<const char*>(&perm), 2);
    add32(id);
  };
  add32(2);                    // version
  entry(0x01, 6, 0xFFFFFFFF);  // owner
  entry(0x02, 4, kNobody);     // the user nobody
  entry(0x04, 4, 0xFFFFFFFF);  // the group
  entry(0x10, 4, 0xFFFFFFFF);  // the mask
  entry(0x20, 0, 0xFFFFFFFF);  // others
  return list;
}

// Gives nothing if the condition holds, so that joined results are empty exactly when all hold.
// The rows are checked in a child process, where a failed EXPECT would not reach the parent's test
// result.
std::string Expect(bool holds, const std::string& what) { return holds ? std::string() : what; }

// What a save keeps on Linux and what it never loses, one row each. Each row
// runs in a child process of its own with a private mount namespace, so that
// its mounts go with the child whatever happens; its files are made there as
// root, its save runs in a grandchild, as nobody where the row says so.
TEST_F(SafeFile, KeepsTheEarlierFileAndWhatItIsOnLinux) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: other owners, mounts and fs.protected_symlinks";
  // 143 and 129, apart from the file error codes that the rows expect.
  constexpr int kKilled = 128 + SIGTERM, kHungUp = 128 + SIGHUP;
  // Made before the first fork and alive until the last row is done, because the setting applies
  // to the children too.
  const ProtectedSymlinks protectedSymlinks;
  fs::permissions(folder_, fs::perms(0755));  // nobody may enter
  const std::string big(32 * 1024, 'n');
  // prepare and check run in the child as root and inside its mounts; beforeSave runs in the
  // grandchild, after the change of user, so limits, hooks and signals touch the save alone.
  struct Row {
    const char* title;
    bool asNobody;
    std::function<fs::path(const fs::path& folder)> prepare;  // returns the target
    std::string bytes;
    std::function<void()> beforeSave;  // in the saving process
    int outcome;                       // the file error's code, 0, or 128 + the signal that ended the save
    std::function<std::string(const fs::path& folder)> check;  // what does not hold, if anything
  };
  const Row rows[] = {
      {"a full disk while the file is written in place (its folder takes no new file): the earlier bytes stay",
       true,
       [](const fs::path& folder) {
         // The disk's top folder is root's with mode 0755, so nobody can make no temporary file
         // beside the report and has to write into it.
         MountSmallDisk(folder / "disk", "size=64k,mode=0755");
         PutFile(folder / "disk" / "report.html", kEarlier);
         GiveToNobody(folder / "disk" / "report.html");
         // With no room left for 16 KiB, the save must not cut or overwrite the earlier bytes
         // before it knows that the new ones fit, or must be able to put them back.
         FillDisk(folder / "disk", 0);
         return folder / "disk" / "report.html";
       },
       std::string(16 * 1024, 'n'),
       {},
       101,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "disk" / "report.html") == kEarlier, "the earlier bytes are gone") +
                Expect(NamesIn(folder / "disk") == std::set<std::string>{"filler", "report.html"},
                       "other files in the folder");
       }},
      {"a write in place that fails part way: the earlier bytes come back", true,
       [](const fs::path& folder) {
         // 1000 bytes are below the limit of 4096 set for the save, so they can still be written
         // back after the new 64 KiB have failed part way.
         PutFile(folder / "report.html", std::string(1000, 'e'));
         GiveToNobody(folder / "report.html");
         return folder / "report.html";
       },
       std::string(64 * 1024, 'n'),
       [] {
         rlimit limit{4096, 4096};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       101,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "report.html") == std::string(1000, 'e'), "the earlier bytes are gone");
       }},
      {"another owner's file that everyone may write, in a sticky folder with room for one copy only",
       true,
       [](const fs::path& folder) {
         // In a sticky folder everyone may make files, but nobody may not rename over a file that
         // belongs to root, so the report has to be written in place.
         MountSmallDisk(folder / "disk", "size=64k,mode=1777");
         PutFile(folder / "disk" / "report.html", std::string(8 * 1024, 'e'));
         fs::permissions(folder / "disk" / "report.html", fs::perms(0666));
         // 40 KiB are free and the new report takes 32. A temporary copy would leave 8, while the
         // earlier file needs 24 more to grow from 8 to 32 KiB, so a full copy must be gone before
         // the file is written in place.
         FillDisk(folder / "disk", 40 * 1024);
         return folder / "disk" / "report.html";
       },
       big,
       {},
       0,
       [&big](const fs::path& folder) {
         struct stat info {};
         stat((folder / "disk" / "report.html").c_str(), &info);
         return Expect(ReadFile(folder / "disk" / "report.html") == big, "not written") +
                Expect(info.st_uid == 0, "another owner") +
                Expect(NamesIn(folder / "disk") == std::set<std::string>{"filler", "report.html"}, "other files");
       }},
      {"root saving over another user's file: owner, group and mode stay",
       false,
       [](const fs::path& folder) {
         // A new file made by root would be root's own, so a save that replaces this one has to
         // carry over owner, group and mode.
         PutFile(folder / "report.html", kEarlier);
         GiveToNobody(folder / "report.html");
         fs::permissions(folder / "report.html", fs::perms(0640));
         return folder / "report.html";
       },
       kReport,
       {},
       0,
       [](const fs::path& folder) {
         struct stat info {};
         stat((folder / "report.html").c_str(), &info);
         return Expect(ReadFile(folder / "report.html") == kReport, "not written") +
                Expect(info.st_uid == kNobody && info.st_gid == kNobody, "owner or group changed") +
                Expect((info.st_mode & 07777) == 0640, "mode changed");
       }},
      {"an extended attribute and an access control list stay",
       true,
       [](const fs::path& folder) {
         PutFile(folder / "report.html", kEarlier);
         GiveToNobody(folder / "report.html");
         // With the folder its own, nobody could replace the file by a rename, and the new file
         // would then lack the attribute and the list unless they were copied.
         GiveToNobody(folder);
         const std::string list = SomeAccessControlList();
         if (setxattr((folder / "report.html").c_str(), "user.zirvelon", "kept", 4, 0) != 0 ||
             setxattr((folder / "report.html").c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
           throw std::runtime_error("no extended attributes here");
         }
         return folder / "report.html";
       },
       kReport,
       {},
       0,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "report.html") == kReport, "not written") +
                Expect(XattrOf(folder / "report.html", "user.zirvelon") == "kept", "the attribute is lost") +
                Expect(XattrOf(folder / "report.html", "system.posix_acl_access") == SomeAccessControlList(),
                       "the access control list is lost");
       }},
      {"a hard link stays",
       true,
       [](const fs::path& folder) {
         PutFile(folder / "report.html", kEarlier);
         // Both names lead to one file. A rename would tie report.html to a new file and leave
         // second.html with the earlier report, at a link count of 1.
         fs::create_hard_link(folder / "report.html", folder / "second.html");
         GiveToNobody(folder / "report.html");
         GiveToNobody(folder);
         return folder / "report.html";
       },
       kReport,
       {},
       0,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "second.html") == kReport, "the other link holds the earlier report") +
                Expect(fs::hard_link_count(folder / "report.html") == 2, "the link is broken") +
                Expect(NamesIn(folder) == std::set<std::string>{"report.html", "second.html"}, "other files");
       }},
      {"a bind-mounted file",
       true,
       [](const fs::path& folder) {
         fs::create_directory(folder / "elsewhere");
         PutFile(folder / "elsewhere" / "source.html", kEarlier);
         PutFile(folder / "report.html", "mount point\\n");
         // The empty name stands for the folder itself. The source file is given away before the
         // mount, since it is the one that the save will write.
         for (const char* name : {"elsewhere/source.html", "elsewhere", "report.html", ""}) GiveToNobody(folder / name);
         // The system refuses a rename onto a mount point, so the report can only reach the source
         // file by being written in place.
         if (mount((folder / "elsewhere" / "source.html").c_str(), (folder / "report.html").c_str(), nullptr, MS_BIND,
                   nullptr) != 0) {
           throw std::runtime_error("no bind mount");
         }
         return folder / "report.html";
       },
       kReport,
       {},
       0,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "elsewhere" / "source.html") == kReport, "the mounted file is not written") +
                Expect(NamesIn(folder) == std::set<std::string>{"elsewhere", "report.html"}, "other files");
       }},
      {"a link that another user planted in a sticky folder: refused under fs.protected_symlinks",
       false,
       [&protectedSymlinks](const fs::path& folder) {
         if (!protectedSymlinks.On()) throw std::runtime_error("fs.protected_symlinks cannot be set");
         fs::create_directory(folder / "private");
         PutFile(folder / "private" / "victim", kEarlier);
         fs::permissions(folder, fs::perms(01777));
         fs::create_symlink(folder / "private" / "victim", folder / "report.html");
         // Under the setting, a link in a sticky folder that everyone may write in is followed
         // only if it belongs to the follower or to the folder's owner. Here both are root and the
         // link is nobody's, so the system refuses. A save that read the link and opened its
         // target by itself would get round the rule and overwrite victim.
         GiveToNobody(folder / "report.html");
         return folder / "report.html";
       },
       kReport,
       {},
       5,
       [](const fs::path& folder) {
         return Expect(ReadFile(folder / "private" / "victim") == kEarlier, "written through the link") +
                Expect(fs::is_symlink(folder / "report.html"), "the link is gone");
       }},
      {"a save ended by SIGTERM: no temporary file stays", true,
       [](const fs::path& folder) {
         PutFile(folder / "report.html", kEarlier);
         GiveToNobody(folder / "report.html");
         // Being able to write in the folder lets nobody save through a temporary file, the one
         // that must not outlive the signal.
         GiveToNobody(folder);
         return folder / "report.html";
       },
       kReport, [] { ObserveDiskFlushes([](const fs::path&) { raise(SIGTERM); }); }, kKilled,
       [](const fs::path& folder) {
         // The signal comes at the first flush, before the new report takes the earlier one's
         // place, so the earlier bytes must still be there. The save may tidy up but must still
         // end by the signal, or the outcome would not be 143.
         return Expect(NamesIn(folder) == std::set<std::string>{"report.html"}, "a temporary file stays") +
                Expect(ReadFile(folder / "report.html") == kEarlier, "the earlier bytes are gone");
       }},
      {"a save ended by SIGHUP with a named temporary file: it goes too", true,
       [](const fs::path& folder) {
         PutFile(folder / "report.html", kEarlier);
         GiveToNobody(folder / "report.html");
         GiveToNobody(folder);
         return folder / "report.html";
       },
       kReport,
       [] {
         UseTemporaryNames([] { return std::string(".zirvelon-named.tmp"); });
         ObserveDiskFlushes([](const fs::path& path) {
           // The folder's own flush passes this test too, but it comes after the rename: a signal
           // raised only then would leave the new report and fail the check below.
           if (fs::exists(path)) raise(SIGHUP);  // the temporary file is on the disk under its name
         });
       },
       kHungUp,
       [](const fs::path& folder) {
         return Expect(NamesIn(folder) == std::set<std::string>{"report.html"}, "a temporary file stays") +
                Expect(ReadFile(folder / "report.html") == kEarlier, "the earlier bytes are gone");
       }},
  };
  enum { kHolds = 0, kFails = 1, kCannotPrepare = 2 };
  int index = 0;
  for (const Row& row : rows) {
    const fs::path folder = folder_ / std::to_string(++index);
    fs::create_directory(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      fs::path target;
      try {
        // A new namespace may still share its mounts with the one it was copied from; making them
        // private from the root down keeps the rows' disks and bind mounts from showing up in the
        // rest of the system.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
          throw std::runtime_error("no mount namespace");
        }
        target = row.prepare(folder);
      } catch (const std::exception& reason) {
        std::fprintf(stderr, "%s: skipped: %s\n", row.title, reason.what());
        _exit(kCannotPrepare);
      }
      // A process of its own, because the saver gives up root for good and may be ended by a
      // signal, while the check needs root and the row's mounts.
      const pid_t saver = fork();
      if (saver == 0) {
        // No row expects 99, so a failed change of user shows as a wrong outcome instead of
        // passing for a save.
        if (row.asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
        if (row.beforeSave) row.beforeSave();
        _exit(SaveAndTellCode(target, row.bytes));
      }
      int status = 0;
      waitpid(saver, &status, 0);
      // A normal exit gives the save's code, a fatal signal 128 plus its number, so SIGTERM, 15,
      // becomes 143.
      const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
      std::string problem = Expect(outcome == row.outcome, "the save gave " + std::to_string(outcome) + " instead of " +
                                                               std::to_string(row.outcome) + "; ");
      // Checked even after a wrong outcome, so that one message tells both.
      problem += row.check(folder);
      if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", row.title, problem.c_str());
      _exit(problem.empty() ? kHolds : kFails);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << row.title;
    // A row that cannot be set up on this machine is passed over and the others still run.
    if (WEXITSTATUS(status) == kCannotPrepare) continue;
    EXPECT_EQ(WEXITSTATUS(status), kHolds) << row.title;
  }
}
#endif

// A name that another file already has is not taken: the next one is.
TEST_F(SafeFile, TakesAFreeTemporaryName) {
  const fs::path target = folder_ / "report.html";
  PutFile(target, kEarlier);
  PutFile(folder_ / ".zirvelon-taken.tmp", "someone's\r\n");
  int asked = 0;
  // The first two requests get the taken name and the third a free one, so trying just once more
  // is not enough.
  UseTemporaryNames(
      [&asked] { return ++asked <= 2 ? std::string(".zirvelon-taken.tmp") : std::string(".zirvelon-free.tmp"); });
  const int code = SaveAndTellCode(target, kReport);
  // The hook refers to the local counter and must be gone before the test returns.
  UseTemporaryNames({});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(target), kReport);
  // The temporary file has to be created only if its name is free; opening it regardless would
  // have emptied this file.
  EXPECT_EQ(ReadFile(folder_ / ".zirvelon-taken.tmp"), "someone's\r\n");
  EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{".zirvelon-taken.tmp", "report.html"}));
}

#ifdef _WIN32
// What Windows keeps from other programs and of the earlier file, one row
// each.
TEST_F(SafeFile, KeepsTheEarlierFileAndWhatItIsOnWindows) {
  const struct {
    const char* title;
    DWORD attributes;       // of the earlier file
    DWORD heldWithSharing;  // another handle holds it open, sharing this; ~0: nobody holds it
    int code;
  } rows[] = {
      {"held open by another program that lets others read only", FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ, 5},
      {"held open by another program that lets nobody in", FILE_ATTRIBUTE_NORMAL, 0, 5},
      {"held open by another program that lets others write", FILE_ATTRIBUTE_NORMAL,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0},
      {"the read-only attribute", FILE_ATTRIBUTE_READONLY, ~0ul, 5},
  };
  int index = 0;
  for (const auto& row : rows) {
    const fs::path folder = folder_ / std::to_string(++index);
    fs::create_directory(folder);
    const fs::path target = folder / "report.html";
    PutFile(target, kEarlier);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), row.attributes));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (row.heldWithSharing != ~0ul) {
      // Windows lets a second program open the file only in ways that the first handle shares.
      // With reading alone shared, or nothing, the save is refused; with writing and deleting
      // shared as well, it must succeed.
      held = CreateFileW(target.c_str(), GENERIC_READ, row.heldWithSharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE) << row.title;
    }
    const int code = SaveAndTellCode(target, kReport);
    // Closed before the file is read back, since the handle that shares nothing would keep the
    // test out as well.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(code, row.code) << row.title;
    EXPECT_EQ(ReadFile(target), row.code == 0 ? kReport : kEarlier) << row.title;
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, row.attributes & FILE_ATTRIBUTE_READONLY)
        << row.title;
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"report.html"}) << row.title;
    // Windows does not delete a file that has the read-only attribute.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}
#endif

// The report reaches the disk before it takes the earlier file's place, and
// the folder after: at the first flush the target still holds the earlier
// report, at the second the new one.
TEST_F(SafeFile, FlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  const fs::path target = folder_ / "report.html";
  PutFile(target, kEarlier);
  std::vector<std::pair<fs::path, std::string>> flushes;
  // Reads the target at the moment of each flush, which records the order of flush and rename.
  ObserveDiskFlushes([&](const fs::path& path) { flushes.emplace_back(path, ReadFile(target)); });
  WriteFileSafely(target, kReport);
  // Cleared before the locals that the hook refers to go away.
  ObserveDiskFlushes({});
  ASSERT_EQ(flushes.size(), 2u);
  // The temporary file lies in the target's own folder, as a rename can only replace a file within
  // one file system.
  EXPECT_EQ(flushes[0].first.parent_path(), folder_);
  EXPECT_NE(flushes[0].first, target);
  EXPECT_EQ(flushes[0].second, kEarlier);
  // The rename is a change to the folder, so it is the folder that has to be flushed to make the
  // new entry last.
  EXPECT_EQ(flushes[1].first, folder_);
  EXPECT_EQ(flushes[1].second, kReport);
}

#ifdef __linux__
// A really full file system: a 64 KiB tmpfs, mounted in a private mount
// namespace of a child process, so that it vanishes with the child. Needs
// the right to mount, and is skipped without it.
TEST_F(SafeFile, FullFileSystemReportsDiskFull) {
  enum Outcome { kIntact = 0, kTouched = 1, kOtherError = 2, kCannotMount = 3 };
  const fs::path disk = folder_ / "disk";
  fs::create_directory(disk);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
      _exit(kCannotMount);
    }
    // Written before the filler, while there is still room for it.
    PutFile(disk / "report.html", kEarlier);
    std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");  // fills the disk to its last byte
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    // Unlike the full disk among the rows above, this folder may be written in, so the save can
    // start a temporary file and must remove it when the room runs out.
    if (SaveAndTellCode(disk / "report.html", std::string(8192, 'r')) != 101) _exit(kOtherError);
    const bool intact =
        ReadFile(disk / "report.html") == kEarlier && NamesIn(disk) == std::set<std::string>{"filler", "report.html"};
    _exit(intact ? kIntact : kTouched);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no right to mount a tmpfs";
  EXPECT_EQ(WEXITSTATUS(status), kIntact);
  // The parent sees the plain folder under the mount; a file in it would mean that the disk was
  // mounted outside the child's namespace.
  EXPECT_TRUE(NamesIn(disk).empty());  // the mount went with the child
}
#endif

}  // namespace
}  // namespace zirvelon
