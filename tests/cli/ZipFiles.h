// Zip archives written in memory, for the tests and the fuzz targets of the
// workbook readers: stored entries, or deflated ones by zlib, with their
// checksums, as a spreadsheet's archive holds them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zirvelon::tests {

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflated = false;
  // The size that the directory declares, where it is to lie.
  std::int64_t declaredSize = -1;
};

// Writes the low 16 bits, low byte first on every machine, and drops the rest. Put32 sends the low
// half first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
inline void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

inline std::string Deflated(const std::string& data) {
  z_stream stream{};
  // Negative window bits make zlib write a bare deflate stream, without its own header and
  // checksum, as method 8 in an archive requires.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound has room for the whole result, so the single Z_FINISH call below can end the stream;
  // total_out then cuts off the spare bytes.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::string ZipOf(const std::vector<ZipEntry>& entries) {
  std::string archive, directory;
  for (const ZipEntry& entry : entries) {
    const std::string packed = entry.deflated ? Deflated(entry.data) : entry.data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
    // Taken before this entry is appended, since the directory must point at the first byte of its
    // local header.
    const auto offset = static_cast<std::uint32_t>(archive.size());
    // These 26 bytes stand in both the local header and the directory record, so they are built
    // once.
    std::string common;
    Put16(common, 20);
    Put16(common, 0);                       // flags
    Put16(common, entry.deflated ? 8 : 0);  // method
    Put32(common, 0);                       // time and date
    Put32(common, crc);
    Put32(common, static_cast<std::uint32_t>(packed.size()));
    // Any declaredSize from 0 up replaces the real size, in both headers; the checksum and the
    // packed size still describe the real data.
    Put32(common, static_cast<std::uint32_t>(entry.declaredSize >= 0 ? entry.declaredSize : entry.data.size()));
    Put16(common, static_cast<std::uint32_t>(entry.name.size()));
    Put16(common, 0);  // extra
    Put32(archive, 0x04034b50);
    archive += common + entry.name + packed;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    directory += common;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, offset);
    directory += entry.name;
  }
  // Must be read before the directory is appended, while the archive's size is still the
  // directory's start.
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054b50);
  Put32(archive, 0);
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);
  return archive;
}

}  // namespace zirvelon::tests
