#include "texts/NumberTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "files/FileError.h"
#include "files/RegularFile.h"

namespace zirvelon {

NumberTextTable NumberTexts;

void NumberTextTable::Clear() {
  for (std::string& entry : entries_) entry.clear();
}

NumberTextsReader::NumberTextsReader(NumberTextTable& table, std::uint64_t sizeHint)
    : table_(table), sizeHint_(sizeHint) {}

void NumberTextsReader::BeginLine(std::uint64_t position) {
  inLine_ = true;
  separator_ = false;
  std::string& text = table_.Entry(entry_);
  lineStart_ = text.size();
  // An entry grows by at most one byte for each byte left in the file, so
  // reserving that once spares the copies, and the doubled memory, of
  // growing step by step through a huge text. What an entry leaves unused is
  // given back when the entry ends (Settle), so that the entries together
  // never hold more than the file's size, wherever the separators stand.
  const std::uint64_t rest = sizeHint_ > position ? sizeHint_ - position : 0;
  if (text.capacity() - text.size() <= rest) text.reserve(text.size() + rest + 1);
  text += ' ';
}

void NumberTextsReader::DropPartialLine() {
  if (inLine_ && !separator_ && !done_) table_.Entry(entry_).resize(lineStart_);
  inLine_ = false;
}

void NumberTextsReader::EndLine() {
  inLine_ = false;
  if (!separator_) return;
  Settle();
  if (++entry_ > NumberTextTable::kCount) done_ = true;
}

// The current entry takes no more text: the room it reserved and left
// unused goes back. The copy that this takes is never larger than the
// file's bytes that the entry holds.
void NumberTextsReader::Settle() {
  std::string& text = table_.Entry(entry_);
  if (text.capacity() - text.size() > kUnusedRoomKept) text.shrink_to_fit();
}

void NumberTextsReader::AppendText(std::string_view bytes) {
  if (separator_ || bytes.empty()) return;
  std::string& text = table_.Entry(entry_);
  if (std::memchr(bytes.data(), '@', bytes.size()) != nullptr) {
    separator_ = true;
    text.resize(lineStart_);
    return;
  }
  // Every CR is dropped: before an LF it belongs to the line end, elsewhere
  // it is discarded.
  while (!bytes.empty()) {
    const void* cr = std::memchr(bytes.data(), '\r', bytes.size());
    const std::size_t length = cr ? static_cast<const char*>(cr) - bytes.data() : bytes.size();
    text.append(bytes.data(), length);
    bytes.remove_prefix(std::min(bytes.size(), length + 1));
  }
}

void NumberTextsReader::Feed(std::string_view bytes) {
  while (!bytes.empty() && !done_) {
    if (!inLine_) {
      if (bytes.front() == '\x1A') {
        Settle();
        done_ = true;
        return;
      }
      BeginLine(consumed_);
    }
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t length = lf ? static_cast<const char*>(lf) - bytes.data() : bytes.size();
    AppendText(bytes.substr(0, length));
    const std::size_t taken = lf ? length + 1 : length;
    consumed_ += taken;
    bytes.remove_prefix(taken);
    if (lf) EndLine();
  }
}

void ReadNumberTexts(std::string_view bytes, NumberTextTable& table) {
  NumberTextsReader(table, bytes.size()).Feed(bytes);
}

void LoadNumberTextsFile(const std::filesystem::path& path, NumberTextTable& table,
                         const std::function<void()>& afterEachRead) {
  const FileHandle file = OpenRegularFile(path);

  // The file is read up to the size it has once open and no further, so a
  // file that another program keeps appending to still ends.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw MakeFileError(error, path);
  NumberTextsReader reader(table, size);
  std::uintmax_t left = size;
  try {
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<std::uintmax_t>(size, 1, 1 << 20)));
    while (left > 0 && !reader.Done()) {
      const std::size_t count = std::fread(
          buffer.data(), 1, static_cast<std::size_t>(std::min<std::uintmax_t>(buffer.size(), left)), file.get());
      if (count == 0) {
        if (std::ferror(file.get())) {
          reader.DropPartialLine();
          throw FileErrorFromErrno(errno, path);
        }
        break;  // the file has become shorter
      }
      left -= count;
      reader.Feed(std::string_view(buffer.data(), count));
      if (afterEachRead) afterEachRead();
    }
  } catch (const std::bad_alloc&) {
    // A file too big for the memory fails like a read, with the system's
    // number for the lack of memory.
    reader.DropPartialLine();
    throw FileErrorFromErrno(ENOMEM, path);
  }
}

}  // namespace zirvelon
