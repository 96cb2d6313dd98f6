// Helpers for tests: Russian texts are written in UTF-8 and compared as the
// Windows-1251 bytes that the program uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Cp1251.h"

namespace zirvelon::testing {

inline std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

inline std::vector<std::string> W(std::initializer_list<std::string_view> lines) {
  std::vector<std::string> out;
  for (std::string_view line : lines) out.push_back(W(line));
  return out;
}

}  // namespace zirvelon::testing
