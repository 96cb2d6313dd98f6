#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace zirvelon::cli {
namespace {

const QCommandLineOption kSurname("surname", "The surname.", "text");
const QCommandLineOption kFirst("first", "The first name.", "text");
const QCommandLineOption kPatronymic("patronymic", "The patronymic.", "text");
const QCommandLineOption kNickname("nickname", "The nickname.", "text");
const QCommandLineOption kBirth("birth", "The birth date, YYYY-MM-DD. Without it the reading has no birth date.",
                                "date");
const QCommandLineOption kToday("today",
                                "Today's date, YYYY-MM-DD. Default: the system clock, which always gives the "
                                "report's time of day.",
                                "date");
const QCommandLineOption kTexts("texts", "The interpretation texts. Default: shifr.dat in the working folder.", "file",
                                "shifr.dat");
const QCommandLineOption kJson("json",
                               "Print one JSON object: the inputs, the four numbers (null for a number that the "
                               "reading has not) and the lines of the listing.");
const QCommandLineOption kReport("report",
                                 "Write the HTML report to <file>, the name taken as given, instead of printing "
                                 "the listing.",
                                 "file");
const QCommandLineOption kCsv("csv",
                              "Read one person per row from a CSV file (UTF-8, header row with the columns "
                              "surname, first, patronymic, nickname, birth) and print one JSON object per row.",
                              "file");
const QCommandLineOption kReportDir("report-dir",
                                    "With --csv: write one report per row into <folder>, named by row number and "
                                    "surname, instead of printing JSON.",
                                    "folder");

QString OptionName(const QCommandLineOption& option) { return "--" + option.names().constFirst(); }

// The value of an option given at most once.
QString Value(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (parser.values(option).size() > 1) throw InputError(OptionName(option).toStdString() + " is given twice");
  return parser.value(option);
}

std::string Name(const QCommandLineParser& parser, const QCommandLineOption& option) {
  return NameArgument(Value(parser, option).toStdString(), OptionName(option).toStdString());
}

std::optional<Date> DateOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (!parser.isSet(option)) return std::nullopt;
  return IsoDateArgument(Value(parser, option).toStdString(), OptionName(option).toStdString());
}

std::optional<QString> PathOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (!parser.isSet(option)) return std::nullopt;
  return Value(parser, option);
}

}  // namespace

Options ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Numerological readings by name and birth date, the same as the Zirvelon window gives: the listing, "
      "its numbers as JSON, or the HTML report, for one person or for a whole list.");
  // The help option of addHelpOption() would bring --help-all, for Qt's own
  // options, which a program without windows does not have.
  const QCommandLineOption help({"h", "help"}, "Displays help on commandline options.");
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addOptions(
      {kSurname, kFirst, kPatronymic, kNickname, kBirth, kToday, kTexts, kJson, kReport, kCsv, kReportDir});

  Options options;
  if (!parser.parse(arguments)) throw InputError(parser.errorText().toStdString());
  if (parser.isSet(help)) {
    options.request = Options::Request::kHelp;
    options.text = parser.helpText();
    return options;
  }
  if (parser.isSet(version)) {
    options.request = Options::Request::kVersion;
    options.text = QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
    return options;
  }
  if (!parser.positionalArguments().isEmpty()) {
    throw InputError("unexpected argument \"" + parser.positionalArguments().constFirst().toStdString() + "\"");
  }

  options.csv = PathOption(parser, kCsv);
  options.reportDir = PathOption(parser, kReportDir);
  options.report = PathOption(parser, kReport);
  options.texts = Value(parser, kTexts);
  options.json = parser.isSet(kJson);
  options.today = DateOption(parser, kToday);
  if (options.csv) {
    for (const QCommandLineOption& single : {kSurname, kFirst, kPatronymic, kNickname, kBirth, kReport}) {
      if (parser.isSet(single)) throw InputError(OptionName(single).toStdString() + " cannot be used with --csv");
    }
    return options;
  }
  if (parser.isSet(kReportDir)) throw InputError("--report-dir needs --csv");
  options.person = {Name(parser, kSurname), Name(parser, kFirst), Name(parser, kPatronymic), Name(parser, kNickname),
                    DateOption(parser, kBirth)};
  return options;
}

}  // namespace zirvelon::cli
