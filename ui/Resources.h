// The pictures built into the program (resources/zirvelon.qrc).
#pragma once

#include <QIcon>

namespace zirvelon::ui {

// Makes the built-in pictures available under ":/"; any number of calls.
void InitResources();

// The eye of the Result button, 150 x 100, drawn at 1x, 2x and 3x: at each
// scale of the screen (the window may move between screens of different
// scales) the button shows the picture drawn for it, pixel for pixel.
QIcon EyePicture();

// The application icon in all its sizes: a grey key cap with a black Latin A
// at top left and a red Cyrillic Ф at bottom right.
QIcon ApplicationIcon();

}  // namespace zirvelon::ui
