// zirvelon-cli: the readings of the Zirvelon window from the command line,
// for one person or for a list in a CSV file. Exit codes: 0 done, 1 a file
// could not be read or written, 2 a bad argument (or none at all) or a bad
// row of the list. Its help, messages and notes are Russian under a Russian
// locale and English otherwise; every message reads
// "zirvelon-cli: <what>: <why>".
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/CommandLine.h"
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
#include "resources/Product.h"
#include "texts/NumberTexts.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zirvelon::cli {
namespace {

// A file error on a named file, or on standard input or output: exit code
// 1. The message is the program's own ("File not found." ...), with a note
// after it where there is one.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& where, const FileError& error, const QString& note = {})
      : std::runtime_error(Message(
            where, QString::fromStdString(ErrorBoxText(error.what())) + (note.isEmpty() ? QString() : u' ' + note))) {}
  FileFailure(const QString& where, const FileFailure& failure)
      : std::runtime_error(Message(where, QString::fromStdString(failure.what()))) {}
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

std::string ReadAll(std::FILE* file, const std::filesystem::path& path) {
  std::string bytes;
  char buffer[1 << 16];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, count);
  if (std::ferror(file)) throw FileErrorFromErrno(errno ? errno : EIO, path);
  return bytes;
}

std::string ReadWholeFile(const std::filesystem::path& path) { return ReadAll(OpenRegularFile(path).get(), path); }

[[noreturn]] void OutputFailed() {
  throw FileFailure(Texts::tr("standard output"), FileErrorFromErrno(errno ? errno : EIO, {}));
}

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
      std::fprintf(stderr, "\r%s", Texts::tr("Readings: %1 of %2").arg(done_).arg(total_).toUtf8().constData());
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
  const ResultListing listing = ListingFor(person, context.today, context.texts);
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

void Note(const QString& where, const QString& what) {
  std::fprintf(stderr, "zirvelon-cli: %s\n", Message(where, what).c_str());
}

// The list from its file, or from standard input for "-"; what is wrong in
// it is named after the file.
PeopleList ReadList(const QString& csv) {
  const bool standardInput = csv == u"-";
  const QString name = standardInput ? Texts::tr("standard input") : csv;
  std::string bytes;
  try {
    bytes = standardInput ? ReadAll(stdin, {}) : ReadWholeFile(qt::ToPath(csv));
  } catch (const FileError& error) {
    throw FileFailure(name, error);
  }
  try {
    PeopleList list = ReadPeopleList(bytes);
    if (list.readAsCp1251) Note(name, Texts::tr("not UTF-8, read as Windows-1251"));
    for (const std::string& column : list.ignoredColumns) {
      Note(name, Texts::tr("the column \"%1\" is ignored").arg(FromUtf8(column)));
    }
    return list;
  } catch (const InputError& error) {
    throw InputError(Message(name, FromUtf8(error.what())));
  }
}

void RunList(const Options& options, const Context& context) {
  const PeopleList list = ReadList(*options.csv);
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
    const ResultListing listing = ListingFor(entry.person, context.today, context.texts);
    if (options.reportDir) {
      const QString file = QDir(*options.reportDir).filePath(ReportFileName(entry.row, lastRow, entry.person.surname));
      try {
        OnFile(file, [&](const std::filesystem::path& path) {
          WriteFileSafely(path, ReportFor(entry.person, context.today, context.now, listing, context.regional));
        });
      } catch (const FileFailure& failure) {
        throw FileFailure(Texts::tr("row %1").arg(entry.row), failure);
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

// The texts from --texts, else from where the window finds them; when no
// folder has them the message says where the program looked.
void LoadTexts(const std::optional<QString>& given, NumberTextTable& texts) {
  const std::optional<QString> path = given ? given : qt::FindDataFile(qt::kNumberTextsFileName);
  try {
    LoadNumberTextsFile(qt::ToPath(path.value_or(qt::kNumberTextsFileName)), texts);
  } catch (const FileError& error) {
    if (path) throw FileFailure(*path, error);
    throw FileFailure(qt::kNumberTextsFileName, error,
                      Texts::tr("Looked in the working folder and in %1; --texts gives the file's path.")
                          .arg(qt::InstalledDataFolders().join(u", ")));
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
  LoadTexts(options.texts, context.texts);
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
  // The program's own texts in the user's language where it has them, and
  // Qt's (the help's headings, the version option) in the same language.
  QTranslator translation;
  if (translation.load(QLocale::system(), "zirvelon-cli", "_", ":/i18n")) {
    QCoreApplication::installTranslator(&translation);
    zirvelon::qt::InstallQtTranslation(QLocale(translation.language()));
  }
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
