// Loading "shifr.dat" beside only reading the same file into a buffer: a
// file of ordinary 60-byte lines, the same lines behind all eight separators
// and a file of one single line, each 200 MB, and the file of 60-byte lines
// saved in UTF-8 and in UTF-16, made at run time in a
// temporary folder and deleted afterwards. Throughput comes from Google
// Benchmark (the files are in the page cache), peak memory from a child
// process per case: resident (getrusage's ru_maxrss) and address space
// (VmPeak), which the entries' reserved room takes even where it stays
// untouched, and which a limit of the address space (ulimit -v) counts.
//   loader_bench [--smoke] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "engine/Cp1251.h"
#include "texts/NumberTexts.h"

extern char** environ;

namespace zirvelon::bench {
namespace {

namespace fs = std::filesystem;

// How a text editor may have saved the file.
enum class Encoding { kWindows1251, kUtf8, kUtf16 };

// Windows-1251 text in that encoding (UTF-16: little endian, without the
// mark, which the file's start takes).
std::string Encoded(std::string_view cp1251, Encoding encoding) {
  if (encoding == Encoding::kUtf8) return Cp1251ToUtf8(cp1251);
  if (encoding == Encoding::kWindows1251) return std::string(cp1251);
  std::string out;
  for (char byte : cp1251) {
    const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(byte));
    out += static_cast<char>(ch & 0xFF);
    out += static_cast<char>(ch >> 8);
  }
  return out;
}

// Nine entries of 58-byte text lines ending in CR LF, with a separator line
// of the same length between them; as many lines as 60 bytes each give
// size, whatever the encoding makes of them.
void WriteLinesFile(const fs::path& path, std::uintmax_t size, Encoding encoding = Encoding::kWindows1251) {
  std::string text = Utf8ToCp1251("Вы умеете привлечь к себе внимание и удержать его надолго. ");
  text.resize(58, '.');
  std::string separator = "@ следующее число ";
  separator.resize(58, '-');
  text = Encoded(text + "\r\n", encoding);
  separator = Encoded(separator + "\r\n", encoding);
  const std::uintmax_t lines = size / 60;
  std::ofstream file(path, std::ios::binary);
  if (encoding == Encoding::kUtf16) file << "\xFF\xFE";
  for (std::uintmax_t line = 0; line < lines; ++line) {
    const bool separatorLine = line > 0 && line % (lines / 9 + 1) == 0;
    file << (separatorLine ? separator : text);
  }
}

// The 60-byte lines of WriteLinesFile, all in entry 9: the eight separator
// lines come first.
void WriteSeparatorsFirstFile(const fs::path& path, std::uintmax_t size) {
  std::string text = Utf8ToCp1251("Вы умеете привлечь к себе внимание и удержать его надолго. ");
  text.resize(58, '.');
  std::ofstream file(path, std::ios::binary);
  for (int separator = 1; separator <= 8; ++separator) file << "@ " << separator + 1 << "\r\n";
  for (std::uintmax_t line = 0; line < size / 60; ++line) file << text << "\r\n";
}

// One line without a line end: no LF, CR or "@" anywhere.
void WriteOneLineFile(const fs::path& path, std::uintmax_t size) {
  const std::string text = Utf8ToCp1251("Вы умеете привлечь к себе внимание и удержать его надолго. ");
  std::ofstream file(path, std::ios::binary);
  for (std::uintmax_t written = 0; written < size; written += text.size()) {
    file.write(text.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(text.size(), size - written)));
  }
}

void Load(const fs::path& path) {
  NumberTextTable table;
  LoadNumberTextsFile(path, table);
  benchmark::DoNotOptimize(table);
}

// The floor: the file read into one buffer of its size, nothing else.
void Read(const fs::path& path) {
  const std::uintmax_t size = fs::file_size(path);
  auto buffer = std::make_unique_for_overwrite<char[]>(size);
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (file == nullptr || std::fread(buffer.get(), 1, size, file) != size) std::abort();
  std::fclose(file);
  benchmark::DoNotOptimize(buffer.get());
}

// The peak of a process's address space, in bytes (VmPeak of
// /proc/self/status).
std::uintmax_t AddressSpacePeak() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmPeak:")) return std::stoull(line.substr(7)) * 1024;  // in kB
  }
  return 0;
}

struct ChildPeaks {
  double resident = 0;
  double addressSpace = 0;
};

// Runs this program again to do one piece of work, and gives the child's
// peaks; the child writes its address space peak to a file beside path.
ChildPeaks PeaksOfChild(const char* self, const char* work, const fs::path& path) {
  const std::string file = path.string();
  std::vector<char*> args = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(work),
                             const_cast<char*>(file.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self, nullptr, nullptr, args.data(), environ) != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  double addressSpace = 0;
  std::ifstream(file + ".vmpeak") >> addressSpace;
  return {static_cast<double>(usage.ru_maxrss) * 1024, addressSpace};  // ru_maxrss is in KiB
}

int RunChild(const std::string& work, const fs::path& path) {
  if (work == "load") Load(path);
  if (work == "read") Read(path);
  // "none": the program's own footprint
  std::ofstream(path.string() + ".vmpeak") << AddressSpacePeak();
  return 0;
}

}  // namespace
}  // namespace zirvelon::bench

int main(int argc, char** argv) {
  using namespace zirvelon::bench;
  if (argc == 4 && std::string(argv[1]) == "--child") return RunChild(argv[2], argv[3]);

  const bool smoke = TakeFlag(argc, argv, "--smoke");
  const std::uintmax_t size = smoke ? 200'000 : 200'000'000;
  const TempFolder folder;
  const fs::path lines = folder.path / "lines" / "shifr.dat";
  const fs::path separatorsFirst = folder.path / "separators-first" / "shifr.dat";
  const fs::path oneLine = folder.path / "one-line" / "shifr.dat";
  const fs::path utf8Lines = folder.path / "utf8-lines" / "shifr.dat";
  const fs::path utf16Lines = folder.path / "utf16-lines" / "shifr.dat";
  for (const fs::path& path : {lines, separatorsFirst, oneLine, utf8Lines, utf16Lines}) {
    fs::create_directories(path.parent_path());
  }
  WriteLinesFile(lines, size);
  WriteSeparatorsFirstFile(separatorsFirst, size);
  WriteOneLineFile(oneLine, size);
  WriteLinesFile(utf8Lines, size, Encoding::kUtf8);
  WriteLinesFile(utf16Lines, size, Encoding::kUtf16);

  // Peak memory first: the children start as copies of this process, whose
  // own peak must still be small then.
  struct Peak {
    const char* name;
    double file;
    ChildPeaks load, read;
  };
  const ChildPeaks alone = PeaksOfChild(argv[0], "none", lines);
  std::vector<Peak> peaks;
  for (const auto& [name, path] :
       {std::pair{"lines", lines}, std::pair{"separators 1st", separatorsFirst}, std::pair{"one line", oneLine},
        std::pair{"UTF-8 lines", utf8Lines}, std::pair{"UTF-16 lines", utf16Lines}}) {
    peaks.push_back({name, static_cast<double>(fs::file_size(path)), PeaksOfChild(argv[0], "load", path),
                     PeaksOfChild(argv[0], "read", path)});
  }

  const auto add = [smoke](const char* name, const fs::path& path, void (*work)(const fs::path&)) {
    auto* b = benchmark::RegisterBenchmark(name, [path, work](benchmark::State& state) {
      for (auto _ : state) work(path);
      state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (smoke) b->Iterations(1);
  };
  add("LoadLines", lines, Load);
  add("ReadLines", lines, Read);
  add("LoadSeparatorsFirst", separatorsFirst, Load);
  add("ReadSeparatorsFirst", separatorsFirst, Read);
  add("LoadOneLine", oneLine, Load);
  add("ReadOneLine", oneLine, Read);
  add("LoadUtf8Lines", utf8Lines, Load);
  add("ReadUtf8Lines", utf8Lines, Read);
  add("LoadUtf16Lines", utf16Lines, Load);
  add("ReadUtf16Lines", utf16Lines, Read);
  const auto throughputs = RunBenchmarks(argc, argv, smoke);
  if (!throughputs) return 2;
  PrintComparisons(*throughputs,
                   {{"LoadLines", "ReadLines", 0.5},
                    {"LoadSeparatorsFirst", "ReadSeparatorsFirst", 0.5},
                    {"LoadOneLine", "ReadOneLine", 0.5},
                    // Each character is decoded once more, in a pass of its own.
                    {"LoadUtf8Lines", "ReadUtf8Lines", 0.2},
                    {"LoadUtf16Lines", "ReadUtf16Lines", 0.2}},
                   smoke);

  std::printf("\n%-16s %11s %11s %11s %11s %s\n", "peak resident", "file", "loading", "reading", "alone",
              "loading / file (goal <= 1.20)");
  for (const Peak& peak : peaks) {
    const double ratio = peak.load.resident / peak.file;
    std::printf("%-16s %8.1f MB %8.1f MB %8.1f MB %8.1f MB %.2f %s\n", peak.name, peak.file / 1e6,
                peak.load.resident / 1e6, peak.read.resident / 1e6, alone.resident / 1e6, ratio,
                Verdict(smoke, ratio <= 1.2).c_str());
  }
  // The address space beyond the program's own: what loading needs under a
  // limit of the address space.
  std::printf("\n%-16s %11s %11s %11s %11s %s\n", "peak addr. space", "file", "loading", "reading", "alone",
              "(loading - alone) / file (goal <= 2.00)");
  for (const Peak& peak : peaks) {
    const double ratio = (peak.load.addressSpace - alone.addressSpace) / peak.file;
    std::printf("%-16s %8.1f MB %8.1f MB %8.1f MB %8.1f MB %.2f %s\n", peak.name, peak.file / 1e6,
                peak.load.addressSpace / 1e6, peak.read.addressSpace / 1e6, alone.addressSpace / 1e6, ratio,
                Verdict(smoke, ratio <= 2.0).c_str());
  }
  return 0;
}
