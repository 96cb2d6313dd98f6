// Runs the command line that a value of the registry holds exactly as it is
// written there, as the system's tools run an uninstall entry's command
// (CreateProcessW with the whole line), waits for it to end and ends with
// its exit code; 100 and a message when it cannot be read or started. The
// key starts with its root, HKLM or HKCU.
//
//   run_registered_command.exe "HKCU\Software\...\Uninstall\Zirvelon" QuietUninstallString
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: run_registered_command HKLM\\KEY|HKCU\\KEY VALUE\n", stderr);
    return 100;
  }
  std::wstring key = argv[1];
  HKEY root = nullptr;
  if (key.rfind(L"HKLM\\", 0) == 0) {
    root = HKEY_LOCAL_MACHINE;
  } else if (key.rfind(L"HKCU\\", 0) == 0) {
    root = HKEY_CURRENT_USER;
  } else {
    std::fputs("run_registered_command: the key starts with neither HKLM\\ nor HKCU\\\n", stderr);
    return 100;
  }
  key.erase(0, 5);
  DWORD size = 0;
  if (RegGetValueW(root, key.c_str(), argv[2], RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    std::fputs("run_registered_command: no such value\n", stderr);
    return 100;
  }
  std::wstring command(size / sizeof(wchar_t), L'\0');
  RegGetValueW(root, key.c_str(), argv[2], RRF_RT_REG_SZ, nullptr, command.data(), &size);
  command.resize(wcslen(command.c_str()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "run_registered_command: cannot start it (error %lu)\n", GetLastError());
    return 100;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 100;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
