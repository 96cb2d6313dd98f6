// What the operating systems do differently with files, kept in one place:
// opening a file by its native name, flushing it to the disk, and asking
// whether this process may write a file.
#pragma once

#include <cstdio>
#include <filesystem>

namespace zirvelon {

// std::fopen with the path as the system spells it, so that a folder named
// in any script can be opened (UTF-16 on Windows). mode as std::fopen's.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Sends what the system holds of the open file to the disk. False, with
// errno set, when that fails.
bool SyncToDisk(std::FILE* file);

// Sends the folder's entries to the disk, so that a file renamed in it stays
// renamed after a power cut. Windows keeps the entries with the file, so
// there it does nothing. False, with errno set, when that fails.
bool SyncFolder(const std::filesystem::path& folder);

// Whether this process, with its effective user and groups, may write the
// existing file at path. False, with errno set, when it may not.
bool MayWrite(const std::filesystem::path& path);

}  // namespace zirvelon
