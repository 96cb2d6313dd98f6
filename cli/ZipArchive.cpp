/*
 * Reads zip archives through a caller's random-access read function, holding the file's directory
 * in memory but not its contents. The constructor finds the end record, checks the central
 * directory and fills entries_; Find then picks an entry, and ReadWhole or an EntryStream unpacks
 * it. An EntryStream takes raw bytes through ReadRaw, inflates them if needed and keeps a running
 * size and CRC, which are compared with the directory's when a Read comes to the end. Broken or
 * unsupported archives end in an InputError.
 */
#include "cli/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "cli/Input.h"
#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kEncrypted = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Entries up to this size (1 MB) skip the ratio test, since small repetitive parts can pack very
// tightly without being a danger.
constexpr std::uint64_t kRatioFreeBytes = 1 << 20;

// Going through unsigned char keeps bytes above 0x7F from being sign-extended, and reading byte by
// byte works at any alignment and on any host byte order.
std::uint16_t Get16(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t Get32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

[[noreturn]] void Damaged() {
  throw InputError(Texts::tr("a damaged zip archive (the file is cut short or broken)").toStdString());
}

[[noreturn]] void Refuse(const QString& reason) { throw InputError(reason.toStdString()); }

void ReadExactly(const ZipArchive::ReadAt& read, std::uint64_t offset, char* buffer, std::size_t size) {
  if (read(offset, buffer, size) != size) Damaged();
}

}  // namespace

// Exists for deflated entries alone: its absence is how Read knows that an entry is stored.
struct ZipArchive::EntryStream::Inflater {
  z_stream stream{};
  std::vector<char> input = std::vector<char>(1 << 16);
  bool done = false;

  Inflater() {
    // Negative window bits select raw deflate: zip entries carry no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream); }
};

ZipArchive::ZipArchive(ReadAt read, std::uint64_t fileSize) : read_(std::move(read)), fileSize_(fileSize) {
  if (fileSize_ < kEndSize) Damaged();
  // The end record stands in the last 22 bytes, or before a comment of up
  // to 64 KB.
  const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize_, kEndSize + kMaxComment));
  std::vector<char> bytes(tail);
  ReadExactly(read_, fileSize_ - tail, bytes.data(), tail);
  // One past the last place where the record fits, because the loop steps back before it looks. In
  // a file of exactly 22 bytes this is 1, and offset 0 is tried. Searching backwards finds the
  // record nearest the end.
  std::size_t end = tail - kEndSize + 1;
  do {
    --end;
  } while (end > 0 && Get32(&bytes[end]) != kEndSignature);
  if (Get32(&bytes[end]) != kEndSignature) Damaged();
  const char* record = &bytes[end];
  const std::uint16_t count = Get16(record + 10);
  const std::uint32_t directorySize = Get32(record + 12), directoryOffset = Get32(record + 16);
  // These all-ones values mark fields whose real values stand in ZIP64 records. Refusing a count
  // of 0xFFFF also lets the 16-bit index below reach count without wrapping.
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
    Refuse(Texts::tr("a zip archive of more than 4 GB or 65535 entries (ZIP64), too large for a list"));
  }
  if (Get16(record + 4) != 0 || Get16(record + 6) != 0) Refuse(Texts::tr("a zip archive split over several files"));
  // The directory must end before the end record, which also bounds the allocation below by the
  // file's size. The right side is the record's place in the file: with 70000 bytes and no
  // comment, tail is 65557 and end 65535, giving 69978. The sum is made in 64 bits so that it
  // cannot wrap.
  if (std::uint64_t{directoryOffset} + directorySize > fileSize_ - tail + end) Damaged();
  std::vector<char> directory(directorySize);
  ReadExactly(read_, directoryOffset, directory.data(), directory.size());
  std::size_t pos = 0;
  for (std::uint16_t index = 0; index < count; ++index) {
    if (pos + kCentralSize > directory.size() || Get32(&directory[pos]) != kCentralSignature) Damaged();
    const char* header = &directory[pos];
    Entry entry;
    entry.flags = Get16(header + 8);
    entry.method = Get16(header + 10);
    entry.crc = Get32(header + 16);
    entry.compressedSize = Get32(header + 20);
    entry.size = Get32(header + 24);
    const std::size_t nameSize = Get16(header + 28), extraSize = Get16(header + 30), commentSize = Get16(header + 32);
    entry.localHeader = Get32(header + 42);
    pos += kCentralSize;
    if (pos + nameSize + extraSize + commentSize > directory.size()) Damaged();
    entry.name.assign(&directory[pos], nameSize);
    pos += nameSize + extraSize + commentSize;
    // A first check without the local header's name and extra field, whose lengths are not known
    // yet; EntryStream checks again with them.
    if (entry.localHeader + kLocalSize + entry.compressedSize > directoryOffset) Damaged();
    entries_.push_back(std::move(entry));
  }
}

// Names are compared byte for byte, letter case included; of duplicates the first in the directory
// wins. The pointer leads into entries_, so it is valid no longer than the archive.
const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return found == entries_.end() ? nullptr : &*found;
}

std::string ZipArchive::ReadWhole(const Entry& entry, std::size_t limit) const {
  if (entry.size > limit) {
    Refuse(Texts::tr("the part %1 of the archive is larger than %2 MB").arg(FromUtf8(entry.name)).arg(limit >> 20));
  }
  std::string text(static_cast<std::size_t>(entry.size), '\0');
  EntryStream stream(*this, entry);
  std::size_t filled = 0;
  while (filled < text.size()) {
    const std::size_t count = stream.Read(text.data() + filled, text.size() - filled);
    if (count == 0) Damaged();
    filled += count;
  }
  char extra;
  // Size and CRC are compared in the Read that returns 0, so this extra call is what verifies the
  // text; for an empty entry it is the only Read. A byte more than declared fails here too.
  if (stream.Read(&extra, 1) != 0) Damaged();
  return text;
}

ZipArchive::EntryStream::EntryStream(const ZipArchive& archive, const Entry& entry)
    : archive_(archive), entry_(entry), crc_(static_cast<std::uint32_t>(crc32(0, nullptr, 0))) {
  if (entry.flags & kEncrypted) {
    Refuse(Texts::tr("the file is encrypted: save it without a password"));
  }
  if (entry.method != kStored && entry.method != kDeflated) {
    Refuse(Texts::tr("the part %1 of the archive is compressed by method %2, which lists are not read in: save the "
                     "file again")
               .arg(FromUtf8(entry.name))
               .arg(entry.method));
  }
  if (entry.size > kMaxEntrySize ||
      (entry.size > kRatioFreeBytes && entry.size / std::max<std::uint64_t>(entry.compressedSize, 1) > kMaxRatio)) {
    Refuse(Texts::tr("the part %1 of the archive would unpack to %2 MB, more than a list can be (a zip bomb?)")
               .arg(FromUtf8(entry.name))
               .arg(entry.size >> 20));
  }
  char local[kLocalSize];
  ReadExactly(archive.read_, entry.localHeader, local, sizeof local);
  if (Get32(local) != kLocalSignature) Damaged();
  // The lengths come from the local header, as its extra field may differ in size from the
  // directory's copy.
  dataOffset_ = entry.localHeader + kLocalSize + Get16(local + 26) + Get16(local + 28);
  if (dataOffset_ + entry.compressedSize > archive.fileSize_) Damaged();
  if (entry.method == kDeflated) inflater_ = std::make_unique<Inflater>();
}

// Defined here, where Inflater is a complete type, as the unique_ptr needs to delete it.
ZipArchive::EntryStream::~EntryStream() = default;

std::size_t ZipArchive::EntryStream::ReadRaw(char* buffer, std::size_t size) {
  // rawRead_ never passes compressedSize, so the subtraction cannot wrap, and neighbouring entries
  // are not read.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, entry_.compressedSize - rawRead_));
  if (count == 0) return 0;
  ReadExactly(archive_.read_, dataOffset_ + rawRead_, buffer, count);
  rawRead_ += count;
  return count;
}

std::size_t ZipArchive::EntryStream::Read(char* buffer, std::size_t size) {
  // An empty request returns before the end check below, which would take its count of 0 for the
  // end of the entry.
  if (ended_ || size == 0) return 0;
  std::size_t count = 0;
  if (!inflater_) {
    count = ReadRaw(buffer, size);
  } else {
    z_stream& stream = inflater_->stream;
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1 << 30));
    // Goes on until there is some output or the stream ends: inflate may take input and yield
    // nothing yet, and returning 0 then would look like the end. The limit of 1 << 30 fits zlib's
    // uInt; a larger request is simply filled in part.
    while (stream.avail_out == static_cast<uInt>(std::min<std::size_t>(size, 1 << 30)) && !inflater_->done) {
      if (stream.avail_in == 0) {
        const std::size_t raw = ReadRaw(inflater_->input.data(), inflater_->input.size());
        // The compressed bytes ran out before deflate's own end mark.
        if (raw == 0) Damaged();
        stream.next_in = reinterpret_cast<Bytef*>(inflater_->input.data());
        stream.avail_in = static_cast<uInt>(raw);
      }
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        // Output made together with the end mark is returned first; the next Read skips the loop,
        // counts 0 and makes the final check.
        inflater_->done = true;
      } else if (result != Z_OK) {
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        Damaged();
      }
    }
    count = static_cast<std::size_t>(reinterpret_cast<char*>(stream.next_out) - buffer);
  }
  produced_ += count;
  // The sizes that the directory declares hold: a stream that goes on
  // beyond them is refused before it can unpack much further.
  if (produced_ > entry_.size) Damaged();
  crc_ = static_cast<std::uint32_t>(crc32(crc_, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(count)));
  // A caller that stops before a Read returns 0 has data whose CRC was not compared.
  if (count == 0) {
    ended_ = true;
    if (produced_ != entry_.size || crc_ != entry_.crc) Damaged();
  }
  return count;
}

}  // namespace zirvelon::cli
