#include "bench/BenchFigures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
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
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const auto rate = run.counters.find("bytes_per_second");
      if ((median || single) && !run.error_occurred && rate != run.counters.end()) {
        throughput[run.run_name.function_name] = rate->second.value;
      }
    }
  }

  std::map<std::string, double> throughput;
};

}  // namespace

bool TakeFlag(int& argc, char** argv, const std::string& flag) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (flag == argv[i]) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return found;
}

std::string FormatRate(double bytesPerSecond) {
  char text[64];
  if (bytesPerSecond >= 1e9) {
    std::snprintf(text, sizeof text, "%.2f GB/s", bytesPerSecond / 1e9);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / 1e6);
  }
  return text;
}

int RunAndCompare(int argc, char** argv, bool smoke, const std::vector<Comparison>& comparisons) {
  std::vector<std::string> defaults;
  if (!smoke) {
    defaults = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                "--benchmark_report_aggregates_only=true"};
  }
  std::vector<char*> args = {argv[0]};
  for (std::string& flag : defaults) args.push_back(flag.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  ThroughputReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-34s %14s %-22s %14s %7s %s\n", "figure", "throughput", "floor", "floor's", "ratio", "goal");
  for (const Comparison& c : comparisons) {
    const auto subject = reporter.throughput.find(c.subject);
    const auto floor = reporter.throughput.find(c.floor);
    if (subject == reporter.throughput.end() || floor == reporter.throughput.end()) continue;
    const double ratio = subject->second / floor->second;
    std::string goal;
    if (c.goal > 0 && !smoke) {
      char text[64];
      std::snprintf(text, sizeof text, ">= %.2f: %s", c.goal, ratio >= c.goal ? "met" : "missed");
      goal = text;
    }
    std::printf("%-34s %14s %-22s %14s %7.2f %s\n", c.subject.c_str(), FormatRate(subject->second).c_str(),
                c.floor.c_str(), FormatRate(floor->second).c_str(), ratio, goal.c_str());
  }
  return 0;
}

}  // namespace zirvelon::bench
