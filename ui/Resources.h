// The pictures built into the program (resources/zirvelon.qrc).
#pragma once

#include <QIcon>

namespace zirvelon::ui {

// Makes the built-in pictures available under ":/"; any number of calls.
void InitResources();

// The application icon in all its sizes: a grey key cap with a black Latin A
// at top left and a red Cyrillic Ф at bottom right.
QIcon ApplicationIcon();

}  // namespace zirvelon::ui
