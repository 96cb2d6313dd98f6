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
//
// On Windows "MS Sans Serif" is a bitmap font, and Qt takes its sizes one
// strike too large (asked for 10 pixels it draws the 10-point strike, whose
// "Отчество" is 57 pixels wide instead of 47). Its TrueType edition,
// "Microsoft Sans Serif", has the same design and widths and comes with
// every Windows, so it stands in there at the very heights.
inline QFont WindowFont(int characterHeight, bool bold = false) {
#ifdef _WIN32
  static const QString original = QStringLiteral("Microsoft Sans Serif");
#else
  static const QString original = QStringLiteral("MS Sans Serif");
#endif
  static const bool present = !QFontDatabase::styles(original).isEmpty();
  QFont font(present ? original : QStringLiteral("Liberation Sans"));
  font.setPixelSize(present ? characterHeight : characterHeight + 1);
  font.setBold(bold);
  return font;
}

}  // namespace zirvelon::ui
