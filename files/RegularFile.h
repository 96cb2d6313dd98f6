// Opening a file for reading. The program reads regular files only: a
// folder, a FIFO that would block or a device that never ends is no text.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace zirvelon {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens the file at path for reading, in binary mode. Anything but a regular
// file, also when reached through a link, is refused as "File access denied"
// before it is opened; any other failure raises its FileError.
FileHandle OpenRegularFile(const std::filesystem::path& path);

}  // namespace zirvelon
