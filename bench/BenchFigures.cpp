/*
 * Runs the registered benchmarks and sets their throughputs against each other. The caller takes
 * its own flags out with TakeFlag first, since RunBenchmarks gives up on a flag that Google
 * Benchmark doesn't know. While the benchmarks run, the reporter prints the library's table and
 * fills a map from name to bytes per second. RunBenchmarks returns that map, and PrintComparisons
 * looks up both names of each pair in it.
 */
#include "bench/BenchFigures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace zirvelon::bench {
namespace {

// Google Benchmark's table, and the throughput of each benchmark kept for the
// comparisons: the median of the repetitions, or the single run.
class ThroughputReporter : public benchmark::ConsoleReporter {
 public:
  ThroughputReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median arrives as an aggregate run; without them there is only the
      // iteration run. Mean, deviation and single repetitions are passed over.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const auto rate = run.counters.find("bytes_per_second");
      if ((median || single) && !run.error_occurred && rate != run.counters.end()) {
        // function_name lacks suffixes such as "/real_time", so the key equals the registered
        // name.
        throughput[run.run_name.function_name] = rate->second.value;
      }
    }
  }

  Throughputs throughput;
};

}  // namespace

bool TakeFlag(int& argc, char** argv, const std::string& flag) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (flag == argv[i]) {
      found = true;
    } else {
      // Closes the gaps in place, keeping the order: {prog, --smoke, x} becomes {prog, x} with
      // argc 2.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return found;
}

std::string FormatRate(double bytesPerSecond) {
  char text[64];
  // The unit is chosen before rounding: 2.5e9 gives "2.50 GB/s", 999,990,000 gives "1000.0 MB/s".
  if (bytesPerSecond >= 1e9) {
    std::snprintf(text, sizeof text, "%.2f GB/s", bytesPerSecond / 1e9);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / 1e6);
  }
  return text;
}

std::string Verdict(bool smoke, bool met) {
  if (smoke) return "";
  return met ? "met" : "missed";
}

std::optional<Throughputs> RunBenchmarks(int argc, char** argv, bool smoke) {
  std::vector<std::string> defaults;
  if (!smoke) {
    defaults = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                "--benchmark_report_aggregates_only=true"};
  }
  std::vector<char*> args = {argv[0]};
  // The pointers lead into the strings of defaults, which must stay unchanged while args is in
  // use. The user's flags come after them, so that the later value wins.
  for (std::string& flag : defaults) args.push_back(flag.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return std::nullopt;

  ThroughputReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.throughput;
}

void PrintComparisons(const Throughputs& throughputs, const std::vector<Comparison>& comparisons, bool smoke) {
  std::printf("\n%-26s %12s %-22s %12s %6s %s\n", "figure", "throughput", "floor", "floor's", "ratio", "goal");
  for (const Comparison& c : comparisons) {
    const auto subject = throughputs.find(c.subject);
    const auto floor = throughputs.find(c.floor);
    // A benchmark left out by a filter has no throughput, so its row is dropped.
    if (subject == throughputs.end() || floor == throughputs.end()) continue;
    const double ratio = subject->second / floor->second;
    char goal[64] = "";
    if (c.least > 0 && !smoke) {
      std::snprintf(goal, sizeof goal, ">= %.2f: %s", c.least, Verdict(smoke, ratio >= c.least).c_str());
    }
    std::printf("%-26s %12s %-22s %12s %6.2f %s\n", c.subject.c_str(), FormatRate(subject->second).c_str(),
                c.floor.c_str(), FormatRate(floor->second).c_str(), ratio, goal);
  }
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zirvelon-bench-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in pattern.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path = pattern;
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path); }

}  // namespace zirvelon::bench
