// zirvelon-cli's exit codes, the one list of them: the program returns
// them, its help names them and the README and the manual page describe them.
#pragma once

#include <QString>

namespace zirvelon::cli {

enum class ExitCode {
  kDone = 0,        // every reading was written
  kFileFailed = 1,  // a file could not be read or written, or the run failed otherwise (out of memory)
  kBadInput = 2,    // a bad argument or none at all, or a list that cannot be read on
  kBadRows = 3,     // a list read to its end in which some rows were bad, named on standard error
};

inline int ToInt(ExitCode code) { return static_cast<int>(code); }

// The help's paragraph on the exit codes.
QString ExitCodesHelp();

}  // namespace zirvelon::cli
