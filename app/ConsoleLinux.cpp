// ConsoleAnswer.h on Linux: the standard output.
#include <cstdio>

#include "app/ConsoleAnswer.h"

namespace zirvelon::app {

void WriteToConsole(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace zirvelon::app
