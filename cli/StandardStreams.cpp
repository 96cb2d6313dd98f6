#include "cli/StandardStreams.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>
#else
#include <sys/uio.h>
#include <unistd.h>

#include <array>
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
      const std::size_t lineEnd = utf8.rfind('\n', 1 << 16);
      size = lineEnd == std::string_view::npos ? size : lineEnd + 1;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(size), nullptr, 0);
    std::vector<wchar_t> text(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(size), text.data(), length);
    for (DWORD done = 0; done < static_cast<DWORD>(length);) {
      DWORD written = 0;
      if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(length) - done, &written, nullptr) ||
          written == 0) {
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

bool WriteStandardOutput(std::span<const std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    if (!WriteStandardOutput(piece)) return false;
  }
  return true;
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
bool WriteStandardOutput(std::string_view utf8) { return WriteStandardOutput(std::span(&utf8, 1)); }

bool WriteStandardOutput(std::span<const std::string_view> pieces) {
  if (std::fflush(stdout) != 0) return false;  // whatever went through the C library before
  std::array<iovec, 1024> vectors;             // IOV_MAX on Linux
  std::size_t next = 0, offset = 0;            // the first byte not yet written: its piece and place in it
  while (next < pieces.size()) {
    std::size_t count = 0;
    for (std::size_t index = next, from = offset; index < pieces.size() && count < vectors.size(); ++index, from = 0) {
      if (pieces[index].size() == from) continue;
      vectors[count++] = {const_cast<char*>(pieces[index].data() + from), pieces[index].size() - from};
    }
    if (count == 0) break;
    const ssize_t written = writev(STDOUT_FILENO, vectors.data(), static_cast<int>(count));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (auto left = static_cast<std::size_t>(written); next < pieces.size();) {
      const std::size_t rest = pieces[next].size() - offset;
      if (left < rest) {
        offset += left;
        break;
      }
      left -= rest;
      ++next;
      offset = 0;
    }
  }
  return true;
}

void WriteStandardError(std::string_view utf8) { WriteBytes(stderr, utf8); }

bool StandardOutputIsTerminal() { return isatty(fileno(stdout)) != 0; }
bool StandardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

#endif

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace zirvelon::cli
