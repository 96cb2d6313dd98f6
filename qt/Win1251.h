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
// The text as Windows-1251 holds it: what ToCp1251 makes of it, read back.
QString AsCp1251(const QString& text);

}  // namespace zirvelon::qt
