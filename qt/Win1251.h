// The boundary between the windows, which hold Unicode text, and the core,
// which works on Windows-1251 bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zirvelon::qt {

// Characters that Windows-1251 cannot hold become "?".
std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);

}  // namespace zirvelon::qt
