// The options of zirvelon-cli and their checks.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/Input.h"
#include "cli/TextDecoder.h"

namespace zirvelon::cli {

struct Options {
  enum class Request { kReading, kHelp, kVersion };
  Request request = Request::kReading;
  QString text;  // the text to print for --help and --version

  PersonInput person;                    // one person, from --surname ... --birth
  std::optional<Date> today;             // --today; without it the clock gives today
  std::optional<QString> texts;          // --texts; without it shifr.dat where the program finds it
  bool json = false;                     // --json
  std::optional<QString> report;         // --report
  std::optional<QString> list;           // --list (--csv), "-" for standard input; without it one person
  std::optional<QString> sheet;          // --sheet; without it a workbook's first sheet
  std::optional<QString> reportDir;      // --report-dir
  std::optional<TextEncoding> encoding;  // --encoding; without it the list's encoding is found
  enum class Format { kJson, kCsv };
  Format format = Format::kJson;  // --format
  bool formatGiven = false;
  int jobs = 1;  // --jobs; without it the machine's cores
};

// The most cores that --jobs takes.
inline constexpr int kMaxJobs = 256;

// Parses the arguments, the program's name first. A bad argument, or none at
// all, raises an InputError that names it.
Options ParseCommandLine(const QStringList& arguments);

}  // namespace zirvelon::cli
