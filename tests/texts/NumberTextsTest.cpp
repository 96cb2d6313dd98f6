/*
 * Checks how bytes become the nine numbered entries of a NumberTextTable: the line rules, the
 * recognition of the encoding, and what a failing load reports. The format tests work on bytes in
 * memory, through Read or through a NumberTextsReader fed by hand. The NumberTextsFile tests write
 * real files into a folder of their own and load them with LoadNumberTextsFile. Both sides are
 * compared as maps made by Entries, in Windows-1251 whatever the encoding of the input. Tests that
 * lower a limit of the process do so in the child process of EXPECT_EXIT, so that the limit ends
 * with the child and its exit code carries the result.
 */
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

#include "engine/Cp1251.h"
#include "files/FileError.h"
#include "tests/TestText.h"

namespace zirvelon {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::W;

// The non-empty entries of a table, by number.
std::map<int, std::string> Entries(const NumberTextTable& table) {
  // An entry without text is left out, so an expected map names just the entries that got some. A
  // wrongly filled entry still shows, as a number too many.
  std::map<int, std::string> entries;
  for (int n = 1; n <= 9; ++n) {
    if (!table.Entry(n).empty()) entries[n] = table.Entry(n);
  }
  return entries;
}

// Starts from a new table because loading appends to what a table holds; with a shared one, the
// cases would add up.
std::map<int, std::string> Read(std::string_view bytes) {
  NumberTextTable table;
  ReadNumberTexts(bytes, table);
  return Entries(table);
}

// A line is added with one blank before it, in place of its line end. After the first separator
// the empty line gives " " and "line C" gives " line C", so entry 2 begins with two blanks. The
// two separators in a row leave entry 3 empty, and "line D" falls to entry 4.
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
      {"NUL bytes kept", std::string("a\0b\n", 4), {{1, std::string(" a\0b", 4)}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.entries) << c.title;
}

// Windows-1251 text in UTF-16, with its byte-order mark.
std::string Utf16(std::string_view cp1251, bool bigEndian) {
  // The mark takes two bytes in either order, so the tests get the same text without its mark by
  // substr(2).
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char byte : cp1251) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. One unit is
    // enough for a Windows-1251 letter: 0xC6 is U+0416, written as 16 04 in little-endian order
    // and 04 16 in big-endian.
    const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(byte));
    const char high = static_cast<char>(ch >> 8), low = static_cast<char>(ch & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// The byte-order mark U+FEFF in UTF-8. It counts as a mark at the very start of the file; further
// on it is a character that Windows-1251 lacks, and becomes "?".
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// The encoding is decided for the whole file, up to a 0x1A that ends it. The bytes D0 A1 become
// the one letter D1 when all the rest is UTF-8 too, but stay two letters when a byte elsewhere,
// before or after them, cannot be UTF-8. Two things do not tip the decision: a letter cut off by
// the end of the file, which becomes "?", and bad bytes after a UTF-8 mark. UTF-16 without a mark
// is recognised by its zeros, which need a line end among them.
TEST(NumberTextsFormat, EncodingsReadAsTheirLetters) {
  const std::string utf8 = "Ёжик — №1\r\n@ два\r\nЩука";
  const std::string text = W(utf8);
  // "два" is missing here because it shares its line with the "@".
  const std::map<int, std::string> entries = {{1, W(" Ёжик — №1")}, {2, W(" Щука")}};
  const struct {
    const char* title;
    std::string file;
    std::map<int, std::string> entries;
  } cases[] = {
      {"Windows-1251", text, entries},
      {"UTF-8", utf8, entries},
      {"UTF-8 with its mark", kUtf8Mark + utf8, entries},
      {"UTF-16 LE", Utf16(text, false), entries},
      {"UTF-16 BE", Utf16(text, true), entries},
      {"UTF-16 LE without its mark", Utf16(text, false).substr(2), entries},
      {"UTF-16 BE without its mark", Utf16(text, true).substr(2), entries},
      {"UTF-16 without its mark, one line", Utf16("A\n", true).substr(2), {{1, " A"}}},
      {"zeros without a line end are no UTF-16", "A\0B\0"s, {{1, " A\0B\0"s}}},
      {"zeros in both places are no UTF-16", "A\0\n\0\0B"s, {{1, " A\0 \0\0B"s}}},
      {"ASCII", "A\n@\nB", {{1, " A"}, {2, " B"}}},
      {"the mark alone", kUtf8Mark, {}},
      {"UTF-16's mark alone", "\xFF\xFE"s, {}},
      {"a line begins after the mark", kUtf8Mark + "\x1A" + "A", {}},
      {"a separator after the mark", kUtf8Mark + "@\nA", {{2, " A"}}},
      {"a mark further on is no mark", "A\n" + kUtf8Mark + "B", {{1, " A ?B"}}},
      {"what Windows-1251 lacks", "\u03A9 \u00E9 \U0001F600 \u20AC", {{1, " ? ? ? \x88"}}},
      {"UTF-16 past U+FFFF is one character",
       "\xFF\xFE"
       "=\xD8\x00\xDE"
       "A\x00"s,
       {{1, " ?A"}}},
      {"lone surrogates in UTF-16",
       "\xFE\xFF"
       "\xD8\x00\x00"
       "A\xDC\x00"s,
       {{1, " ?A?"}}},
      {"UTF-16 cut in a character",
       "\xFF\xFE"
       "A\x00"
       "B"s,
       {{1, " A?"}}},
      {"UTF-16 line rules", Utf16("A\r\n\r\nB\rC\n\x1A\nD", false), {{1, " A  BC"}}},
      {"marked UTF-8 keeps what is no UTF-8 as \"?\"", kUtf8Mark + "\xD0\x96\xC8\n\xE2\x82", {{1, " \xC6? ??"}}},
      // Windows-1251 whose bytes form UTF-8 in places: "РЎ" and "Рё" are
      // the UTF-8 of "С" and "ё".
      {"UTF-8 in places, Windows-1251 later",
       "\xD0\xA1\xD1\x91\n@\n\xCF\xF0\xE8",
       {{1, " \xD0\xA1\xD1\x91"}, {2, " \xCF\xF0\xE8"}}},
      {"UTF-8 but in a separator line", "\xD0\xA1\n@ \xC8\nB", {{1, " \xD0\xA1"}, {2, " B"}}},
      {"UTF-8 but a last byte that is no UTF-8", "\xD0\xA1\nB\xFF", {{1, " \xD0\xA1 B\xFF"}}},
      {"UTF-8 cut in its last letter", utf8.substr(0, utf8.size() - 1), {{1, W(" Ёжик — №1")}, {2, W(" Щук?")}}},
      {"UTF-8 cut in a letter of three bytes", "\xD0\xA1\n\xE2\x84", {{1, " \xD1 ?"}}},
      {"UTF-8 cut in a separator line", "\xD0\xA1\n@\xD0", {{1, " \xD1"}}},
      // ASCII shows no UTF-8: a last byte that could begin a letter of it
      // is the Windows-1251 letter it is ("В", "Я").
      {"ASCII and a last Windows-1251 letter", "A\n@\nB\xC2", {{1, " A"}, {2, " B\xC2"}}},
      {"ASCII and a last Windows-1251 letter that leads three bytes", "AB\xE0", {{1, " AB\xE0"}}},
      {"UTF-8 but the first byte", "\xC8\n\xD0\xA1", {{1, " \xC8 \xD0\xA1"}}},
      {"what follows the end of the file does not count", "\xD0\xA1\n\x1A\xC8", {{1, " \xD1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.entries) << c.title;
}

TEST(NumberTextsFormat, SameEntriesInAnyPieces) {
  // Several rules meet in this text: "@ 2 ---" and "third @" are both separators, the empty line
  // between them makes entry 2 a single blank, and the 0x1A keeps " tail" out of entry 3.
  const std::string text = "first line\r\nsecond\r\n@ 2 ---\r\n\r\nthird @\r\nfourth\r\n\x1A tail";
  const std::map<int, std::string> entries = {{1, " first line second"}, {2, " "}, {3, " fourth"}};
  const std::string russian = W("Первая строка\r\n@\r\nвторая");
  const std::map<int, std::string> russianEntries = {{1, W(" Первая строка")}, {2, W(" вторая")}};
  const struct {
    const char* title;
    std::string file;
    std::map<int, std::string> entries;
  } cases[] = {
      {"ASCII", text, entries},
      {"Windows-1251", russian, russianEntries},
      {"UTF-8", Cp1251ToUtf8(russian), russianEntries},
      {"UTF-8 with its mark", kUtf8Mark + Cp1251ToUtf8(russian), russianEntries},
      {"UTF-16 LE", Utf16(russian, false), russianEntries},
      {"UTF-16 BE", Utf16(russian, true), russianEntries},
      {"UTF-16 LE without its mark", Utf16(russian, false).substr(2), russianEntries},
      {"UTF-8 cut in its last letter",
       Cp1251ToUtf8(russian).substr(0, Cp1251ToUtf8(russian).size() - 1),
       {{1, W(" Первая строка")}, {2, W(" втора?")}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.file), c.entries) << c.title;
    // With pieces of one to four bytes, the cuts fall between CR and LF, inside a mark, inside a
    // two-byte letter and inside a UTF-16 unit. The reader has to carry all of these over from one
    // Feed to the next.
    for (std::size_t piece = 1; piece <= 4; ++piece) {
      NumberTextTable table;
      NumberTextsReader reader(table);
      for (std::size_t pos = 0; pos < c.file.size(); pos += piece) {
        // substr stops at the end of the file, so the last piece may be shorter than the others.
        reader.Feed(std::string_view(c.file).substr(pos, piece));
      }
      // Must come before the table is looked at: whether a last line without a line end is
      // complete, or a last letter is cut, is known only when no more bytes follow.
      reader.Finish();
      EXPECT_EQ(Entries(table), c.entries) << c.title << ", pieces of " << piece;
    }
  }
}

// A read that fails takes back the line it cut, and with it what that line
// would have said of the encoding.
TEST(NumberTextsFormat, FailedReadKeepsTheWholeLines) {
  // The encoding follows from the whole lines alone. In the Windows-1251 case the first line, C6
  // before a line end, is no UTF-8, so D0 A1 stays as two letters, while the D0 of the cut line is
  // gone.
  const struct {
    const char* title;
    std::string read;  // before the read fails
    std::map<int, std::string> entries;
  } cases[] = {
      {"UTF-8, cut in a character", "Жук\nЖу\xD0", {{1, W(" Жук")}}},
      {"UTF-8, a Windows-1251 byte in the cut line", "Жук\n\xC6", {{1, W(" Жук")}}},
      {"Windows-1251", "\xC6\n\xD0\xA1\n\xD0", {{1, " \xC6 \xD0\xA1"}}},
      {"UTF-16, cut in a unit", Utf16(W("Жук\nЖу"), false) + "\x16", {{1, W(" Жук")}}},
      {"UTF-16 without its mark, cut in a unit", Utf16(W("Жук\nЖу"), true).substr(2) + "\x04", {{1, W(" Жук")}}},
      {"the mark, cut", "\xEF\xBB", {}},
  };
  for (const auto& c : cases) {
    NumberTextTable table;
    NumberTextsReader reader(table);
    reader.Feed(c.read);
    // Has to stand before Finish, which takes the bytes after the last line end as a line of their
    // own. Without it, the first case would end in " Жу?".
    reader.DropPartialLine();
    reader.Finish();
    EXPECT_EQ(Entries(table), c.entries) << c.title;
  }
}

class NumberTextsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("zirvelon-texts-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  // The children of EXPECT_EXIT leave through std::exit inside the tested lambda and do not get
  // here, so the folder is still there for the parent.
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps CR, LF and 0x1A as given. The stream is a temporary that closes at the end
  // of its statement, so the file is complete when its path is returned; an earlier file of that
  // name is overwritten.
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Returns the error's code, or 0 when the file loads, so that a load that should have failed
  // shows as a wrong code. The checks inside the handler run for all failures tested through here:
  // the message belongs to the code, and a failed load has put nothing into the table.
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
  // The same text in two encodings: "Ж" is D0 96 in the UTF-8 file and U+0416 in the UTF-16 one,
  // and both must arrive as the one byte C6. The D0 96 placed in the table beforehand would turn
  // into C6 as well if the conversion reached beyond the newly loaded bytes.
  for (const std::string& file : {std::string("A\r\n@\r\n\xD0\x96"), Utf16("A\r\n@\r\n\xC6", true)}) {
    NumberTextTable table;
    table.Entry(1) = " kept \xD0\x96";  // what the table holds already is not converted again
    table.Entry(2) = " \xC6";
    LoadNumberTextsFile(Write("shifr.dat", file), table);
    EXPECT_EQ(table.Entry(1), " kept \xD0\x96 A");
    EXPECT_EQ(table.Entry(2), " \xC6 \xC6");
    table.Clear();
    EXPECT_TRUE(Entries(table).empty());
  }
}

TEST_F(NumberTextsFile, HugeLineWithEveryByteValue) {
  // One line of 8 MiB made of every byte but LF, CR and "@", then a second entry.
  std::string line;
  // Leaves 253 values. Doubling goes on until 8 MiB are reached: 253 × 32768 = 8290304 falls just
  // short, so the line ends up with 16580608 bytes. It begins with byte 0, so 0x1A stands inside
  // the line, where it does not end the file.
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r' && b != '@') line += static_cast<char>(b);
  }
  while (line.size() < (8u << 20)) line += line;
  if (line.front() == '\x1A') line.insert(0, "x");
  NumberTextTable table;
  LoadNumberTextsFile(Write("huge.dat", line + "\n@\nend"), table);
  // The one byte more is the blank put before the line.
  EXPECT_EQ(table.Entry(1).size(), line.size() + 1);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes each, on a
  // failure.
  EXPECT_TRUE(table.Entry(1) == " " + line);
  EXPECT_EQ(table.Entry(2), " end");
}

TEST_F(NumberTextsFile, FailuresGiveTheirFileError) {
  // A missing file and a missing folder on the way to it are told apart: the first is
  // kFileNotFound, the second kInvalidFilename. A plain file standing where a folder should be
  // counts as the second.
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
    // fs::exists looks through to the target, so a device that this system does not offer is
    // passed over.
    if (!fs::exists(target)) continue;
    fs::create_symlink(target, folder_ / name);
    EXPECT_EQ(LoadError(folder_ / name), kFileAccessDenied) << name;
  }
  fs::create_symlink(folder_ / "nowhere", folder_ / "dangling.dat");
  // The link is there but its target is not, which is reported as for a missing file.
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
  // Entry n is filled until the whole text reaches n ninths of 1572864 bytes, about 174762 bytes
  // an entry. The line numbers run on through all entries, so a piece lost or read twice changes
  // the result. Without a ninth separator the last entry stays open, and appended bytes would show
  // in it if they were read.
  for (int entry = 1, line = 0; entry <= 9; ++entry) {
    if (entry > 1) original += "@ next\n";
    while (original.size() < entry * (3u << 19) / 9) original += "line " + std::to_string(line++) + "\n";
  }
  // 1058576 bytes, which falls inside entry 7: entries 8 and 9 must come out empty in the case
  // that cuts the file.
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
    // The expected entries come from the same bytes read from memory. For the growing file that is
    // the original text alone: what is appended during the load must not be taken in.
    EXPECT_EQ(Entries(table), Read(c.loaded)) << c.title;
  }
}

// The limits of memory and open files are set with setrlimit.
#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
#define ZIRVELON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is asked for in an #if of its own, inside the test for __has_feature: a preprocessor
// that does not know the name could not parse the call even behind a defined() in the same
// condition.
#define ZIRVELON_ADDRESS_SANITIZER 1
#endif
#endif

TEST_F(NumberTextsFile, TooBigForTheMemory) {
#ifdef ZIRVELON_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  // A sparse file of 64 GiB, read with 8 GiB of address space.
  const fs::path path = Write("huge.dat", "A\n@\nB");
  // Growing the file leaves a hole that reads as zeros, so on a file system with sparse files it
  // takes hardly any disk space.
  fs::resize_file(path, std::uintmax_t{64} << 30);
  const auto loadWithLittleMemory = [&] {
    // Set in the child process, after the file was made, so the parent keeps its own limit.
    const rlimit little{std::uintmax_t{8} << 30, std::uintmax_t{8} << 30};
    ::setrlimit(RLIMIT_AS, &little);
    NumberTextTable table;
    try {
      LoadNumberTextsFile(path, table);
    } catch (const FileError& error) {
      // Exit code 0 stands for the right failure: ENOMEM, which is 12, the message with that
      // number, and a table left empty. 1 is a FileError that differs in one of these, 2 a load
      // that succeeded.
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
  // Eight separators lead to the ninth entry. Placed before the lines they send all text to entry
  // 9, placed after them they leave it in entry 1.
  const std::string separators = "@\n@\n@\n@\n@\n@\n@\n@\n";
  // Russian lines in UTF-8 and UTF-16, converted once the file has ended.
  const std::string russian = W("Жизнь как она есть, и ничего более\n");
  // The mark is cut off because this line is repeated; the single mark of the UTF-16 case comes
  // with the separators in front.
  const std::string utf16 = Utf16(russian, false).substr(2);
  const struct {
    const char* title;
    std::string before, line, after;  // the text lines and what stands around them
    int entry;                        // the entry that takes them
    // In Windows-1251 bytes, whatever the file's encoding. The line end that is lost and the blank
    // that is added cancel out: 59 letters and LF are 60 bytes in the file, and a blank and 59
    // letters are 60 in the entry.
    std::size_t lineText;             // what one line adds to the entry
  } cases[] = {
      {"separators first", separators, line, "", 9, line.size()},
      {"separators last", "", line, separators, 1, line.size()},
      {"separators first, then a Ctrl-Z", separators, line, "\x1A" + line, 9, line.size()},
      {"UTF-8", Cp1251ToUtf8(separators), Cp1251ToUtf8(russian), "", 9, russian.size()},
      {"UTF-8, separators last", "", Cp1251ToUtf8(russian), Cp1251ToUtf8(separators), 1, russian.size()},
      {"UTF-16", Utf16(separators, false), utf16, "", 9, russian.size()},
  };
  for (const auto& c : cases) {
    // As many whole lines as fit into 48 MiB: 838860 of the 60-byte ones.
    const std::uintmax_t lines = (std::uintmax_t{48} << 20) / c.line.size();
    const fs::path path = folder_ / "big.dat";
    {
      // The block closes the stream, and so writes out its buffer, before the size is asked for.
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << c.before;
      for (std::uintmax_t n = 0; n < lines; ++n) file << c.line;
      file << c.after;
    }
    const std::uintmax_t size = fs::file_size(path);
    const auto loadInTwiceItsSize = [&] {
      // The first number in /proc/self/statm is the size of the process's address space in pages,
      // the same quantity that RLIMIT_AS limits. It is read in the child, just before the limit is
      // set.
      std::uintmax_t pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      const std::uintmax_t used = pages * static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
      // For a file of 48 MiB this leaves 96 MiB for the load and 8 MiB on top.
      const rlimit limit{used + 2 * size + (std::uintmax_t{8} << 20), used + 2 * size + (std::uintmax_t{8} << 20)};
      ::setrlimit(RLIMIT_AS, &limit);
      NumberTextTable table;
      try {
        LoadNumberTextsFile(path, table);
      } catch (const FileError&) {
        std::exit(1);
      }
      // 0 is a load with the expected length, 2 one with another length; 1 above is a load that
      // failed. The length is enough here, as the other tests compare the letters.
      std::exit(table.Entry(c.entry).size() == lines * c.lineText ? 0 : 2);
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
    // Lowers the soft limit alone. The hard limit keeps its value, so the process may raise the
    // soft one again without special rights. Descriptors that are already open go on working; new
    // ones cannot be had.
    const rlimit none{0, limit.rlim_max};
    NumberTextTable table;
    ::setrlimit(RLIMIT_NOFILE, &none);
    try {
      LoadNumberTextsFile(path, table);
    } catch (const FileError& error) {
      ::setrlimit(RLIMIT_NOFILE, &limit);
      // The error's code is itself the exit code. A parent sees just the low eight bits of it, so
      // the comparison needs kTooManyOpenFiles to be below 256.
      std::exit(error.Code());
    }
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::exit(0);
  };
  EXPECT_EXIT(loadWithoutFreeDescriptors(), ::testing::ExitedWithCode(kTooManyOpenFiles), "");
}
#endif

// The delivered texts as an editor saves them: each encoding gives the
// table of the Windows-1251 file.
TEST_F(NumberTextsFile, DeliveredTextsInEveryEncoding) {
  NumberTextTable delivered;
  LoadNumberTextsFile(ZIRVELON_DELIVERED_TEXTS, delivered);
  std::ifstream in(ZIRVELON_DELIVERED_TEXTS_UTF8, std::ios::binary);
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string cp1251 = Utf8ToCp1251(utf8);
  // Stops the test if the file could not be read or holds nothing but ASCII: both strings would
  // then be equal, and the cases below would show little about encodings.
  ASSERT_NE(cp1251, utf8);
  const std::pair<const char*, std::string> files[] = {
      {"UTF-8", utf8},
      {"UTF-8 with its mark", kUtf8Mark + utf8},
      {"UTF-16 LE", Utf16(cp1251, false)},
      {"UTF-16 BE", Utf16(cp1251, true)},
      {"UTF-16 LE without its mark", Utf16(cp1251, false).substr(2)},
      {"UTF-16 BE without its mark", Utf16(cp1251, true).substr(2)},
  };
  for (const auto& [title, bytes] : files) {
    NumberTextTable table;
    LoadNumberTextsFile(Write("shifr.dat", bytes), table);
    EXPECT_EQ(Entries(table), Entries(delivered)) << title;
  }
  // Without this, two empty tables would also have passed the comparisons above.
  EXPECT_EQ(Entries(delivered).size(), 9u);

  // Broken off inside its last letter ("е" before the closing ".\r\n"): that
  // letter is the one "?".
  const std::string cut = utf8.substr(0, utf8.rfind(".\r\n") - 1);
  NumberTextTable table;
  LoadNumberTextsFile(Write("shifr.dat", cut), table);
  std::map<int, std::string> expected = Entries(delivered);
  // The replacement below relies on this ending, so the test stops here if the delivered text ends
  // in another way.
  ASSERT_EQ(expected[9].substr(expected[9].size() - 2), W("е."));
  // The cut falls between the two bytes of "е", D0 B5, and takes the dot along. What is left is a
  // lone D0, so the two Windows-1251 bytes "е." give way to a single "?".
  expected[9].replace(expected[9].size() - 2, 2, "?");
  EXPECT_EQ(Entries(table), expected) << "UTF-8 cut in its last letter";
}

TEST(DeliveredTexts, NineTextsOfOneLineEach) {
  NumberTextTable table;
  LoadNumberTextsFile(ZIRVELON_DELIVERED_TEXTS, table);
  for (int n = 1; n <= 9; ++n) {
    const std::string& text = table.Entry(n);
    EXPECT_GT(text.size(), 100u) << n;
    EXPECT_EQ(text.front(), ' ') << n;
    // Line ends turn into blanks while loading, so an entry is one line however many lines it had
    // in the file.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace zirvelon
