// Program start: the answers on the console (--help, --version), which need
// no window; the mark of a running program, the application object and its
// title, Qt's own texts in Russian, the main window, the message loop until
// the main window closes.
#include <QApplication>

#include "app/ConsoleAnswer.h"
#include "qt/QtTranslation.h"
#include "qt/RunningMark.h"
#include "resources/Product.h"
#include "ui/Resources.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> answered = zirvelon::app::AnswerOnConsole(argc, argv)) return *answered;
  // For the whole run, the installer and the uninstaller know that the
  // program runs.
  const zirvelon::qt::RunningMark running;
  QApplication application(argc, argv);
  // The title captions every message box. It is the application's name, not
  // its display name: Qt would append a display name to every window title.
  QApplication::setApplicationName(QString::fromUtf8(zirvelon::product::kName));
  QApplication::setApplicationVersion(QString::fromUtf8(zirvelon::product::kVersion));
  QApplication::setWindowIcon(zirvelon::ui::ApplicationIcon());
  // The window is Russian whatever the system's language, and so are the
  // texts that Qt draws in it: the buttons of a question, the save dialog,
  // the context menus. Without Qt's translation they stay English.
  zirvelon::qt::InstallQtTranslation(QLocale(QLocale::Russian, QLocale::Russia));

  zirvelon::ui::TForm1 Form1;
  Form1.show();
  return application.exec();
}
