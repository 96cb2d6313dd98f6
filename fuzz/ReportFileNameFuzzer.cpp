// Fuzzes the file name rule of Save-as: any path of any bytes. A path keeps
// its extension or gets ".html", never anything else, and the rule gives the
// same answer as reading the path from its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "output/Report.h"

namespace {

// Walks back from the end: the first dot, slash, backslash or colon met
// decides.
bool ExtensionFromTheEnd(std::string_view path) {
  for (std::size_t pos = path.size(); pos > 0; --pos) {
    const char ch = path[pos - 1];
    if (ch == '.') return true;
    if (ch == '/' || ch == '\\' || ch == ':') return false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const bool has = zirvelon::HasExtension(path);
  FUZZ_CHECK(has == ExtensionFromTheEnd(path));
  const std::string named = zirvelon::WithReportExtension(path);
  FUZZ_CHECK(named == (has ? std::string(path) : std::string(path) + ".html"));
  FUZZ_CHECK(zirvelon::HasExtension(named));
  FUZZ_CHECK(zirvelon::WithReportExtension(named) == named);
  return 0;
}
