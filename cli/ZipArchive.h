// The zip archive that a spreadsheet (.ods, .xlsx) is: its central
// directory read once, and each entry read as a stream of its bytes,
// inflated by zlib a piece at a time, so that no entry is ever held whole.
// An archive that is damaged, encrypted, of more than 4 GB (ZIP64) or
// compressed otherwise than stored or deflated is refused with an
// InputError, as is an entry that inflates beyond the limits below (a zip
// bomb) or whose bytes do not match their checksum.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zirvelon::cli {

class ZipArchive {
 public:
  // Reads up to size bytes at offset of the file into buffer and says how
  // many; fewer only at the file's end. A failing read raises its FileError.
  using ReadAt = std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t size)>;

  struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeader = 0;
  };

  // No entry inflates to more than this, whatever it declares.
  static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{2} << 30;
  // Beyond its first MB, no entry inflates to more than this many times its
  // compressed size: a spreadsheet's XML packs to a tenth or a fiftieth.
  static constexpr std::uint64_t kMaxRatio = 200;
  static constexpr std::size_t kMaxEntries = 1 << 16;

  // The archive in a file of fileSize bytes.
  ZipArchive(ReadAt read, std::uint64_t fileSize);

  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* Find(std::string_view name) const;

  // The bytes of one entry, a piece at a time.
  class EntryStream {
   public:
    EntryStream(const ZipArchive& archive, const Entry& entry);
    ~EntryStream();
    EntryStream(const EntryStream&) = delete;
    EntryStream& operator=(const EntryStream&) = delete;

    // Fills buffer with the next bytes and says how many; 0 at the end,
    // after the checksum has been checked.
    std::size_t Read(char* buffer, std::size_t size);

   private:
    struct Inflater;
    std::size_t ReadRaw(char* buffer, std::size_t size);

    const ZipArchive& archive_;
    const Entry& entry_;
    std::uint64_t dataOffset_ = 0;
    std::uint64_t rawRead_ = 0;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0;
    bool ended_ = false;
    std::unique_ptr<Inflater> inflater_;
  };

  // The whole of a small entry (a workbook's directory of sheets, its
  // styles): refused beyond limit bytes.
  std::string ReadWhole(const Entry& entry, std::size_t limit) const;

 private:
  ReadAt read_;
  std::uint64_t fileSize_;
  std::vector<Entry> entries_;
};

}  // namespace zirvelon::cli
