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

QIcon ApplicationIcon() {
  // One icon for the whole run, so that its pictures are decoded once. Qt
  // decodes every size it is given, and the window system takes them all for
  // the title bar (16 pixels at 100 %, 20 at 125 %, 24 at 150 %, 32 at 200 %,
  // 48 at 300 %) and the task bar and switcher (32 at 100 % to 64 at 200 %,
  // enough for a thumbnail); the larger sizes serve the desktop's menus from
  // the installed icon theme.
  static const QIcon icon = [] {
    InitResources();
    QIcon sizes;
    for (int size : {16, 20, 24, 32, 40, 48, 64}) {
      sizes.addFile(QStringLiteral(":/icons/zirvelon-%1.png").arg(size), QSize(size, size));
    }
    return sizes;
  }();
  return icon;
}

}  // namespace zirvelon::ui
