// Shared by the benchmark programs: each figure is measured beside its floor,
// the cheapest way to do the same work on this machine, in the same run, and
// printed as a ratio to it, so that the figures hold on a noisy machine.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zirvelon::bench {

// A figure beside its floor: subject's throughput divided by floor's.
struct Comparison {
  Comparison(std::string subject, std::string floor, double least = 0)
      : subject(std::move(subject)), floor(std::move(floor)), least(least) {}

  std::string subject;  // benchmark names, as registered
  std::string floor;
  double least = 0;  // the ratio wanted at least; 0 when there is none
};

// Throughput in bytes per second by benchmark name.
using Throughputs = std::map<std::string, double>;

// Removes a flag of our own (such as "--smoke") from the arguments; true when
// it was there.
bool TakeFlag(int& argc, char** argv, const std::string& flag);

// Runs the registered benchmarks and gives their throughputs. A full run
// takes five interleaved repetitions of every benchmark and keeps the
// medians; a smoke run (small inputs, one iteration each) only shows that
// they work. Google Benchmark's own flags may follow and override these
// choices; unknown flags give nothing.
std::optional<Throughputs> RunBenchmarks(int argc, char** argv, bool smoke);

// Prints each comparison as a table row; a smoke run gets no verdicts.
void PrintComparisons(const Throughputs& throughputs, const std::vector<Comparison>& comparisons, bool smoke);

// A goal's verdict for the tables, empty in a smoke run.
std::string Verdict(bool smoke, bool met);

// "123.4 MB/s", in decimal units.
std::string FormatRate(double bytesPerSecond);

// A new folder for generated files, removed with everything in it when done.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace zirvelon::bench
