// Fuzzes the reader of "shifr.dat": every input is loaded from a file, read
// whole, in two pieces, with its LF line ends turned into CR LF and cut short
// by a failing read, and each table must hold what the file format promises.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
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

// The file format read the plain way, one line at a time.
NumberTextTable ReadLineByLine(std::string_view file) {
  NumberTextTable table;
  int entry = 1;
  while (!file.empty() && file.front() != '\x1A') {
    const std::size_t lf = file.find('\n');
    std::string line(file.substr(0, lf));
    file.remove_prefix(lf == std::string_view::npos ? file.size() : lf + 1);
    std::erase(line, '\r');
    if (line.find('@') != std::string::npos) {
      ++entry;
    } else if (entry <= NumberTextTable::kCount) {
      table.Entry(entry) += ' ' + line;
    }
  }
  return table;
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
  FUZZ_CHECK(SameEntries(table, Read(WithCrLf(file))));

  // In two pieces, split where the first byte says.
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  {
    NumberTextTable pieces;
    zirvelon::NumberTextsReader reader(pieces, size);
    reader.Feed(file.substr(0, split));
    reader.Feed(file.substr(split));
    FUZZ_CHECK(SameEntries(table, pieces));
  }

  // A read that fails after the first piece keeps the lines that were whole.
  {
    NumberTextTable cut;
    zirvelon::NumberTextsReader reader(cut);
    reader.Feed(file.substr(0, split));
    reader.DropPartialLine();
    const std::size_t lastLf = file.substr(0, split).rfind('\n');
    const std::size_t whole = lastLf == std::string_view::npos ? 0 : lastLf + 1;
    FUZZ_CHECK(SameEntries(cut, Read(file.substr(0, whole))));
  }
  return 0;
}
