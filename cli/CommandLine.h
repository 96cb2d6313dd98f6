// The options of zirvelon-cli and their checks.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/Input.h"

namespace zirvelon::cli {

struct Options {
  enum class Request { kReading, kHelp, kVersion };
  Request request = Request::kReading;
  QString text;  // the text to print for --help and --version

  PersonInput person;                // one person, from --surname ... --birth
  std::optional<Date> today;         // --today; without it the clock gives today
  QString texts = "shifr.dat";       // --texts
  bool json = false;                 // --json
  std::optional<QString> report;     // --report
  std::optional<QString> csv;        // --csv; without it one person from the options
  std::optional<QString> reportDir;  // --report-dir
};

// Parses the arguments, the program's name first. A bad argument raises an
// InputError that names it.
Options ParseCommandLine(const QStringList& arguments);

}  // namespace zirvelon::cli
