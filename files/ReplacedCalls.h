// For tests: a table of system calls (UnixCalls.h, WindowsCalls.h) replaced
// while the object lives, the earlier calls put back when it ends.
#pragma once

namespace zirvelon {

template <typename Table, Table& (*Current)()>
class ReplacedCalls {
 public:
  explicit ReplacedCalls(const Table& calls) : earlier_(Current()) { Current() = calls; }
  ~ReplacedCalls() { Current() = earlier_; }
  ReplacedCalls(const ReplacedCalls&) = delete;
  ReplacedCalls& operator=(const ReplacedCalls&) = delete;

 private:
  Table earlier_;
};

}  // namespace zirvelon
