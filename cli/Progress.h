// "Readings: 12000" on standard error while a long list is read, where
// standard error is a terminal that the readings themselves do not go to.
#pragma once

#include <cstddef>

namespace zirvelon::cli {

class Progress {
 public:
  // printing: whether the readings go to standard output.
  explicit Progress(bool printing);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // After each reading.
  void Step();
  // Ends the progress line, for a message to follow.
  void Interrupt();

 private:
  static constexpr std::size_t kEvery = 1000;
  std::size_t done_ = 0;
  bool shown_;
  bool onLine_ = false;
};

}  // namespace zirvelon::cli
