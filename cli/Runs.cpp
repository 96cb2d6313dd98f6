/*
 * Carries out the two kinds of run: RunReading makes one reading from the options, ListRun::Run
 * one for each good row of a CSV list. Run picks the byte source and hands Read a function that
 * finds the last row's number, needed only for report names. Read drives PeopleListReader, writes
 * the reports, adds JSON to the OutputBuffer and notes bad rows. Nothing here calls the buffer's
 * Finish, so that is left to the caller. A FileError leaves as a FileFailure that carries a name
 * and a reason.
 */
#include "cli/Runs.h"

#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "cli/FileReason.h"
#include "cli/Input.h"
#include "cli/PeopleList.h"
#include "cli/Progress.h"
#include "cli/Reading.h"
#include "cli/StandardStreams.h"
#include "cli/Texts.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "files/SafeFile.h"
#include "qt/DataFiles.h"
#include "qt/NativePath.h"

namespace zirvelon::cli {
namespace {

// Runs action on the path, giving a file error the path's name and reason.
template <typename Action>
auto OnFile(const QString& name, Action action) {
  const std::filesystem::path path = qt::ToPath(name);
  try {
    return action(path);
  } catch (const FileError& error) {
    throw FileFailure(name, FileReason(error, path));
  }
}

void WriteReport(const QString& name, const PersonInput& person, const RunContext& context,
                 const ResultListing& listing) {
  OnFile(name, [&](const std::filesystem::path& path) {
    WriteFileSafely(path, ReportFor(person, context.today, context.now, listing, context.regional));
  });
}

// The bytes of an open file as the list reads them.
ByteSource FileSource(std::FILE* file, const std::filesystem::path& path) {
  // The file is only borrowed: its handle must stay open for as long as the source is in use.
  return [file, path](char* buffer, std::size_t size) {
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, file);
    // Bytes read before an error are still handed on; the error mark stays set, so a later call
    // that gets nothing raises it. A count of 0 without the mark is the end of the file.
    if (count == 0 && std::ferror(file)) throw FileErrorFromErrno(errno ? errno : EIO, path);
    return count;
  };
}

ByteSource DeviceSource(QIODevice& device) {
  return [&device](char* buffer, std::size_t size) {
    const qint64 count = device.read(buffer, static_cast<qint64>(size));
    if (count < 0) throw FileError(kReadBeyondEndOfFile);
    return static_cast<std::size_t>(count);
  };
}

// The number of the list's last row that holds anything, for the widths of
// the report names; where the list breaks off, the last row before that.
int LastRow(const ByteSource& source, std::optional<TextEncoding> encoding) {
  int last = 0;
  try {
    PeopleListReader reader(source, encoding);
    // Bad rows count too, since Next returns true for them.
    for (ListEntry entry; reader.Next(entry);) last = entry.row;
  } catch (const std::exception&) {
    // The reading pass meets the same fault and reports it.
  }
  return last;
}

}  // namespace

FileFailure::FileFailure(const QString& where, const QString& reason) : std::runtime_error(Message(where, reason)) {}

void LoadTexts(const std::optional<QString>& given, NumberTextTable& texts) {
  // A given path is used without a search. When the search finds nothing, the bare file name is
  // tried all the same: its failure supplies the reason, and the places searched are added to it.
  const std::optional<QString> found = given ? given : qt::FindDataFile(qt::kNumberTextsFileName);
  const QString name = found.value_or(qt::kNumberTextsFileName);
  const std::filesystem::path path = qt::ToPath(name);
  try {
    LoadNumberTextsFile(path, texts);
  } catch (const FileError& error) {
    if (found) throw FileFailure(name, FileReason(error, path));
    throw FileFailure(name, FileReason(error, path) + ". " +
                                Texts::tr("Looked in the working folder and in %1; --texts gives the file's path.")
                                    .arg(qt::InstalledDataFolders().join(u", ")));
  }
}

void RunReading(const Options& options, const RunContext& context, OutputBuffer& output) {
  const PersonInput& person = options.person;
  const ResultListing listing = ListingFor(person, context.today, context.texts);
  if (options.report) WriteReport(*options.report, person, context, listing);
  // A report and JSON can be asked for together; the plain listing is printed only when neither
  // is.
  if (options.json) {
    JsonWriter().Append(output.Text(), person, context.today, listing);
  } else if (!options.report) {
    output.Text() += ListingText(listing).toStdString();
  }
}

ListRun::ListRun(const Options& options, const RunContext& context, OutputBuffer& output, NoteSink note)
    : options_(options), context_(context), output_(output), note_(std::move(note)) {}

void ListRun::WriteNote(const QString& where, const QString& what) {
  WriteStandardError(MessageLine(Message(where, what)));
}

ExitCode ListRun::Run() {
  // The options must name a list by now, as csv is read unchecked; a lone hyphen stands for
  // standard input.
  const bool standardInput = *options_.csv == u"-";
  const QString name = standardInput ? Texts::tr("standard input") : *options_.csv;
  const std::filesystem::path path = standardInput ? std::filesystem::path() : qt::ToPath(*options_.csv);
  try {
    if (!standardInput) {
      const FileHandle file = OpenRegularFile(path);
      // The count opens the file a second time, so that it does not move the position from which
      // Read goes on.
      return Read(FileSource(file.get(), path), name, [&] {
        const FileHandle again = OpenRegularFile(path);
        return LastRow(FileSource(again.get(), path), options_.encoding);
      });
    }
    // Without reports the last row's number is not needed, so input is read as it comes, and Read
    // never calls the empty function.
    if (!options_.reportDir) return Read(FileSource(stdin, {}), name, {});
    // Standard input can be read only once, and reports take two passes, so it is first copied to
    // a file that QTemporaryFile removes at the end.
    QTemporaryFile copy;
    if (!copy.open()) throw FileError(kFileAccessDenied);
    const ByteSource input = FileSource(stdin, {});
    char buffer[1 << 16];
    while (const std::size_t count = input(buffer, sizeof buffer)) {
      if (copy.write(buffer, static_cast<qint64>(count)) != static_cast<qint64>(count)) throw FileError(kDiskFull);
    }
    copy.seek(0);
    const int last = LastRow(DeviceSource(copy), options_.encoding);
    // LastRow has moved the position forward; without this Read would miss the header and the
    // rows.
    copy.seek(0);
    return Read(DeviceSource(copy), name, [last] { return last; });
  } catch (const InputError& error) {
    // Adds the list's name, which the reader does not know. A FileFailure from Read already says
    // where it happened and passes both handlers by.
    throw InputError(Message(name, FromUtf8(error.what())));
  } catch (const FileError& error) {
    throw FileFailure(name, FileReason(error, path));
  }
}

ExitCode ListRun::Read(const ByteSource& source, const QString& name, const std::function<int()>& lastRow) {
  PeopleListReader reader(source, options_.encoding);
  for (const std::string& column : reader.IgnoredColumns()) {
    note_(name, Texts::tr("the column \"%1\" is ignored").arg(FromUtf8(column)));
  }
  bool encodingNoted = false;
  const auto noteEncoding = [&] {
    // Tried at each row and once after the loop, so that an encoding settled late in the list, or
    // in one without rows, is still noted; the flag keeps it to one note.
    if (encodingNoted || options_.encoding || reader.Encoding() != TextEncoding::kCp1251) return;
    encodingNoted = true;
    note_(name, Texts::tr("not UTF-8, read as Windows-1251 (--encoding names another encoding)"));
  };
  int last = 0;
  if (options_.reportDir) {
    OnFile(*options_.reportDir, [](const std::filesystem::path& path) {
      std::error_code error;
      std::filesystem::create_directories(path, error);
      // A folder that is already there is no error to create_directories.
      if (error) throw MakeFileError(error, path);
    });
    // Has to be known before the first report, since each name is padded to this number's width.
    last = lastRow();
  }
  JsonWriter json;
  // Without a report folder the rows are printed as JSON even when the json option is off.
  const bool printing = options_.json || !options_.reportDir;
  Progress progress(printing);
  bool badRow = false;
  for (ListEntry entry; reader.Next(entry);) {
    noteEncoding();
    if (!entry.problem.isEmpty()) {
      // A bad row does not stop the run; it is noted, and the exit code tells of it at the end.
      badRow = true;
      // Otherwise the note would run on from the counter on the same line.
      progress.Interrupt();
      note_(name, entry.problem);
      continue;
    }
    const ResultListing listing = ListingFor(entry.person, context_.today, context_.texts);
    if (options_.reportDir) {
      const QString file = QDir(*options_.reportDir).filePath(ReportFileName(entry.row, last, entry.person.surname));
      try {
        WriteReport(file, entry.person, context_, listing);
      } catch (const FileFailure& failure) {
        // Puts the row before a message that already names the report file. Unlike a bad row, a
        // report that cannot be written ends the run.
        throw FileFailure(RowName(entry.row), FromUtf8(failure.what()));
      }
    }
    if (printing) {
      json.Append(output_.Text(), entry.person, context_.today, listing, entry.row);
      output_.ReadingDone();
    }
    progress.Step();
  }
  noteEncoding();
  return badRow ? ExitCode::kBadRows : ExitCode::kDone;
}

}  // namespace zirvelon::cli
