#include "cli/StandardStreams.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>
#else
#include <unistd.h>
#endif

namespace zirvelon::cli {
namespace {

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

#ifdef _WIN32

namespace {

HANDLE outputConsole = nullptr;  // standard output's console, when it is one
HANDLE errorConsole = nullptr;

// GetConsoleMode succeeds only on a console handle, so a stream redirected to a pipe or file gives
// null.
HANDLE ConsoleOf(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The text, whole UTF-8 characters, as UTF-16 to the console.
bool WriteConsoleText(HANDLE console, std::string_view utf8) {
  while (!utf8.empty()) {
    // Pieces that end after a line feed or at the end, so none cuts a character.
    std::size_t size = utf8.size();
    if (size > (1 << 16)) {
      // With 70000 bytes left and the last line feed in reach at offset 65000, the piece is 65001
      // bytes; with none in reach, all the rest goes at once.
      const std::size_t lineEnd = utf8.rfind('\n', 1 << 16);
      size = lineEnd == std::string_view::npos ? size : lineEnd + 1;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(size), nullptr, 0);
    std::vector<wchar_t> text(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(size), text.data(), length);
    // WriteConsoleW may take fewer units than offered, so the loop resumes at done; zero written
    // counts as failure, or it would never end.
    for (DWORD done = 0; done < static_cast<DWORD>(length);) {
      DWORD written = 0;
      if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(length) - done, &written, nullptr) ||
          written == 0) {
        // The console call does not set errno, which WriteStandardOutput's callers are promised.
        errno = EIO;
        return false;
      }
      done += written;
    }
    utf8.remove_prefix(size);
  }
  return true;
}

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  outputConsole = ConsoleOf(STD_OUTPUT_HANDLE);
  errorConsole = ConsoleOf(STD_ERROR_HANDLE);
}

bool WriteStandardOutput(std::string_view utf8) {
  return outputConsole ? WriteConsoleText(outputConsole, utf8) : WriteBytes(stdout, utf8);
}

void WriteStandardError(std::string_view utf8) {
  if (errorConsole) {
    WriteConsoleText(errorConsole, utf8);
  } else {
    WriteBytes(stderr, utf8);
  }
}

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }
bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

#else

void PrepareStandardStreams() {}

// Standard output is written with the system's calls, without the C
// library's buffer: the pieces are large, and a copy into that buffer would
// only cut them into its size.
bool WriteStandardOutput(std::string_view utf8) {
  if (std::fflush(stdout) != 0) return false;  // whatever went through the C library before
  while (!utf8.empty()) {
    const ssize_t written = write(STDOUT_FILENO, utf8.data(), utf8.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    utf8.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void WriteStandardError(std::string_view utf8) { WriteBytes(stderr, utf8); }

bool StandardOutputIsTerminal() { return isatty(fileno(stdout)) != 0; }
bool StandardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

#endif

// The stream's error flag stays set, so an earlier failed write shows here even when this flush
// succeeds.
bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace zirvelon::cli
