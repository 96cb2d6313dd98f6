/*
 * Matches a lone argument against two exact strings and writes the reply through WriteToConsole,
 * before main creates any Qt object.
 */
#include "app/ConsoleAnswer.h"

#include <string>

#include "resources/Product.h"

namespace zirvelon::app {

std::optional<int> AnswerOnConsole(int argc, char* argv[]) {
  // Guards argv[1]; "--help --version" gives argc 3, so it opens the window.
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  const std::string name = product::kName;
  if (argument == "--version") {
    WriteToConsole(name + ' ' + product::kVersion + '\n');
    return 0;
  }
  if (argument == "--help") {
    WriteToConsole(
        "Usage: zirvelon [--help | --version]\n"
        "Opens the " +
        name +
        " window: numerology, fortune telling by name and birth date.\n"
        "The window is in Russian; zirvelon-cli gives the same readings on the command line.\n"
        "\n"
        "  --help     shows this help\n"
        "  --version  shows the version\n");
    return 0;
  }
  // The match is case-sensitive, so "--Help" also ends here and main goes on to the window.
  return std::nullopt;
}

}  // namespace zirvelon::app
