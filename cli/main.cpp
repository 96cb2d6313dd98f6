// zirvelon-cli: the readings of the Zirvelon window from the command line,
// for one person or for a list in a CSV file. Its help, messages and notes
// are Russian under a Russian locale and English otherwise; every message
// reads "zirvelon-cli: <what>: <why>". The runs live in Runs.h, the exit
// codes in ExitCode.h.
#include <QCoreApplication>
#include <QDateTime>
#include <QTranslator>
#include <exception>

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/Input.h"
#include "cli/OutputBuffer.h"
#include "cli/Runs.h"
#include "cli/StandardStreams.h"
#include "cli/Texts.h"
#include "qt/Clock.h"
#include "qt/QtTranslation.h"
#include "qt/RunningMark.h"
#include "resources/Product.h"

namespace zirvelon::cli {
namespace {

ExitCode Run(const QStringList& arguments, OutputBuffer& output) {
  const Options options = ParseCommandLine(arguments);
  if (options.request != Options::Request::kReading) {
    output.Text() += options.text.toStdString();
    output.Finish();
    return ExitCode::kDone;
  }
  const QDateTime now = qt::Now();
  RunContext context{{}, options.today.value_or(qt::ToDate(now.date())), now.time(), qt::RegionalSettings()};
  LoadTexts(options.texts, context.texts);
  ExitCode code = ExitCode::kDone;
  if (options.list) {
    code = ListRun(options, context, output).Run();
  } else {
    RunReading(options, context, output);
  }
  output.Finish();
  return code;
}

// The failure's message, after what was written before it.
int Fail(OutputBuffer& output, const char* message, ExitCode code) {
  try {
    output.Flush();
  } catch (const std::exception&) {
    // The output has failed as well; the first failure is the one to tell.
  }
  WriteStandardError(MessageLine(message));
  return ToInt(code);
}

}  // namespace
}  // namespace zirvelon::cli

int main(int argc, char* argv[]) {
  using namespace zirvelon::cli;
  // While it runs, the installer and the uninstaller leave its files alone.
  const zirvelon::qt::RunningMark running;
  PrepareStandardStreams();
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
  OutputBuffer output;
  try {
    return ToInt(Run(QCoreApplication::arguments(), output));
  } catch (const InputError& error) {
    return Fail(output, error.what(), ExitCode::kBadInput);
  } catch (const std::exception& error) {
    // A file error, or anything else such as running out of memory: the run
    // fails with its reason instead of aborting the program.
    return Fail(output, error.what(), ExitCode::kFileFailed);
  }
}
