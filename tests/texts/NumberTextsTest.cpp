#include "texts/NumberTexts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "files/FileError.h"

namespace zirvelon {
namespace {

namespace fs = std::filesystem;

// The non-empty entries of a table, by number.
std::map<int, std::string> Entries(const NumberTextTable& table) {
  std::map<int, std::string> entries;
  for (int n = 1; n <= 9; ++n) {
    if (!table.Entry(n).empty()) entries[n] = table.Entry(n);
  }
  return entries;
}

std::map<int, std::string> Read(std::string_view bytes) {
  NumberTextTable table;
  ReadNumberTexts(bytes, table);
  return Entries(table);
}

TEST(NumberTextsFormat, WorkedExample) {
  EXPECT_EQ(Read("line A\nline B\n@\n\nline C\n@\n@\nline D\n"),
            (std::map<int, std::string>{{1, " line A line B"}, {2, "  line C"}, {4, " line D"}}));
}

TEST(NumberTextsFormat, LineRules) {
  const struct {
    const char* title;
    std::string file;
    std::map<int, std::string> entries;
  } cases[] = {
      {"empty file", "", {}},
      {"no separator", "a\nb\nc", {{1, " a b c"}}},
      {"leading separator", "@\nA\n", {{2, " A"}}},
      {"two separators in a row", "A\n@\n@\nC\n", {{1, " A"}, {3, " C"}}},
      {"ninth separator at the end",
       "1\n@\n2\n@\n3\n@\n4\n@\n5\n@\n6\n@\n7\n@\n8\n@\n9\n@\n",
       {{1, " 1"}, {2, " 2"}, {3, " 3"}, {4, " 4"}, {5, " 5"}, {6, " 6"}, {7, " 7"}, {8, " 8"}, {9, " 9"}}},
      {"lines after a ninth separator are ignored", "@\n@\n@\n@\n@\n@\n@\n@\nnine\n@\nten\n@\neleven", {{9, " nine"}}},
      {"empty line between two lines", "A\n\nB\n", {{1, " A  B"}}},
      {"only empty lines", "\n\n\n@\nx", {{1, "   "}, {2, " x"}}},
      {"@ inside running text", "mail me: a@b.ru\nnext\n", {{2, " next"}}},
      {"CR LF line ends", "A\r\nB\r\n@\r\nC\r\n", {{1, " A B"}, {2, " C"}}},
      {"mixed line ends", "A\r\nB\n@\nC\r\n", {{1, " A B"}, {2, " C"}}},
      {"lone CR dropped", "A\rB\r\r\nC\r", {{1, " AB C"}}},
      {"no final line end", "A\nB", {{1, " A B"}}},
      {"final line end adds no blank", "A\nB\n", {{1, " A B"}}},
      {"0x1A at a line start ends the file", "A\n\x1A\nB\n", {{1, " A"}}},
      {"0x1A at the file start",
       "\x1A"
       "A\n",
       {}},
      {"0x1A inside a line is a byte",
       "A\x1A"
       "B\n",
       {{1,
         " A\x1A"
         "B"}}},
      {"blanks kept", "  A  \n", {{1, "   A  "}}},
      {"upper half unchanged", "\xC8\xE2\xE0\xED \x98\xFF\x80", {{1, " \xC8\xE2\xE0\xED \x98\xFF\x80"}}},
      {"byte-order mark kept", "\xEF\xBB\xBFHi", {{1, " \xEF\xBB\xBFHi"}}},
      {"NUL bytes kept", std::string("a\0b\n", 4), {{1, std::string(" a\0b", 4)}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.entries) << c.title;
}

TEST(NumberTextsFormat, SameEntriesInAnyPieces) {
  const std::string file = "first line\r\nsecond\r\n@ 2 ---\r\n\r\nthird @\r\nfourth\r\n\x1A tail";
  for (std::size_t piece = 1; piece <= 4; ++piece) {
    NumberTextTable table;
    NumberTextsReader reader(table);
    for (std::size_t pos = 0; pos < file.size(); pos += piece) reader.Feed(std::string_view(file).substr(pos, piece));
    EXPECT_EQ(Entries(table), Read(file)) << "pieces of " << piece;
  }
  EXPECT_EQ(Read(file), (std::map<int, std::string>{{1, " first line second"}, {2, " "}, {3, " fourth"}}));
}

class NumberTextsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zirvelon-texts-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  int LoadError(const fs::path& path) {
    NumberTextTable table;
    try {
      LoadNumberTextsFile(path, table);
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), FileError::MessageFor(error.Code()));
      EXPECT_TRUE(Entries(table).empty());
      return error.Code();
    }
    return 0;
  }

  fs::path folder_;
};

TEST_F(NumberTextsFile, LoadsAndAppendsToWhatTheTableHolds) {
  NumberTextTable table;
  table.Entry(1) = " kept";
  LoadNumberTextsFile(Write("shifr.dat", "A\r\n@\r\nB"), table);
  EXPECT_EQ(table.Entry(1), " kept A");
  EXPECT_EQ(table.Entry(2), " B");
  table.Clear();
  EXPECT_TRUE(Entries(table).empty());
}

TEST_F(NumberTextsFile, HugeLineWithEveryByteValue) {
  // One line of 8 MiB made of every byte but LF, CR and "@", then a second entry.
  std::string line;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r' && b != '@') line += static_cast<char>(b);
  }
  while (line.size() < (8u << 20)) line += line;
  if (line.front() == '\x1A') line.insert(0, "x");
  NumberTextTable table;
  LoadNumberTextsFile(Write("huge.dat", line + "\n@\nend"), table);
  EXPECT_EQ(table.Entry(1).size(), line.size() + 1);
  EXPECT_TRUE(table.Entry(1) == " " + line);
  EXPECT_EQ(table.Entry(2), " end");
}

TEST_F(NumberTextsFile, FailuresGiveTheirFileError) {
  EXPECT_EQ(LoadError(folder_ / "shifr.dat"), kFileNotFound);
  EXPECT_EQ(LoadError(folder_ / "missing" / "shifr.dat"), kInvalidFilename);
  EXPECT_EQ(LoadError(Write("plain", "x") / "shifr.dat"), kInvalidFilename);
  fs::create_directory(folder_ / "folder.dat");
  EXPECT_EQ(LoadError(folder_ / "folder.dat"), kFileAccessDenied);
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((folder_ / "fifo.dat").c_str(), 0600), 0);
  EXPECT_EQ(LoadError(folder_ / "fifo.dat"), kFileAccessDenied);  // refused, not waited on
#endif
}

// Pipes, devices and symbolic links are the POSIX systems' here.
#ifndef _WIN32
TEST_F(NumberTextsFile, OnlyRegularFilesAreRead) {
  // Each would block, never end or make no sense as text: refused at once,
  // also when reached through a link.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder");
  const std::pair<const char*, fs::path> links[] = {
      {"zero.dat", "/dev/zero"},          {"null.dat", "/dev/null"}, {"fifo.dat", folder_ / "fifo"},
      {"folder.dat", folder_ / "folder"}, {"root.dat", "/"},
  };
  for (const auto& [name, target] : links) {
    if (!fs::exists(target)) continue;
    fs::create_symlink(target, folder_ / name);
    EXPECT_EQ(LoadError(folder_ / name), kFileAccessDenied) << name;
  }
  fs::create_symlink(folder_ / "nowhere", folder_ / "dangling.dat");
  EXPECT_EQ(LoadError(folder_ / "dangling.dat"), kFileNotFound);
  fs::create_symlink(Write("real.dat", "A\n@\nB"), folder_ / "link.dat");
  NumberTextTable table;
  LoadNumberTextsFile(folder_ / "link.dat", table);
  EXPECT_EQ(Entries(table), (std::map<int, std::string>{{1, " A"}, {2, " B"}}));
}
#endif

TEST_F(NumberTextsFile, FileChangingSizeWhileReadLoadsWhatWasRead) {
  // Longer than one piece of reading, so that the file changes between two
  // reads: nine entries of numbered lines, 1.5 MiB, no ninth separator.
  std::string original;
  for (int entry = 1, line = 0; entry <= 9; ++entry) {
    if (entry > 1) original += "@ next\n";
    while (original.size() < entry * (3u << 19) / 9) original += "line " + std::to_string(line++) + "\n";
  }
  const std::size_t cut = (1u << 20) + 10000;  // past the first piece and any read-ahead
  const struct {
    const char* title;
    std::function<void(const fs::path&)> change;
    std::string loaded;
  } cases[] = {
      {"appended to after every read",  // ten times, so that a fault shows as a failure, not a hang
       [appended = 0](const fs::path& path) mutable {
         if (appended++ < 10) std::ofstream(path, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
       },
       original},
      {"cut short after the first read",
       [cut](const fs::path& path) {
         if (fs::file_size(path) > cut) fs::resize_file(path, cut);
       },
       original.substr(0, cut)},
  };
  for (const auto& c : cases) {
    const fs::path path = Write("changing.dat", original);
    NumberTextTable table;
    LoadNumberTextsFile(path, table, [&] { c.change(path); });
    EXPECT_EQ(Entries(table), Read(c.loaded)) << c.title;
  }
}

// The limits of memory and open files are set with setrlimit.
#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
#define ZIRVELON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRVELON_ADDRESS_SANITIZER 1
#endif
#endif

TEST_F(NumberTextsFile, TooBigForTheMemory) {
#ifdef ZIRVELON_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  // A sparse file of 64 GiB, read with 8 GiB of address space.
  const fs::path path = Write("huge.dat", "A\n@\nB");
  fs::resize_file(path, std::uintmax_t{64} << 30);
  const auto loadWithLittleMemory = [&] {
    const rlimit little{std::uintmax_t{8} << 30, std::uintmax_t{8} << 30};
    ::setrlimit(RLIMIT_AS, &little);
    NumberTextTable table;
    try {
      LoadNumberTextsFile(path, table);
    } catch (const FileError& error) {
      std::exit(error.Code() == ENOMEM && error.what() == std::string("I/O error 12") && Entries(table).empty() ? 0
                                                                                                                : 1);
    }
    std::exit(2);
  };
  EXPECT_EXIT(loadWithLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

// The entries together never hold more than the file's size, and loading
// needs at most as much again, wherever the separators stand: the load runs
// with the address space that the process has plus twice the file's size
// and a few megabytes for the read buffer.
TEST_F(NumberTextsFile, LoadsInTwiceItsSize) {
#ifdef ZIRVELON_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  const std::string line = std::string(59, 'x') + "\n";
  const std::uintmax_t lines = (std::uintmax_t{48} << 20) / line.size();
  const std::string separators = "@\n@\n@\n@\n@\n@\n@\n@\n";
  const struct {
    const char* title;
    std::string before, after;  // around the text lines
    int entry;                  // the entry that takes them
  } cases[] = {
      {"separators first", separators, "", 9},
      {"separators last", "", separators, 1},
      {"separators first, then a Ctrl-Z", separators, "\x1A" + line, 9},
  };
  for (const auto& c : cases) {
    const fs::path path = folder_ / "big.dat";
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << c.before;
      for (std::uintmax_t n = 0; n < lines; ++n) file << line;
      file << c.after;
    }
    const std::uintmax_t size = fs::file_size(path);
    const auto loadInTwiceItsSize = [&] {
      std::uintmax_t pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      const std::uintmax_t used = pages * static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
      const rlimit limit{used + 2 * size + (std::uintmax_t{8} << 20), used + 2 * size + (std::uintmax_t{8} << 20)};
      ::setrlimit(RLIMIT_AS, &limit);
      NumberTextTable table;
      try {
        LoadNumberTextsFile(path, table);
      } catch (const FileError&) {
        std::exit(1);
      }
      std::exit(table.Entry(c.entry).size() == lines * line.size() ? 0 : 2);
    };
    EXPECT_EXIT(loadInTwiceItsSize(), ::testing::ExitedWithCode(0), "") << c.title;
  }
#endif
}

TEST_F(NumberTextsFile, TooManyOpenFiles) {
  const fs::path path = Write("shifr.dat", "A");
  // Only the load runs without free descriptors. The sanitizer build's type
  // checks need a descriptor the first time they meet a type, so a failing
  // load with descriptors to spare first meets the error types, and the
  // limit is restored before anything else is done with the error.
  const auto loadWithoutFreeDescriptors = [&] {
    LoadError(folder_ / "missing.dat");
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit none{0, limit.rlim_max};
    NumberTextTable table;
    ::setrlimit(RLIMIT_NOFILE, &none);
    try {
      LoadNumberTextsFile(path, table);
    } catch (const FileError& error) {
      ::setrlimit(RLIMIT_NOFILE, &limit);
      std::exit(error.Code());
    }
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::exit(0);
  };
  EXPECT_EXIT(loadWithoutFreeDescriptors(), ::testing::ExitedWithCode(kTooManyOpenFiles), "");
}
#endif

TEST(DeliveredTexts, NineTextsOfOneLineEach) {
  NumberTextTable table;
  LoadNumberTextsFile(ZIRVELON_DELIVERED_TEXTS, table);
  for (int n = 1; n <= 9; ++n) {
    const std::string& text = table.Entry(n);
    EXPECT_GT(text.size(), 100u) << n;
    EXPECT_EQ(text.front(), ' ') << n;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace zirvelon
