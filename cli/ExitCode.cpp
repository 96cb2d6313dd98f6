/*
 * Builds the help's paragraph on the exit codes from a table, one line for each row.
 */
#include "cli/ExitCode.h"

#include <utility>

#include "cli/Texts.h"

namespace zirvelon::cli {

QString ExitCodesHelp() {
  // The numbers come from the enum; a code added there shows in the help once it has a row here.
  const std::pair<ExitCode, QString> codes[] = {
      {ExitCode::kDone, Texts::tr("done")},
      {ExitCode::kFileFailed, Texts::tr("a file could not be read or written")},
      {ExitCode::kBadInput, Texts::tr("a bad argument, or a list that cannot be read on")},
      {ExitCode::kBadRows, Texts::tr("a list read to its end in which some rows were bad")},
  };
  QString help = Texts::tr("Exit codes:") + '\n';
  for (const auto& [code, meaning] : codes) help += QStringLiteral("  %1  %2\n").arg(ToInt(code)).arg(meaning);
  return help;
}

}  // namespace zirvelon::cli
