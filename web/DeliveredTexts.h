// The delivered "shifr.dat", built into the page.
#pragma once

#include <string_view>

namespace zirvelon::web {

extern const std::string_view kDeliveredTexts;

}  // namespace zirvelon::web
