// Writing a whole file so that a failure never destroys the earlier one, no
// file changes hands, and a finished save is on the disk.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace zirvelon {

// Writes bytes as the new content of the file at target, replacing a file of
// that name.
//
// An existing file is replaced only where this process may write it: a
// folder or another non-regular file of that name, a file without any write
// permission (whoever runs the program, root included) and a file that the
// process's effective user and groups may not write are refused with 5
// before anything is written, and keep their content.
//
// The bytes go to a new temporary file in the target's folder, which is
// flushed to the disk and closed, then takes the target's place; the folder
// is flushed after that. On any failure the temporary file is removed, the
// earlier file keeps its content, and a FileError is thrown: 3 for a missing
// folder, 5 for a folder that takes no new file, 101 when the disk is full.
//
// Where the folder takes no new file, or does not let the earlier file be
// replaced, but the file itself may be written, the bytes are written into
// it directly and flushed to the disk. A failure then leaves the file
// holding what reached it.
//
// A target that is a symbolic link keeps its link: the file that it points to
// gets the new content. The permission bits of an existing file are kept;
// its owner, group, other attributes and hard links are kept only where the
// file is written directly.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes);

// For tests: while set, called after each flush to the disk with what was
// flushed (a file, under the name it was written by, or a folder).
void ObserveDiskFlushes(std::function<void(const std::filesystem::path&)> observer);

}  // namespace zirvelon
