#include "ui/Resources.h"

// The resources live in a static library, so nothing would pull their
// registration into the program unless it is called by name, and the call
// must stand outside any namespace.
static void RegisterResources() { Q_INIT_RESOURCE(zirvelon); }

namespace zirvelon::ui {

void InitResources() {
  static const bool registered = (RegisterResources(), true);
  (void)registered;
}

QIcon EyePicture() {
  InitResources();
  // Each file under the size it holds, so that a device pixel ratio of 2
  // finds the 300 x 200 picture by its size; a ratio between two scales
  // takes the next larger picture, made smaller. (Given eye.png alone, Qt
  // would add only the one @Nx file that suits the screens present at the
  // start.)
  QIcon eye;
  for (const char* file : {":/pictures/eye.png", ":/pictures/eye@2x.png", ":/pictures/eye@3x.png"}) {
    eye.addFile(QString::fromLatin1(file));
  }
  return eye;
}

QIcon ApplicationIcon() {
  // One icon for the whole run, so that its pictures are decoded once. Qt
  // decodes every size it is given, and the window system takes them all for
  // the title bar (16 pixels at 100 %, 20 at 125 %, 24 at 150 %, 32 at 200 %,
  // 48 at 300 %) and the task bar and switcher (32 to 128); the larger sizes
  // serve the desktop's menus from the installed icon theme.
  static const QIcon icon = [] {
    InitResources();
    QIcon sizes;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128}) {
      sizes.addFile(QStringLiteral(":/icons/zirvelon-%1.png").arg(size), QSize(size, size));
    }
    return sizes;
  }();
  return icon;
}

}  // namespace zirvelon::ui
