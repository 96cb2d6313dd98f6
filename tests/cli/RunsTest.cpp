#include "cli/Runs.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/Input.h"
#include "cli/Reading.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;

// A list run with its output and its notes in strings, what happened in
// the order it happened: "out:" for each piece written, "note:" for each
// note.
class ListRunTest : public ::testing::Test {
 protected:
  ListRunTest() {
    ReadNumberTexts("one\n@\ntwo\n@\nthree\n@\nfour\n@\nfive\n@\nsix\n@\nseven\n@\neight\n@\nnine", context_.texts);
    options_.list = "list.csv";
  }

  ExitCode Read(const std::string& list, std::size_t pieceSize = 1 << 16) {
    OutputBuffer output([this](std::string_view piece) {
      if (failWrites_) {
        errno = ENOSPC;
        return false;
      }
      events_.push_back("out:" + std::string(piece));
      return true;
    });
    const auto note = [this](const QString& where, const QString& what) {
      events_.push_back(("note:" + where + ": " + what).toStdString());
    };
    const ExitCode code = ListRun(options_, context_, output, note).Read(StringSource(list, pieceSize), "list.csv", {});
    output.Finish();
    return code;
  }

  // The rows in the order written, from the JSON objects' "row".
  std::vector<int> RowsWritten() const {
    std::vector<int> rows;
    for (const std::string& event : events_) {
      for (std::size_t at = event.find("\"row\":"); at != std::string::npos; at = event.find("\"row\":", at + 1)) {
        rows.push_back(std::stoi(event.substr(at + 6)));
      }
    }
    return rows;
  }

  Options options_;
  RunContext context_{{}, 2026y / December / 25, QTime(12, 0), qt::RegionalSettings()};
  std::vector<std::string> events_;
  bool failWrites_ = false;
};

struct ListCase {
  const char* what;
  std::string list;
  ExitCode code;
  std::vector<int> rows;
  std::vector<std::string> notes;  // each a part of the note
};

TEST_F(ListRunTest, ExitCodeRowsAndNotes) {
  const ListCase cases[] = {
      {"good rows",
       "surname,birth\nPetrov,1980-03-15\nIvanov,1990-01-01\n",
       ExitCode::kDone,
       {2, 3},
       {"list.csv: rows read: 2, written: 2, refused: 0"}},
      {"header only", "surname,birth\n", ExitCode::kDone, {}, {"rows read: 0, written: 0, refused: 0"}},
      {"a bad row amid good ones",
       "surname,birth\nPetrov,1980-03-15\nSidorov,1980-13-45\nIvanov,1990-01-01\n",
       ExitCode::kBadRows,
       {2, 4},
       {"list.csv: row 3, column birth", "rows read: 3, written: 2, refused: 1"}},
      {"every row bad",
       "surname,birth\nA,x\nB,y\n",
       ExitCode::kBadRows,
       {},
       {"row 2", "row 3", "rows read: 2, written: 0, refused: 2"}},
      {"blank rows skipped and counted",
       "surname\n\n,\nPetrov\n",
       ExitCode::kDone,
       {4},
       {"rows read: 1, written: 1, refused: 0"}},
      {"an unknown column",
       "surname,colour\nPetrov,red\n",
       ExitCode::kDone,
       {2},
       {"the column \"colour\" is ignored", "rows read: 1"}},
      {"Windows-1251, said once",
       "surname\n\xCF\xE5\xF2\xF0\xEE\xE2\n\xC8\xE2\xE0\xED\xEE\xE2\n",
       ExitCode::kDone,
       {2, 3},
       {"not UTF-8, read as Windows-1251 (--encoding names another encoding)", "rows read: 2"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    EXPECT_EQ(Read(c.list), c.code);
    EXPECT_EQ(RowsWritten(), c.rows);
    std::vector<std::string> notes;
    for (const std::string& event : events_) {
      if (event.starts_with("note:")) notes.push_back(event);
    }
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_NE(notes[i].find(c.notes[i]), std::string::npos) << notes[i];
  }
}

// A list that cannot be read on ends the run (exit code kBadInput in the
// program); what was read before is written first.
TEST_F(ListRunTest, ABrokenListEndsTheRunAfterTheRowsBeforeIt) {
  OutputBuffer output([this](std::string_view piece) {
    events_.push_back(std::string(piece));
    return true;
  });
  ListRun run(options_, context_, output, [](const QString&, const QString&) {});
  EXPECT_THROW(run.Read(StringSource("surname\n\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\n\xFF\n"), "list.csv", {}), InputError);
  output.Flush();
  EXPECT_EQ(RowsWritten(), std::vector<int>{2});
}

// The output goes out in large pieces while the list is read, each row
// whole, and a failing write is a file failure on standard output (exit
// code kFileFailed).
TEST_F(ListRunTest, OutputInPiecesAndItsFailure) {
  std::string list = "surname\n";
  for (int i = 0; i < 400; ++i) list += "Petrov\n";
  EXPECT_EQ(Read(list, 100), ExitCode::kDone);
  ASSERT_GE(events_.size(), 2u);
  for (const std::string& event : events_) {
    if (event.starts_with("out:")) {
      EXPECT_EQ(event.back(), '\n');
    }
  }
  EXPECT_EQ(RowsWritten().size(), 400u);
  EXPECT_EQ(RowsWritten().back(), 401);

  failWrites_ = true;
  try {
    Read(list);
    ADD_FAILURE() << "no failure";
  } catch (const FileFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("standard output"), std::string::npos) << failure.what();
  }
}

// On any number of threads the rows come in the list's order, each bad
// row's note after the output of the rows before it and before that of the
// rows after it, the same events as on one.
TEST_F(ListRunTest, TheSameOnOneThreadAndOnMany) {
  std::string list = "surname,birth\n";
  for (int i = 0; i < 3000; ++i) list += i % 97 == 5 ? "Bad,1980-13-45\n" : "Petrov,1980-03-15\n";
  std::vector<std::vector<std::string>> runs;
  for (const int jobs : {1, 8, 3}) {
    options_.jobs = jobs;
    events_.clear();
    EXPECT_EQ(Read(list, 1000), ExitCode::kBadRows);
    runs.push_back(events_);
  }
  EXPECT_TRUE(runs[1] == runs[0]);
  EXPECT_TRUE(runs[2] == runs[0]);
  int lastRow = 1;
  for (const std::string& event : runs[0]) {
    if (event.starts_with("note:list.csv: row ")) {
      const int row = std::stoi(event.substr(19));
      EXPECT_EQ(row, lastRow + 1) << event;
      lastRow = row;
    }
    for (std::size_t at = event.find("\"row\":"); at != std::string::npos; at = event.find("\"row\":", at + 1)) {
      const int row = std::stoi(event.substr(at + 6));
      EXPECT_EQ(row, lastRow + 1);
      lastRow = row;
    }
  }
  EXPECT_EQ(lastRow, 3001);
  EXPECT_EQ(runs[0].back(), "note:list.csv: rows read: 3000, written: 2969, refused: 31");
}

// When the system cannot start a thread: the first worker's or the
// writer's failure ends the run with its reason before any row is written;
// a further worker's leaves the rows to the threads running, and the output
// is that of one thread.
TEST_F(ListRunTest, AThreadThatCannotStart) {
  std::string list = "surname,birth\n";
  for (int i = 0; i < 20000; ++i) list += i % 997 == 5 ? "Bad,1980-13-45\n" : "Petrov,1980-03-15\n";
  options_.jobs = 1;
  ASSERT_EQ(Read(list), ExitCode::kBadRows);
  const std::vector<std::string> alone = events_;
  options_.jobs = 8;
  // The starts in order: the first worker, the writer, then further workers.
  static int starts, failing;
  const ReplacedThreadCalls replaced({[](std::function<void()> run) {
    if (starts++ == failing) throw std::system_error(EAGAIN, std::generic_category());
    return std::thread(std::move(run));
  }});
  for (failing = 0; failing < 5; ++failing) {
    SCOPED_TRACE(failing);
    starts = 0;
    events_.clear();
    if (failing < 2) {
      EXPECT_THROW(Read(list), std::system_error);
      EXPECT_TRUE(events_.empty());
    } else {
      EXPECT_EQ(Read(list), ExitCode::kBadRows);
      EXPECT_GT(starts, failing);  // the failing start was tried
      EXPECT_TRUE(events_ == alone);
    }
  }
}

// Texts long enough to be written once for the whole list and referred to
// by each row: the output is byte for byte what each row's reading writes
// on its own, as JSON and as CSV, on one thread and on many, in pieces of
// whole rows, with notes between them.
TEST_F(ListRunTest, LongTextsAsEachReadingWritesThem) {
  std::string file;
  for (int number = 1; number <= NumberTextTable::kCount; ++number) {
    if (number > 1) file += "\n@\n";
    file += number == 4 ? std::string("four")
                        : std::string(240 + 10 * number, static_cast<char>('a' + number)) + "\"\\\xC0\xFF\x01\t";
  }
  ReadNumberTexts(file, context_.texts);
  const char* const surnames[] = {"Petrov", "Ivanova", "Sidorov", "Kozlov", "=Smirnova", "Popov"};
  std::string list = "surname,first,birth\n", json, table;
  TableWriter::AppendHeader(table);
  JsonWriter jsonWriter;
  TableWriter tableWriter;
  for (int index = 0; index < 1500; ++index) {
    if (index % 97 == 5) {
      list += "Bad,x,1980-13-45\n";  // a note between the rows
      continue;
    }
    const PersonInput person{surnames[index % 6], std::string(1 + index % 7, 'x'), "", "",
                             year(1930 + index % 80) / (index % 12 + 1) / (index % 28 + 1)};
    list += person.surname + ',' + person.first + ',' + FormatDate("yyyy-mm-dd", *person.birth) + '\n';
    const ResultListing listing = ListingFor(person, context_.today, context_.texts);
    jsonWriter.Append(json, person, context_.today, listing, index + 2);
    tableWriter.Append(table, person, listing, index + 2);
  }
  for (const Options::Format format : {Options::Format::kJson, Options::Format::kCsv}) {
    for (const int jobs : {1, 8}) {
      SCOPED_TRACE(jobs);
      options_.format = format;
      options_.jobs = jobs;
      events_.clear();
      EXPECT_EQ(Read(list), ExitCode::kBadRows);
      std::string out;
      for (const std::string& event : events_) {
        if (!event.starts_with("out:")) continue;
        EXPECT_EQ(event.back(), '\n');  // whole rows
        out += event.substr(4);
      }
      EXPECT_TRUE(out == (format == Options::Format::kCsv ? table : json));
    }
  }
}

TEST(ExitCode, TheHelpNamesEveryCode) {
  const QString help = ExitCodesHelp();
  for (const ExitCode code : {ExitCode::kDone, ExitCode::kFileFailed, ExitCode::kBadInput, ExitCode::kBadRows}) {
    EXPECT_TRUE(help.contains(QStringLiteral("  %1  ").arg(ToInt(code)))) << ToInt(code);
  }
}

}  // namespace
}  // namespace zirvelon::cli
