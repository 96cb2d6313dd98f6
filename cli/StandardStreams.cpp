#include "cli/StandardStreams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace zirvelon::cli {

#ifdef _WIN32

namespace {

UINT consoleCodePage = 0;  // the console's own, given back at the end

void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (_isatty(_fileno(stdout)) || _isatty(_fileno(stderr))) {
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(RestoreConsoleCodePage);
    }
  }
}

#else

void PrepareStandardStreams() {}

#endif

}  // namespace zirvelon::cli
