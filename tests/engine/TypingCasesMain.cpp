// Prints the generated typings of DateTypingCases.h, one JSON object a line:
// {"sequence": ..., "expected": "YYYY-MM-DD" or "none"}, for the page's test,
// which types the same sequences into the page that the window's test types
// into the picker.
//
//   typing_cases PATTERN SEED COUNT YYYY-MM-DD(today)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/engine/DateTypingCases.h"

namespace {

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zirvelon;
  if (argc != 5) {
    std::fprintf(stderr, "usage: typing_cases PATTERN SEED COUNT YYYY-MM-DD\n");
    return 2;
  }
  const std::optional<Date> today = ParseWrittenDate(argv[4], DateOrder::FromPattern("yyyy-MM-dd"));
  if (!today) {
    std::fprintf(stderr, "typing_cases: %s is no date\n", argv[4]);
    return 2;
  }
  testing::TypingGenerator generator(DateOrder::FromPattern(argv[1]), *today,
                                     static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  for (int i = 0, count = std::atoi(argv[3]); i < count; ++i) {
    const testing::TypingCase c = generator.Next();
    std::printf("{\"sequence\": %s, \"expected\": %s}\n", Json(c.sequence).c_str(), Json(c.expected).c_str());
  }
  return 0;
}
