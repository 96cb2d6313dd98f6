// zirvelon-cli: the readings of the Zirvelon window from the command line,
// for one person or for a list in a CSV file. Exit codes: 0 done, 1 a file
// could not be read or written, 2 a bad argument (or none at all) or a list
// that cannot be read on, 3 a list read to its end in which some row was
// bad (named on standard error) and the others were read. Its help,
// messages and notes are Russian under a Russian locale and English
// otherwise; every message reads "zirvelon-cli: <what>: <why>".
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "cli/CommandLine.h"
#include "cli/FileReason.h"
#include "cli/PeopleList.h"
#include "cli/Reading.h"
#include "cli/StandardStreams.h"
#include "cli/Texts.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "files/SafeFile.h"
#include "qt/Clock.h"
#include "qt/DataFiles.h"
#include "qt/NativePath.h"
#include "qt/QtTranslation.h"
#include "qt/RunningMark.h"
#include "resources/Product.h"
#include "texts/NumberTexts.h"

namespace zirvelon::cli {
namespace {

// The exit code of a list in which some row was bad and the others were
// read.
constexpr int kBadRowExit = 3;

// A file error on a named file, or on standard input or output: exit code
// 1. The message names the file and the reason.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& where, const QString& reason) : std::runtime_error(Message(where, reason)) {}
};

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

void Note(const QString& where, const QString& what) { WriteStandardError(MessageLine(Message(where, what))); }

// Standard output, filled a reading at a time and written in large pieces.
// A write that fails (a full disk, a closed pipe) shows when a piece goes
// out, at the latest in Finish.
class Output {
 public:
  std::string& Text() { return text_; }
  void ReadingDone() {
    if (text_.size() >= kPiece) Flush();
  }
  void Flush() {
    errno = 0;
    const bool written = text_.empty() || WriteStandardOutput(text_);
    text_.clear();
    if (!written) Failed();
  }
  void Finish() {
    Flush();
    errno = 0;
    if (!FlushStandardOutput()) Failed();
  }

 private:
  [[noreturn]] static void Failed() {
    throw FileFailure(Texts::tr("standard output"), FileReason(FileErrorFromErrno(errno ? errno : EIO, {}), {}));
  }

  static constexpr std::size_t kPiece = 1 << 16;
  std::string text_;
};

// "Readings: 12000" on standard error, for long lists whose readings do not
// go to the terminal too.
class Progress {
 public:
  explicit Progress(bool printing) : shown_(StandardErrorIsTerminal() && !(printing && StandardOutputIsTerminal())) {}
  ~Progress() { Interrupt(); }

  void Step() {
    if (++done_ % kEvery != 0 || !shown_) return;
    WriteStandardError('\r' + Texts::tr("Readings: %1").arg(done_).toStdString());
    onLine_ = true;
  }
  // Ends the line, for a message to follow.
  void Interrupt() {
    if (onLine_) WriteStandardError("\n");
    onLine_ = false;
  }

 private:
  static constexpr std::size_t kEvery = 1000;
  std::size_t done_ = 0;
  bool shown_;
  bool onLine_ = false;
};

struct Context {
  NumberTextTable texts;
  Date today;
  QTime now;
  qt::RegionalSettings regional;
};

void RunOne(const Options& options, const Context& context, Output& output) {
  const PersonInput& person = options.person;
  const ResultListing listing = ListingFor(person, context.today, context.texts);
  if (options.report) {
    OnFile(*options.report, [&](const std::filesystem::path& path) {
      WriteFileSafely(path, ReportFor(person, context.today, context.now, listing, context.regional));
    });
  }
  if (options.json) {
    JsonWriter().Append(output.Text(), person, context.today, listing);
  } else if (!options.report) {
    output.Text() += ListingText(listing).toStdString();
  }
}

// The bytes of an open file as the list reads them.
ByteSource FileSource(std::FILE* file, const std::filesystem::path& path) {
  return [file, path](char* buffer, std::size_t size) {
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, file);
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
int LastRow(const ByteSource& source) {
  int last = 0;
  try {
    PeopleListReader reader(source);
    for (ListEntry entry; reader.Next(entry);) last = entry.row;
  } catch (const std::exception&) {
    // The reading pass meets the same fault and reports it.
  }
  return last;
}

int ReadList(const Options& options, const Context& context, Output& output, const ByteSource& source,
             const QString& name, const std::function<int()>& lastRow) {
  PeopleListReader reader(source);
  for (const std::string& column : reader.IgnoredColumns()) {
    Note(name, Texts::tr("the column \"%1\" is ignored").arg(FromUtf8(column)));
  }
  bool encodingNoted = false;
  const auto noteEncoding = [&] {
    if (encodingNoted || reader.Encoding() != TextEncoding::kCp1251) return;
    encodingNoted = true;
    Note(name, Texts::tr("not UTF-8, read as Windows-1251"));
  };
  int last = 0;
  if (options.reportDir) {
    OnFile(*options.reportDir, [](const std::filesystem::path& path) {
      std::error_code error;
      std::filesystem::create_directories(path, error);
      if (error) throw MakeFileError(error, path);
    });
    last = lastRow();
  }
  JsonWriter json;
  const bool printing = options.json || !options.reportDir;
  Progress progress(printing);
  bool badRow = false;
  for (ListEntry entry; reader.Next(entry);) {
    noteEncoding();
    if (!entry.problem.isEmpty()) {
      badRow = true;
      progress.Interrupt();
      Note(name, entry.problem);
      continue;
    }
    const ResultListing listing = ListingFor(entry.person, context.today, context.texts);
    if (options.reportDir) {
      const QString file = QDir(*options.reportDir).filePath(ReportFileName(entry.row, last, entry.person.surname));
      try {
        OnFile(file, [&](const std::filesystem::path& path) {
          WriteFileSafely(path, ReportFor(entry.person, context.today, context.now, listing, context.regional));
        });
      } catch (const FileFailure& failure) {
        throw FileFailure(RowName(entry.row), FromUtf8(failure.what()));
      }
    }
    if (printing) {
      json.Append(output.Text(), entry.person, context.today, listing, entry.row);
      output.ReadingDone();
    }
    progress.Step();
  }
  noteEncoding();
  return badRow ? kBadRowExit : 0;
}

// The list from its file, or from standard input for "-", one row at a
// time; what is wrong in it is named after the file. Reports are named
// with the last row's number, found by a first pass over the file; standard
// input, which can be read only once, is kept in a temporary file for it.
int RunList(const Options& options, const Context& context, Output& output) {
  const bool standardInput = *options.csv == u"-";
  const QString name = standardInput ? Texts::tr("standard input") : *options.csv;
  const std::filesystem::path path = standardInput ? std::filesystem::path() : qt::ToPath(*options.csv);
  try {
    if (!standardInput) {
      const FileHandle file = OpenRegularFile(path);
      return ReadList(options, context, output, FileSource(file.get(), path), name, [&] {
        const FileHandle again = OpenRegularFile(path);
        return LastRow(FileSource(again.get(), path));
      });
    }
    if (!options.reportDir) return ReadList(options, context, output, FileSource(stdin, {}), name, {});
    QTemporaryFile copy;
    if (!copy.open()) throw FileError(kFileAccessDenied);
    const ByteSource input = FileSource(stdin, {});
    char buffer[1 << 16];
    while (const std::size_t count = input(buffer, sizeof buffer)) {
      if (copy.write(buffer, static_cast<qint64>(count)) != static_cast<qint64>(count)) throw FileError(kDiskFull);
    }
    copy.seek(0);
    const int last = LastRow(DeviceSource(copy));
    copy.seek(0);
    return ReadList(options, context, output, DeviceSource(copy), name, [last] { return last; });
  } catch (const InputError& error) {
    throw InputError(Message(name, FromUtf8(error.what())));
  } catch (const FileError& error) {
    throw FileFailure(name, FileReason(error, path));
  }
}

// The texts from --texts, else from where the window finds them; when no
// folder has them the message says where the program looked.
void LoadTexts(const std::optional<QString>& given, NumberTextTable& texts) {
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

int Run(const QStringList& arguments, Output& output) {
  const Options options = ParseCommandLine(arguments);
  if (options.request != Options::Request::kReading) {
    output.Text() += options.text.toStdString();
    output.Finish();
    return 0;
  }
  const QDateTime now = qt::Now();
  Context context{{}, options.today.value_or(qt::ToDate(now.date())), now.time(), qt::RegionalSettings()};
  LoadTexts(options.texts, context.texts);
  int code = 0;
  if (options.csv) {
    code = RunList(options, context, output);
  } else {
    RunOne(options, context, output);
  }
  output.Finish();
  return code;
}

// The failure's message, after what was written before it.
int Fail(Output& output, const char* message, int code) {
  try {
    output.Flush();
  } catch (const std::exception&) {
    // The output has failed as well; the first failure is the one to tell.
  }
  WriteStandardError(MessageLine(message));
  return code;
}

}  // namespace
}  // namespace zirvelon::cli

int main(int argc, char* argv[]) {
  // While it runs, the installer and the uninstaller leave its files alone.
  const zirvelon::qt::RunningMark running;
  zirvelon::cli::PrepareStandardStreams();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zirvelon-cli");
  QCoreApplication::setApplicationVersion(QString::fromUtf8(zirvelon::product::kVersion));
  // The program's own texts in the user's language where it has them, and
  // Qt's (the help's headings, the version option) in the same language.
  QTranslator translation;
  if (translation.load(QLocale::system(), "zirvelon-cli", "_", ":/i18n")) {
    QCoreApplication::installTranslator(&translation);
    zirvelon::qt::InstallQtTranslation(QLocale(translation.language()));
  }
  zirvelon::cli::Output output;
  try {
    return zirvelon::cli::Run(QCoreApplication::arguments(), output);
  } catch (const zirvelon::cli::InputError& error) {
    return zirvelon::cli::Fail(output, error.what(), 2);
  } catch (const std::exception& error) {
    // A file error, or anything else such as running out of memory: the run
    // fails with its reason instead of aborting the program.
    return zirvelon::cli::Fail(output, error.what(), 1);
  }
}
