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

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kMarks[] = {kUtf8Mark, kUtf16LeMark, kUtf16BeMark};

}  // namespace

NumberTextsReader::NumberTextsReader(NumberTextTable& table, std::uint64_t sizeHint)
    : table_(table), sizeHint_(sizeHint) {
  for (int n = 1; n <= NumberTextTable::kCount; ++n) loadedFrom_[n - 1] = table.Entry(n).size();
}

// The start is held until it decides: a byte-order mark at once, else the
// zero bytes of UTF-16 within its first kUtf16ZerosWithin bytes, or the
// whole input where it is shorter.
void NumberTextsReader::Feed(std::string_view bytes) {
  if (encoding_ == Encoding::kStart) {
    const std::size_t taken = std::min(bytes.size(), kUtf16ZerosWithin - start_.size());
    start_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    const bool marked = std::any_of(std::begin(kMarks), std::end(kMarks),
                                    [this](std::string_view mark) { return start_.starts_with(mark); });
    if (!marked && start_.size() < kUtf16ZerosWithin) return;  // the next piece decides
    TakeStart();
  }
  FeedDecoded(bytes);
}

// The first bytes decide the encoding: a byte-order mark, the zero bytes of
// UTF-16, or else the bytes themselves, which are then fed like all that
// follows.
void NumberTextsReader::TakeStart() {
  const std::string_view start = start_;
  std::size_t mark = 0;
  encoding_ = Encoding::kUnmarked;
  if (start.starts_with(kUtf8Mark)) {
    encoding_ = Encoding::kUtf8;
    mark = kUtf8Mark.size();
  } else if (start.starts_with(kUtf16LeMark) || start.starts_with(kUtf16BeMark)) {
    encoding_ = Encoding::kUtf16;
    utf16_.emplace(start.starts_with(kUtf16BeMark));
    mark = kUtf16LeMark.size();
  } else if (const std::optional<Utf16Order> order = Utf16ByItsZeros(start)) {
    encoding_ = Encoding::kUtf16;
    utf16_.emplace(*order == Utf16Order::kBigEndian);
  }
  sizeHint_ = sizeHint_ > mark ? sizeHint_ - mark : 0;
  if (encoding_ == Encoding::kUtf16) sizeHint_ /= 2;  // two bytes to a character, or more
  const std::string rest(start.substr(mark));
  start_.clear();
  FeedDecoded(rest);
}

void NumberTextsReader::FeedDecoded(std::string_view bytes) {
  if (encoding_ != Encoding::kUtf16) {
    FeedText(bytes);
    return;
  }
  std::string text;
  utf16_->Decode(bytes, text);
  FeedText(text);
}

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
  // The whole lines of a start that was held count.
  if (encoding_ == Encoding::kStart) TakeStart();
  if (inLine_ && !separator_ && !done_) table_.Entry(entry_).resize(lineStart_);
  inLine_ = false;
  if (utf16_) utf16_->Forget();
  utf8_ = utf8AtLineEnd_;
}

void NumberTextsReader::EndLine() {
  inLine_ = false;
  utf8AtLineEnd_ = utf8_;
  if (!separator_) return;
  Settle(table_.Entry(entry_));
  if (++entry_ > NumberTextTable::kCount) done_ = true;
}

// An entry takes no more text: the room it reserved and left unused goes
// back. The copy that this takes is never larger than the file's bytes that
// the entry holds.
void NumberTextsReader::Settle(std::string& text) {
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

// The lines of text that is Windows-1251, or UTF-8 that becomes Windows-1251
// once the input has ended: the bytes that count in the file's format, LF,
// CR, "@" and 0x1A, are never part of a UTF-8 sequence.
void NumberTextsReader::FeedText(std::string_view bytes) {
  while (!bytes.empty() && !done_) {
    if (!inLine_) {
      if (bytes.front() == '\x1A') {
        Settle(table_.Entry(entry_));
        done_ = true;
        return;
      }
      BeginLine(consumed_);
    }
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t length = lf ? static_cast<const char*>(lf) - bytes.data() : bytes.size();
    const std::size_t taken = lf ? length + 1 : length;
    if (encoding_ == Encoding::kUnmarked) utf8_.Feed(bytes.substr(0, taken));
    AppendText(bytes.substr(0, length));
    consumed_ += taken;
    bytes.remove_prefix(taken);
    if (lf) EndLine();
  }
}

void NumberTextsReader::Finish() {
  if (encoding_ == Encoding::kStart) TakeStart();
  if (utf16_) {
    std::string rest;
    utf16_->Finish(rest);
    FeedText(rest);
  }
  // A file that is UTF-8 up to its end, where its last character is cut (a
  // copy broken off): the cut character is one "?", in the text where its
  // line counts. Only where a whole letter of UTF-8 came before: a file of
  // ASCII whose last byte is a letter of Windows-1251 keeps that letter.
  const std::size_t cut =
      encoding_ == Encoding::kUnmarked && utf8_.SawMultibyte() ? static_cast<std::size_t>(utf8_.CutLength()) : 0;
  if (cut > 0 && inLine_ && !separator_ && !done_) {
    std::string& text = table_.Entry(entry_);
    text.replace(text.size() - cut, cut, "?");
  }
  inLine_ = false;
  if (encoding_ == Encoding::kUtf8 || (encoding_ == Encoding::kUnmarked && (utf8_.Complete() || cut > 0))) {
    for (int n = 1; n <= NumberTextTable::kCount; ++n) {
      std::string& text = table_.Entry(n);
      if (text.size() == loadedFrom_[n - 1]) continue;
      Utf8ToCp1251InPlace(text, loadedFrom_[n - 1]);
      Settle(text);
    }
  }
  // Once is enough: a second call finds nothing more to convert.
  for (int n = 1; n <= NumberTextTable::kCount; ++n) loadedFrom_[n - 1] = table_.Entry(n).size();
}

void ReadNumberTexts(std::string_view bytes, NumberTextTable& table) {
  NumberTextsReader reader(table, bytes.size());
  reader.Feed(bytes);
  reader.Finish();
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
          const int number = errno;
          reader.DropPartialLine();
          reader.Finish();
          throw FileErrorFromErrno(number, path);
        }
        break;  // the file has become shorter
      }
      left -= count;
      reader.Feed(std::string_view(buffer.data(), count));
      if (afterEachRead) afterEachRead();
    }
    reader.Finish();
  } catch (const std::bad_alloc&) {
    // A file too big for the memory fails like a read, with the system's
    // number for the lack of memory.
    reader.DropPartialLine();
    reader.Finish();
    throw FileErrorFromErrno(ENOMEM, path);
  }
}

}  // namespace zirvelon
