// What the program answers on the console without opening its window, as
// desktop programs do: "zirvelon --help" and "zirvelon --version". Any other
// command line goes to Qt and the window as before.
#pragma once

#include <optional>
#include <string_view>

namespace zirvelon::app {

// The exit code when the arguments asked for an answer on the console, which
// has been written; nothing when the window is to open.
std::optional<int> AnswerOnConsole(int argc, char* argv[]);

// Writes UTF-8 text to the console or wherever the standard output goes:
// on Linux the standard output; on Windows, where the program has no
// console of its own, the standard output that a redirection gave it, else
// the console of the program that started it, if it has one.
// ConsoleLinux.cpp and ConsoleWindows.cpp.
void WriteToConsole(std::string_view utf8);

}  // namespace zirvelon::app
