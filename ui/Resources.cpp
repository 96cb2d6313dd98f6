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
  InitResources();
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/zirvelon-%1.png").arg(size));
  return icon;
}

}  // namespace zirvelon::ui
