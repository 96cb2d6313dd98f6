// Program start: the application object and its title, the main window, the
// message loop until the main window closes.
#include <QApplication>

#include "resources/Product.h"
#include "ui/Resources.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The title captions every message box. It is the application's name, not
  // its display name: Qt would append a display name to every window title.
  QApplication::setApplicationName(QString::fromUtf8(zirvelon::product::kName));
  QApplication::setApplicationVersion(QString::fromUtf8(zirvelon::product::kVersion));
  QApplication::setWindowIcon(zirvelon::ui::ApplicationIcon());

  zirvelon::ui::TForm1 Form1;
  Form1.show();
  return application.exec();
}
