// Writing a whole file so that a failure never destroys the earlier one.
#pragma once

#include <filesystem>
#include <string_view>

namespace zirvelon {

// Writes bytes as the new content of the file at target, replacing a file of
// that name. The bytes go to a new temporary file in the target's folder,
// which takes the place of the target only once every byte is written,
// flushed and closed. On any failure the temporary file is removed, the
// earlier file keeps its content, and a FileError is thrown: 5 for a folder
// or another non-regular file of that name, and for an existing file without
// any write permission (whoever runs the program); 3 for a missing folder;
// 101 when the disk is full.
//
// A target that is a symbolic link keeps its link: the file that it points to
// gets the new content. The permission bits of an existing file are kept.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes);

}  // namespace zirvelon
