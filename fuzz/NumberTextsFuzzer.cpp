// Fuzzes the reader of "shifr.dat": every input is loaded from a file, read
// whole, in two pieces, with its LF line ends turned into CR LF and cut short
// by a failing read, and each table must hold what the file format promises.
// Taken as Windows-1251 text, the input is also saved in UTF-8, with and
// without the byte-order mark, and in UTF-16 of both byte orders, and each
// must read as the Windows-1251 bytes do.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Cp1251.h"
#include "texts/NumberTexts.h"

#include <unistd.h>

namespace {

using zirvelon::NumberTextTable;

NumberTextTable Read(std::string_view file) {
  NumberTextTable table;
  zirvelon::ReadNumberTexts(file, table);
  return table;
}

bool SameEntries(const NumberTextTable& a, const NumberTextTable& b) {
  for (int n = 1; n <= NumberTextTable::kCount; ++n) {
    if (a.Entry(n) != b.Entry(n)) return false;
  }
  return true;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsUtf16(std::string_view file) { return file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF"); }

// UTF-16 without its mark, by the zero bytes of its start.
bool IsUnmarkedUtf16(std::string_view file) {
  return !IsUtf16(file) && !file.starts_with(kUtf8Mark) && zirvelon::Utf16ByItsZeros(file).has_value();
}

// The file format read the plain way, one line at a time: the lines up to
// the end of the file, or up to the ninth separator; then, when the file is
// marked as UTF-8 or those lines are UTF-8 (up to a character cut at the
// very end, which becomes "?"), each line converted.
NumberTextTable ReadLineByLine(std::string_view file, bool windows1251 = false) {
  std::string decoded;
  const bool unmarkedUtf16 = !windows1251 && IsUnmarkedUtf16(file);
  const bool utf16 = !windows1251 && (IsUtf16(file) || unmarkedUtf16);
  bool utf8 = false;
  std::size_t cut = 0;
  if (utf16) {
    zirvelon::Utf16ToCp1251 decoder(unmarkedUtf16 ? *zirvelon::Utf16ByItsZeros(file) == zirvelon::Utf16Order::kBigEndian
                                                  : file[0] == '\xFE');
    decoder.Decode(file.substr(unmarkedUtf16 ? 0 : 2), decoded);
    decoder.Finish(decoded);
    file = decoded;
  } else if (!windows1251 && file.starts_with(kUtf8Mark)) {
    file.remove_prefix(kUtf8Mark.size());
    utf8 = true;
  }
  std::vector<std::string> lines;
  std::size_t read = 0;
  for (int separators = 0; read < file.size() && file[read] != '\x1A' && separators < NumberTextTable::kCount;) {
    const std::size_t lf = file.find('\n', read);
    const std::size_t end = lf == std::string_view::npos ? file.size() : lf + 1;
    lines.emplace_back(file.substr(read, lf == std::string_view::npos ? end - read : lf - read));
    separators += lines.back().find('@') != std::string::npos;
    read = end;
  }
  if (!windows1251 && !utf16 && !utf8) {
    zirvelon::Utf8Check check;
    check.Feed(file.substr(0, read));
    if (read == file.size() && check.SawMultibyte()) cut = static_cast<std::size_t>(check.CutLength());
    utf8 = check.Complete() || cut > 0;
  }
  if (cut > 0) lines.back().replace(lines.back().size() - cut, cut, "?");
  NumberTextTable table;
  int entry = 1;
  for (std::string& line : lines) {
    std::erase(line, '\r');
    if (line.find('@') != std::string::npos) {
      ++entry;
    } else {
      table.Entry(entry) += ' ' + (utf8 ? zirvelon::Utf8ToCp1251(line) : line);
    }
  }
  return table;
}

std::string Utf16(std::string_view cp1251, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char byte : cp1251) {
    const char32_t ch = zirvelon::Cp1251ToUnicode(static_cast<unsigned char>(byte));
    const char high = static_cast<char>(ch >> 8), low = static_cast<char>(ch & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// A folder of this process's own, removed when the run ends.
struct Folder {
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zirvelon-fuzz-" + std::to_string(::getpid()));
};

// The input loaded as the file "shifr.dat".
NumberTextTable Load(std::string_view file) {
  static const Folder folder;
  const std::filesystem::path path = folder.path / "shifr.dat";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
  NumberTextTable table;
  zirvelon::LoadNumberTextsFile(path, table);
  return table;
}

std::string WithCrLf(std::string_view file) {
  std::string out;
  for (char byte : file) {
    if (byte == '\n') out += '\r';
    out += byte;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const NumberTextTable table = Read(file);

  // Nine entries at most, each one line, each non-empty one led by a blank.
  int filled = 0;
  for (int n = 1; n <= NumberTextTable::kCount; ++n) {
    const std::string& entry = table.Entry(n);
    FUZZ_CHECK(entry.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(entry.empty() || entry.front() == ' ');
    filled += !entry.empty();
  }
  FUZZ_CHECK(filled <= NumberTextTable::kCount);

  FUZZ_CHECK(SameEntries(table, ReadLineByLine(file)));
  FUZZ_CHECK(SameEntries(table, Load(file)));
  // CR bytes would break UTF-16, and make UTF-16 of some files.
  if (!IsUtf16(file) && !IsUnmarkedUtf16(file) && !IsUnmarkedUtf16(WithCrLf(file))) {
    FUZZ_CHECK(SameEntries(table, Read(WithCrLf(file))));
  }

  // The same text in each encoding.
  {
    const NumberTextTable windows1251 = ReadLineByLine(file, true);
    const std::string utf8 = zirvelon::Cp1251ToUtf8(file);
    // Zero bytes stay zero bytes in UTF-8 and may make it UTF-16.
    if (!IsUnmarkedUtf16(utf8)) FUZZ_CHECK(SameEntries(windows1251, Read(utf8)));
    FUZZ_CHECK(SameEntries(windows1251, Read(std::string(kUtf8Mark) + utf8)));
    FUZZ_CHECK(SameEntries(windows1251, Read(Utf16(file, false))));
    FUZZ_CHECK(SameEntries(windows1251, Read(Utf16(file, true))));
  }

  // In two pieces, split where the first byte says.
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  {
    NumberTextTable pieces;
    zirvelon::NumberTextsReader reader(pieces, size);
    reader.Feed(file.substr(0, split));
    reader.Feed(file.substr(split));
    reader.Finish();
    FUZZ_CHECK(SameEntries(table, pieces));
  }

  // A read that fails after the first piece keeps the lines that were whole
  // (of the bytes; the lines of UTF-16 are those of its characters).
  if (!IsUtf16(file) && !IsUnmarkedUtf16(file.substr(0, split)) &&
      !IsUnmarkedUtf16(file.substr(0, file.substr(0, split).rfind('\n') + 1))) {
    NumberTextTable cut;
    zirvelon::NumberTextsReader reader(cut);
    reader.Feed(file.substr(0, split));
    reader.DropPartialLine();
    reader.Finish();
    const std::size_t lastLf = file.substr(0, split).rfind('\n');
    const std::size_t whole = lastLf == std::string_view::npos ? 0 : lastLf + 1;
    FUZZ_CHECK(SameEntries(cut, Read(file.substr(0, whole))));
  }
  return 0;
}
