// The windows' fonts, set in pixels because a Qt Designer form holds point
// sizes only.
#pragma once

#include <QFont>
#include <QFontDatabase>

namespace zirvelon::ui {

// The windows are drawn for "MS Sans Serif" with the given character heights.
// Where that Windows font is missing, Liberation Sans stands in one pixel
// taller: at equal height it runs narrower and shorter, and one pixel more
// gives about the same text widths ("Имя (русскими буквами)" takes 124
// pixels against 126).
inline QFont WindowFont(int characterHeight, bool bold = false) {
  static const bool original = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"));
  QFont font(original ? QStringLiteral("MS Sans Serif") : QStringLiteral("Liberation Sans"));
  font.setPixelSize(original ? characterHeight : characterHeight + 1);
  font.setBold(bold);
  return font;
}

}  // namespace zirvelon::ui
