// Shared by the benchmark programs: each figure is measured beside its floor,
// the cheapest way to do the same work on this machine, in the same run, and
// printed as a ratio to it, so that the figures hold on a noisy machine.
#pragma once

#include <string>
#include <vector>

namespace zirvelon::bench {

// A figure beside its floor: subject's throughput divided by floor's.
struct Comparison {
  std::string subject;  // benchmark names, as registered
  std::string floor;
  double goal = 0;      // the least ratio wanted; 0 when there is none
};

// Removes a flag of our own (such as "--smoke") from the arguments; true when
// it was there.
bool TakeFlag(int& argc, char** argv, const std::string& flag);

// Runs the registered benchmarks and prints each comparison. A full run takes
// five interleaved repetitions of every benchmark and compares the medians; a
// smoke run (small inputs, one iteration each) only shows that they work.
// Google Benchmark's own flags may follow and override these choices.
int RunAndCompare(int argc, char** argv, bool smoke, const std::vector<Comparison>& comparisons);

// "123.4 MB/s", in decimal units.
std::string FormatRate(double bytesPerSecond);

}  // namespace zirvelon::bench
