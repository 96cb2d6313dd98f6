// zirvelon-cli: the readings of the Zirvelon window from the command line,
// for one person or for a list in a CSV file. Exit codes: 0 done, 1 a file
// could not be read or written, 2 a bad argument or a bad row of the list.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/CommandLine.h"
#include "cli/PeopleList.h"
#include "cli/Reading.h"
#include "cli/StandardStreams.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "files/SafeFile.h"
#include "qt/Clock.h"
#include "qt/NativePath.h"
#include "resources/Product.h"
#include "texts/NumberTexts.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zirvelon::cli {
namespace {

// A file error on a named file, or on standard output: exit code 1.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& where, const FileError& error)
      : std::runtime_error(where.toStdString() + ": " + ErrorBoxText(error.what())) {}
  FileFailure(const std::string& where, const FileFailure& failure)
      : std::runtime_error(where + ": " + failure.what()) {}
};

// Runs action on the path, giving a file error the path's name.
template <typename Action>
auto OnFile(const QString& path, Action action) {
  try {
    return action(qt::ToPath(path));
  } catch (const FileError& error) {
    throw FileFailure(path, error);
  }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  const FileHandle file = OpenRegularFile(path);
  std::string bytes;
  char buffer[1 << 16];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, count);
  if (std::ferror(file.get())) throw FileErrorFromErrno(errno, path);
  return bytes;
}

[[noreturn]] void OutputFailed() { throw FileFailure("standard output", FileErrorFromErrno(errno ? errno : EIO, {})); }

// A write to standard output that fails (a full disk, a closed pipe) shows
// when the buffer goes out, here or at the latest in FinishOutput.
void Print(const QByteArray& bytes) {
  errno = 0;
  const auto size = static_cast<std::size_t>(bytes.size());
  if (std::fwrite(bytes.constData(), 1, size, stdout) != size) OutputFailed();
}

void FinishOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) OutputFailed();
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

// "Readings: 120 of 2000" on standard error, for long lists on a terminal.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total), shown_(total >= 100 && StandardErrorIsTerminal()) {}
  ~Progress() {
    if (shown_ && done_ > 0) std::fputc('\n', stderr);
  }

  void Step() {
    ++done_;
    if (shown_ && (done_ % (total_ / 100) == 0 || done_ == total_)) {
      std::fprintf(stderr, "\rReadings: %zu of %zu", done_, total_);
      std::fflush(stderr);
    }
  }

 private:
  std::size_t total_;
  std::size_t done_ = 0;
  bool shown_;
};

struct Context {
  NumberTextTable texts;
  Date today;
  QTime now;
  qt::RegionalSettings regional;
};

void RunOne(const Options& options, const Context& context) {
  const PersonInput& person = options.person;
  const ResultListing listing = ListingFor(person, context.today, context.texts, context.regional);
  if (options.report) {
    OnFile(*options.report, [&](const std::filesystem::path& path) {
      WriteFileSafely(path, ReportFor(person, context.today, context.now, listing, context.regional));
    });
  }
  if (options.json) {
    Print(JsonLine(ReadingJson(person, context.today, listing)));
  } else if (!options.report) {
    Print(ListingText(listing));
  }
}

void RunList(const Options& options, const Context& context) {
  const PeopleList list =
      OnFile(*options.csv, [](const std::filesystem::path& path) { return ReadPeopleList(ReadWholeFile(path)); });
  for (const std::string& column : list.ignoredColumns) {
    std::fprintf(stderr, "zirvelon-cli: the column \"%s\" is ignored\n", column.c_str());
  }
  if (options.reportDir) {
    OnFile(*options.reportDir, [](const std::filesystem::path& path) {
      std::error_code error;
      std::filesystem::create_directories(path, error);
      if (error) throw MakeFileError(error, path);
    });
  }
  const int lastRow = list.entries.empty() ? 0 : list.entries.back().row;
  Progress progress(list.entries.size());
  for (const ListEntry& entry : list.entries) {
    const ResultListing listing = ListingFor(entry.person, context.today, context.texts, context.regional);
    if (options.reportDir) {
      const QString file = QDir(*options.reportDir).filePath(ReportFileName(entry.row, lastRow, entry.person.surname));
      try {
        OnFile(file, [&](const std::filesystem::path& path) {
          WriteFileSafely(path, ReportFor(entry.person, context.today, context.now, listing, context.regional));
        });
      } catch (const FileFailure& failure) {
        throw FileFailure("row " + std::to_string(entry.row), failure);
      }
    }
    if (options.json || !options.reportDir) {
      QJsonObject json = ReadingJson(entry.person, context.today, listing);
      json.insert("row", entry.row);
      Print(JsonLine(json));
    }
    progress.Step();
  }
}

int Run(const QStringList& arguments) {
  const Options options = ParseCommandLine(arguments);
  if (options.request != Options::Request::kReading) {
    Print(options.text.toUtf8());
    FinishOutput();
    return 0;
  }
  const QDateTime now = qt::Now();
  Context context{{}, options.today.value_or(qt::ToDate(now.date())), now.time(), qt::RegionalSettings()};
  OnFile(options.texts, [&](const std::filesystem::path& path) { LoadNumberTextsFile(path, context.texts); });
  if (options.csv) {
    RunList(options, context);
  } else {
    RunOne(options, context);
  }
  FinishOutput();
  return 0;
}

}  // namespace
}  // namespace zirvelon::cli

int main(int argc, char* argv[]) {
  zirvelon::cli::PrepareStandardStreams();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zirvelon-cli");
  QCoreApplication::setApplicationVersion(QString::fromUtf8(zirvelon::product::kVersion));
  try {
    return zirvelon::cli::Run(QCoreApplication::arguments());
  } catch (const zirvelon::cli::InputError& error) {
    std::fprintf(stderr, "zirvelon-cli: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    // A file error, or anything else such as running out of memory: the run
    // fails with its reason instead of aborting the program.
    std::fprintf(stderr, "zirvelon-cli: %s\n", error.what());
    return 1;
  }
}
