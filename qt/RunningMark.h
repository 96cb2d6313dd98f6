// The mark by which the installer and the uninstaller know that Zirvelon
// runs: they must not replace or remove the files of a running program,
// which Windows keeps in use. On Windows the mark is a named mutex, open
// while the mark lives (its name comes from cmake/WindowsPackaging.cmake,
// which gives the installer's script the same name); elsewhere there is
// none. This is the one place where the program itself is Windows-specific
// for its installation.
#pragma once

namespace zirvelon::qt {

class RunningMark {
 public:
  RunningMark();
  ~RunningMark();
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  void* handle_ = nullptr;
};

}  // namespace zirvelon::qt
