/*
 * Converts between Qt strings and Windows-1251 bytes, with UTF-8 as the step between.
 */
#include "qt/Win1251.h"

#include "engine/Cp1251.h"

namespace zirvelon::qt {

std::string ToCp1251(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

QString FromCp1251(std::string_view bytes) { return QString::fromStdString(Cp1251ToUtf8(bytes)); }

// For example, "Ω1" comes back as "?1".
QString AsCp1251(const QString& text) { return FromCp1251(ToCp1251(text)); }

}  // namespace zirvelon::qt
