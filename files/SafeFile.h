// Writing a whole file so that a failure never destroys the earlier one, no
// file changes hands or loses what it is, and a finished save is on the
// disk.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zirvelon {

// Writes bytes as the new content of the file at target, replacing a file of
// that name.
//
// The system resolves a target that is a symbolic link, under its own rules
// (Linux refuses a link that another user planted in a folder that everyone
// may write in, with fs.protected_symlinks): the file that it names gets the
// new content and the link stays.
//
// An existing file is replaced only where this process may write it: a
// folder or another non-regular file of that name, a file without any write
// permission (whoever runs the program, root included), a file that the
// process's effective user and groups may not write and, on Windows, a file
// that another program holds open without sharing it for writing are
// refused with 5 before anything is written, and keep their content.
//
// The bytes go to a new temporary file in the target's folder, which is
// flushed to the disk, then takes the target's place; the folder is flushed
// after that. An earlier file's owner, group, mode and extended attributes
// (access control lists among them) are given to the new one first; on
// Windows ReplaceFileW keeps its attributes and security. On any failure
// before the new file takes the name the temporary file is removed, the
// earlier file keeps its content, and a FileError is thrown: 3 for a missing
// folder, 5 for a folder that takes no new file, 101 when the disk is full,
// the system's number for an I/O error of the file's flush. Where the
// folder's flush fails after that (an I/O error; a file system that flushes
// no folder is no failure), the new file keeps the name and an
// UnflushedSaveError is thrown. No temporary file is left either when
// SIGINT, SIGTERM or SIGHUP ends the process during the save. Returning
// without an error, the new bytes are on the disk under the name.
//
// Where a new file could not be what the earlier one is (other hard links;
// an owner, group or attribute that this process may not give it) or could
// not take its place (a folder that takes no new file, a sticky folder, a
// mounted file), the bytes are written into the file itself: room for them
// is set aside on the disk first, and the earlier content is kept in memory
// and written back when the writing fails, so that the file then holds the
// earlier content again; a close that fails once the new bytes are flushed
// is no failure.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes);

// For tests: while set, called after each flush to the disk with what was
// flushed (a file, under the name it was written by, or a folder).
void ObserveDiskFlushes(std::function<void(const std::filesystem::path&)> observer);

// For tests: while set, the names of temporary files come from next, and a
// temporary file has its name from the start, as on a file system without
// unnamed files.
void UseTemporaryNames(std::function<std::string()> next);

}  // namespace zirvelon
