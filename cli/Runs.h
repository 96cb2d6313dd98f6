// The two runs of zirvelon-cli: one person's reading, and a list read row
// by row. main parses the arguments, loads the texts, runs one of them and
// turns its outcome into the exit code.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cli/CommandLine.h"
#include "cli/Csv.h"
#include "cli/ExitCode.h"
#include "cli/OutputBuffer.h"
#include "engine/DateText.h"
#include "files/ReplacedCalls.h"
#include "qt/RegionalSettings.h"
#include "texts/NumberTexts.h"

namespace zirvelon::cli {

// A file error on a named file, or on standard input or output: exit code
// kFileFailed. The message names the file and the reason.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& where, const QString& reason);
};

// How a list's threads are started; tests replace it (ReplacedThreadCalls)
// to make a start fail, as the system does when it runs short of threads.
struct ThreadCalls {
  std::thread (*start)(std::function<void()> run);
};
ThreadCalls& CurrentThreadCalls();
using ReplacedThreadCalls = ReplacedCalls<ThreadCalls, CurrentThreadCalls>;

// What every reading of a run shares.
struct RunContext {
  NumberTextTable texts;
  Date today;
  QTime now;  // the reports' time of day
  qt::RegionalSettings regional;
};

// The texts from --texts, else from where the window finds them; when no
// folder has them the message says where the program looked.
void LoadTexts(const std::optional<QString>& given, NumberTextTable& texts);

// One person's reading: the listing or its JSON on the output, the report
// where --report names it.
void RunReading(const Options& options, const RunContext& context, OutputBuffer& output);

// A list, one row at a time: a JSON object per good row on the output, or a
// report per row into --report-dir; each bad row and each note is named on
// standard error (or where note sends it) and the rest is read on.
class ListRun {
 public:
  // Takes a message for standard error: what it is about, and what.
  using NoteSink = std::function<void(const QString& where, const QString& what)>;

  ListRun(const Options& options, const RunContext& context, OutputBuffer& output, NoteSink note = WriteNote);

  // The list of --list, its file or standard input ("-"): a workbook or
  // CSV, by its first bytes. Reports are named with the last row's number,
  // found by a first pass over the file; standard input, which can be read
  // only once, is kept in a temporary file for it, as is a workbook from
  // standard input, whose directory stands at its end.
  ExitCode Run();

  // The CSV list from source, named name in messages. lastRow gives the
  // number of the list's last row, asked for only with --report-dir.
  ExitCode Read(const ByteSource& source, const QString& name, const std::function<int()>& lastRow);
  // The same from the records of any list. The readings are worked out on
  // --jobs threads and written in the list's order, each bad row's message
  // in its turn, after the readings of the rows before it; a line with the
  // rows read, written and refused ends the list.
  ExitCode Read(std::unique_ptr<RecordReader> records, const QString& name, const std::function<int()>& lastRow);

  static void WriteNote(const QString& where, const QString& what);

 private:
  ExitCode ReadWorkbook(QFileDevice& device, const QString& name);

  const Options& options_;
  const RunContext& context_;
  OutputBuffer& output_;
  NoteSink note_;
};

}  // namespace zirvelon::cli
