// Holds a file open as another program would, one that lets others read it
// but neither write nor delete it, until its standard input ends; prints
// "held" once it holds it. Exit code 100 when the file cannot be opened.
//
//   hold_file.exe C:\path\to\file <fifo
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: hold_file FILE\n", stderr);
    return 100;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open it (error %lu)\n", GetLastError());
    return 100;
  }
  std::puts("held");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  CloseHandle(file);
  return 0;
}
