// Qt's own texts (the standard buttons of message boxes, the file dialog,
// the context menus of text fields, the command-line help) in a language of
// the program's choosing.
#pragma once

#include <QLocale>

namespace zirvelon::qt {

// Installs Qt's translation for locale, qtbase_<language>.qm, from Qt's own
// translations folder or, where an installation ships it beside the program
// (as on Windows), from the folder "translations" there. False when neither
// has it: Qt's texts then stay English.
bool InstallQtTranslation(const QLocale& locale);

}  // namespace zirvelon::qt
