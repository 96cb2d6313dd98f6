/*
 * Turns the program's arguments into an Options value, or throws an InputError about the argument
 * at fault. An OptionSet describes the options once; the same objects are registered with the
 * QCommandLineParser and used afterwards to ask it for values. When parsing fails, Refuse() works
 * out which argument caused it. Requests for help or the version return before the values of other
 * options are looked at. Then the remaining options are read and checked, and --list decides
 * between two modes: with it the options for one person are refused, without it those that only
 * suit a list are, and the person is filled in.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <thread>

#include "cli/ExitCode.h"
#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

// hardware_concurrency() may return 0 when the number of cores is unknown, so the result is raised
// to at least 1.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The options with their help in the user's language, made when the command
// line is read, once the program has installed its translation.
struct OptionSet {
  // The help option of addHelpOption() would bring --help-all, for Qt's own
  // options, which a program without windows does not have.
  QCommandLineOption help{{"h", "help"}, Texts::tr("Shows this help.")};
  // The third argument, the value's name, is what makes an option take a value. One without it,
  // such as json, is a plain flag, and Refuse() tells the two kinds apart by it.
  QCommandLineOption surname{"surname", Texts::tr("The surname."), Texts::tr("text")};
  QCommandLineOption first{"first", Texts::tr("The first name."), Texts::tr("text")};
  QCommandLineOption patronymic{"patronymic", Texts::tr("The patronymic."), Texts::tr("text")};
  QCommandLineOption nickname{"nickname", Texts::tr("The nickname."), Texts::tr("text")};
  QCommandLineOption birth{"birth",
                           Texts::tr("The birth date, YYYY-MM-DD or DD.MM.YYYY. Without it the reading has no birth "
                                     "date."),
                           Texts::tr("date")};
  QCommandLineOption today{"today",
                           Texts::tr("Today's date, YYYY-MM-DD or DD.MM.YYYY. Default: the system clock, which always "
                                     "gives the report's time of day."),
                           Texts::tr("date")};
  QCommandLineOption texts{"texts",
                           Texts::tr("The interpretation texts. Default: shifr.dat in the working folder, else the "
                                     "installed one."),
                           Texts::tr("file")};
  QCommandLineOption json{"json", Texts::tr("Print one JSON object: the inputs, the four numbers (null for a number "
                                            "that the reading has not) and the lines of the listing.")};
  QCommandLineOption report{"report",
                            Texts::tr("Write the HTML report to <file>, the name taken as given, instead of printing "
                                      "the listing."),
                            Texts::tr("file")};
  // Both names belong to one option, so --list a --csv b counts as giving it twice. Messages use
  // the first name, \"list\", whichever was typed.
  QCommandLineOption list{
      QStringList{"list", "csv"},
      Texts::tr("Read one person per row from a list (\"-\" for standard input) and print one "
                "JSON object per row. The list is a workbook (.ods, .xlsx: its first sheet) or a CSV file, told "
                "apart by their content. A CSV file is UTF-8, Windows-1251 or UTF-16 (unless "
                "--encoding names another), separated by commas, semicolons or tabs. The first row is a header "
                "naming the columns surname, first, patronymic, nickname, birth (or фамилия, имя, "
                "отчество, ник, дата рождения); dates are date cells, YYYY-MM-DD or DD.MM.YYYY. A bad row is "
                "named on standard error and the others are read: the exit code is then %1. A line on standard "
                "error ends the list with the rows read, written and refused. --csv is its other name.")
          .arg(ToInt(ExitCode::kBadRows)),
      Texts::tr("file")};
  QCommandLineOption sheet{"sheet", Texts::tr("With --list: read the workbook's sheet <name> instead of its first."),
                           Texts::tr("name")};
  QCommandLineOption reportDir{"report-dir",
                               Texts::tr("With --list: write one report per row into <folder>, named by row number "
                                         "and surname, instead of printing JSON."),
                               Texts::tr("folder")};
  QCommandLineOption format{
      "format",
      Texts::tr("With --list: print the readings as json (one JSON object per row, the default) or as csv (a "
                "table that spreadsheets open: UTF-8 with a byte-order mark, a header row, the inputs, the four "
                "numbers and the listing in one cell per row)."),
      Texts::tr("format")};
  // The help shows the result of DefaultJobs(), the same function that ParseCommandLine() takes
  // the default from, so the two agree.
  QCommandLineOption jobs{
      "jobs",
      Texts::tr("With --list: work out the readings on up to <n> cores at once, as many as the "
                "list keeps busy, written in the list's order. Default: all the machine's cores (%1).")
          .arg(DefaultJobs()),
      Texts::tr("n")};

  QCommandLineOption encoding{
      "encoding",
      Texts::tr("With --list: read a CSV file in <name>: %1 (as iconv -l names them, letter case aside). Default: "
                "UTF-8 or UTF-16 by a byte-order mark or the zero bytes of UTF-16, else UTF-8 when the first line "
                "with letters outside ASCII is UTF-8, else Windows-1251.")
          .arg(FromUtf8(EncodingNames())),
      Texts::tr("name")};

  // The options that ParseCommandLine() registers and that Refuse() searches; help and version are
  // added separately in both places. An option missing here would be unknown to the parser. The
  // help lists them in this order.
  QList<QCommandLineOption> Readings() const {
    return {surname, first, patronymic, nickname,  birth,  today,    texts, json,
            report,  list,  sheet,      reportDir, format, encoding, jobs};
  }
};

// Each line of text broken at blanks to lines of at most 79 characters, as
// the help of the options is, a broken line going on indented by 4.
QString Wrapped(const QString& text) {
  constexpr qsizetype kWidth = 79;
  QString wrapped;
  for (const QString& line : text.split(u'\n')) {
    QString rest = line;
    while (rest.size() > kWidth) {
      // The search starts at index 79, so a blank just after 79 characters still allows a full
      // line.
      qsizetype cut = rest.lastIndexOf(u' ', kWidth);
      // A cut inside the indent would put the same text back into rest and loop for ever, and
      // lastIndexOf() gives -1 when there is no blank. Such a long word is split instead: with 100
      // letters behind the indent, 75 fill the line and 25 go on to the next.
      if (cut <= 4) cut = kWidth;
      wrapped += rest.left(cut) + u'\n';
      rest = "    " + rest.mid(cut).trimmed();
    }
    wrapped += rest + u'\n';
  }
  // The loop ends every line with a line break, the last one too; dropping one leaves the text
  // ending as it came in.
  wrapped.chop(1);
  return wrapped;
}

// How to save a list from the spreadsheets that users have, at the end of
// the help.
QString SpreadsheetHelp() {
  // The text is wrapped after translation, so the line breaks fit the words of the user's
  // language. Each line break in the source ends a paragraph.
  return Wrapped(Texts::tr(
      "Lists from spreadsheets:\n"
      "  Give the workbook as it is saved: LibreOffice Calc and Gnumeric save .ods, Excel .xlsx (--sheet picks "
      "a sheet other than the first). Date cells are read as the dates they hold; a number that is no date in the "
      "birth column is a bad row. --format csv gives the readings back as a table that they open.\n"
      "  A CSV file from LibreOffice Calc: File > Save As, file type \"Text CSV (.csv)\", \"Edit filter settings\": "
      "character set \"Unicode (UTF-8)\"; untick \"Save cell content as shown\", or format the date column as "
      "DD.MM.YYYY, since dates shown as 15.03.80 are saved with two-digit years, which are refused.\n"
      "  Excel: File > Save As, \"CSV UTF-8 (Comma delimited)\" or \"Unicode Text\" (UTF-16 with tabs); dates are "
      "saved as shown, so format the date column as DD.MM.YYYY.\n"
      "  Gnumeric: Data > Export Data > Export as Text File, character encoding UTF-8 (or UTF-16), format "
      "\"Preserve\", with the date column formatted as DD.MM.YYYY (\"Raw\" saves dates as day numbers).\n"
      "  A file in another encoding: --encoding names it (KOI8-R, CP866, ...).\n"
      "  On Windows give the file's name (--list list.txt) rather than piping it through type, which passes a "
      "Unicode text on in the console's code page.\n"));
}

// Takes the option's first name and puts two dashes before it, which suits the reading options;
// help, whose first name is one letter, would come out as --h.
QString OptionName(const QCommandLineOption& option) { return "--" + option.names().constFirst(); }

// What the parser refused, named by its argument in the program's style:
// QCommandLineParser itself says it in a sentence of its own. A value can
// only be missing after the last argument, and only an option without a
// value can have one too many.
[[noreturn]] void Refuse(const QCommandLineParser& parser, const QStringList& arguments,
                         const QList<QCommandLineOption>& options) {
  // Unknown names are looked for first. The parser reads -foo as the short options f, o and o, so
  // a name of one letter is shown with one dash and the message names -f.
  if (!parser.unknownOptionNames().isEmpty()) {
    const QString name = parser.unknownOptionNames().constFirst();
    throw InputError(Message((name.size() == 1 ? "-" : "--") + name, Texts::tr("unknown option")));
  }
  // Index 0 is the program's name, and after a bare \"--\" the parser takes everything as
  // positional, so the search stops there.
  for (qsizetype index = 1; index < arguments.size() && arguments[index] != u"--"; ++index) {
    const QString& argument = arguments[index];
    if (!argument.startsWith(u"--")) continue;
    // Only the part before the first equals sign is the name: --birth=1980-03-15 gives birth.
    const QString name = argument.mid(2).section(u'=', 0, 0);
    for (const QCommandLineOption& option : options) {
      if (!option.names().contains(name)) continue;
      const bool takesValue = !option.valueName().isEmpty();
      if (takesValue && !argument.contains(u'=') && index == arguments.size() - 1) {
        throw InputError(Message("--" + name, Texts::tr("missing value")));
      }
      if (!takesValue && argument.contains(u'=')) throw InputError(Message("--" + name, Texts::tr("takes no value")));
    }
  }
  // Reached when the search found no cause, for instance because the argument has a single dash.
  // The parser's own sentence is used then, so that this function never returns.
  throw InputError(parser.errorText().toStdString());
}

// The value of an option given at most once.
QString Value(const QCommandLineParser& parser, const QCommandLineOption& option) {
  // values() holds one entry for each time the option was given, under any of its names, while
  // value() would silently take the last. For an option not given, the result is an empty string.
  if (parser.values(option).size() > 1) throw InputError(Message(OptionName(option), Texts::tr("given twice")));
  return parser.value(option);
}

// There is no isSet() test, so NameArgument() gets an empty string for a name that was not given.
// The option's name is passed as a function, to be built when it is called.
std::string Name(const QCommandLineParser& parser, const QCommandLineOption& option) {
  return NameArgument(Value(parser, option).toStdString(), [&] { return OptionName(option); });
}

// An option not given yields no value, while one given with an empty value still goes to
// DateArgument().
std::optional<Date> DateOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (!parser.isSet(option)) return std::nullopt;
  return DateArgument(Value(parser, option).toStdString(), [&] { return OptionName(option); });
}

std::optional<TextEncoding> EncodingOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (!parser.isSet(option)) return std::nullopt;
  const QString name = Value(parser, option);
  // Blanks around the name are ignored for the lookup, but the message below quotes the value as
  // it was typed.
  const std::optional<TextEncoding> encoding = EncodingNamed(name.trimmed().toStdString());
  if (!encoding) {
    throw InputError(Message(
        OptionName(option),
        Texts::tr("\"%1\" is none of the encodings that lists are read in: %2").arg(name, FromUtf8(EncodingNames()))));
  }
  return encoding;
}

// Also reads the sheet's name. The value is neither trimmed nor checked, and an empty one still
// counts as given.
std::optional<QString> PathOption(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (!parser.isSet(option)) return std::nullopt;
  return Value(parser, option);
}

}  // namespace

Options ParseCommandLine(const QStringList& arguments) {
  if (arguments.size() <= 1) {
    throw InputError(Message(Texts::tr("nothing to read"),
                             Texts::tr("give a name, a birth date or --list; --help lists the options")));
  }
  const OptionSet set;
  QCommandLineParser parser;
  parser.setApplicationDescription(
      Texts::tr("Numerological readings by name and birth date, the same as the Zirvelon window gives: the listing, "
                "its numbers as JSON, or the HTML report, for one person or for a whole list."));
  parser.addOption(set.help);
  const QCommandLineOption version = parser.addVersionOption();
  const QList<QCommandLineOption> readings = set.Readings();
  parser.addOptions(readings);

  Options options;
  // parse() only reports a failure, where process() would print its own message and end the
  // program. Unknown options are refused here even beside --help. The help and version options
  // join the list so that Refuse() recognises --help=1.
  if (!parser.parse(arguments)) Refuse(parser, arguments, readings + QList{set.help, version});
  // Help wins over --version, and since this comes before the checks of values, --help --jobs 0
  // still prints the help.
  if (parser.isSet(set.help)) {
    options.request = Options::Request::kHelp;
    options.text = parser.helpText() + '\n' + SpreadsheetHelp() + '\n' + ExitCodesHelp();
    return options;
  }
  if (parser.isSet(version)) {
    options.request = Options::Request::kVersion;
    options.text = QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
    return options;
  }
  if (!parser.positionalArguments().isEmpty()) {
    throw InputError(
        Texts::tr("\"%1\": unexpected argument").arg(parser.positionalArguments().constFirst()).toStdString());
  }

  // These are read before the mode is known, so a bad encoding or date is reported ahead of a
  // conflict with --list.
  options.list = PathOption(parser, set.list);
  options.sheet = PathOption(parser, set.sheet);
  options.reportDir = PathOption(parser, set.reportDir);
  options.report = PathOption(parser, set.report);
  options.texts = PathOption(parser, set.texts);
  options.json = parser.isSet(set.json);
  options.today = DateOption(parser, set.today);
  options.encoding = EncodingOption(parser, set.encoding);
  if (parser.isSet(set.format)) {
    const QString format = Value(parser, set.format);
    // Blanks around the value and letter case do not matter: \" CSV \" is taken as csv.
    if (format.trimmed().compare(u"json", Qt::CaseInsensitive) == 0) {
      options.format = Options::Format::kJson;
    } else if (format.trimmed().compare(u"csv", Qt::CaseInsensitive) == 0) {
      options.format = Options::Format::kCsv;
    } else {
      throw InputError(Message(OptionName(set.format), Texts::tr("\"%1\" is neither json nor csv").arg(format)));
    }
    // Tells an explicit --format json from the default, which has the same value in format.
    options.formatGiven = true;
    // --json beside --format json asks for the same thing and is accepted; only csv contradicts
    // it.
    if (options.json && options.format == Options::Format::kCsv) {
      throw InputError(Message(OptionName(set.json), Texts::tr("cannot be used with --format csv")));
    }
  }
  // Set in either mode, replacing the 1 that Options starts with.
  options.jobs = DefaultJobs();
  if (parser.isSet(set.jobs)) {
    const QString jobs = Value(parser, set.jobs);
    bool ok = false;
    options.jobs = jobs.trimmed().toInt(&ok);
    // toInt() clears ok for text such as 8x or an empty value; 0 and 257 are numbers but lie
    // outside the range.
    if (!ok || options.jobs < 1 || options.jobs > kMaxJobs) {
      throw InputError(
          Message(OptionName(set.jobs), Texts::tr("\"%1\" is no number from 1 to %2").arg(jobs).arg(kMaxJobs)));
    }
  }
  if (options.list) {
    // The persons come from the list's rows, so options.person stays empty. --report is refused
    // too, because it names a single file, while reports for a list go into --report-dir.
    for (const QCommandLineOption* single :
         {&set.surname, &set.first, &set.patronymic, &set.nickname, &set.birth, &set.report}) {
      if (parser.isSet(*single)) {
        throw InputError(Message(OptionName(*single), Texts::tr("cannot be used with --list")));
      }
    }
    return options;
  }
  // Asks the parser rather than the fields of options, since jobs and format hold defaults even
  // when nobody gave them.
  for (const QCommandLineOption* listOnly : {&set.reportDir, &set.encoding, &set.sheet, &set.format, &set.jobs}) {
    if (parser.isSet(*listOnly)) throw InputError(Message(OptionName(*listOnly), Texts::tr("needs --list")));
  }
  // The order must follow the members of PersonInput: two names swapped would still compile.
  // Braced values are evaluated from left to right, so of several bad ones the first in this order
  // is reported.
  options.person = {Name(parser, set.surname), Name(parser, set.first), Name(parser, set.patronymic),
                    Name(parser, set.nickname), DateOption(parser, set.birth)};
  return options;
}

}  // namespace zirvelon::cli
