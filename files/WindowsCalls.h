// The Win32 calls that the file code makes on Windows, as one table that
// tests can replace: every call of a save can then be made to fail in turn,
// also in the ways that Wine's own calls never fail (ReplaceFileW's
// ERROR_UNABLE_TO_MOVE_REPLACEMENT, a scanner's sharing violation).
// NativeFileWindows.cpp calls nothing else that touches the disk.
#pragma once

#include <windows.h>

#include "files/ReplacedCalls.h"

namespace zirvelon {

struct WindowsCalls {
  decltype(&::CreateFileW) createFile;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::ReadFile) readFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::SetFilePointerEx) setFilePointerEx;
  decltype(&::SetEndOfFile) setEndOfFile;
  decltype(&::FlushFileBuffers) flushFileBuffers;
  decltype(&::SetFileInformationByHandle) setFileInformationByHandle;
  decltype(&::GetFileInformationByHandle) getFileInformationByHandle;
  decltype(&::GetFileAttributesW) getFileAttributes;
  decltype(&::SetFileAttributesW) setFileAttributes;
  decltype(&::ReplaceFileW) replaceFile;
  decltype(&::MoveFileExW) moveFileEx;
  decltype(&::DeleteFileW) deleteFile;
  // The wait between two tries of a call that another program's handle
  // refused (a sharing violation).
  decltype(&::Sleep) sleep;
};

// The table in use: the system's own calls unless a test replaced them.
WindowsCalls& Calls();

// The calls of the system itself.
WindowsCalls SystemCalls();

// For tests: while it lives, the file code makes these calls; afterwards
// the earlier ones again.
using ReplacedWindowsCalls = ReplacedCalls<WindowsCalls, Calls>;

}  // namespace zirvelon
