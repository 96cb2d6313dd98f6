// ConsoleAnswer.h on Windows, where zirvelon.exe is a GUI program without a
// console: a standard output that the starting program gave it (a
// redirection to a file or a pipe) gets the UTF-8 bytes; otherwise the text
// goes to the console of the program that started it (AttachConsole with
// ATTACH_PARENT_PROCESS, then WriteConsoleW), as GUI programs answer; the
// prompt of cmd.exe, which does not wait for a GUI program, may stand before
// it. Started from Explorer or a shortcut there is no console, and nothing
// is shown.
#include <windows.h>

#include <string>

#include "app/ConsoleAnswer.h"

namespace zirvelon::app {

void WriteToConsole(std::string_view utf8) {
  const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (given != nullptr && given != INVALID_HANDLE_VALUE && !GetConsoleMode(given, &mode)) {
    DWORD written = 0;
    WriteFile(given, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    DWORD written = 0;
    WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(console);
  }
  FreeConsole();
}

}  // namespace zirvelon::app
