// The second floor of the start-up benchmark: the main window's form as its
// Qt Designer file builds it, with its picture, in the window's fonts and
// with the window's icon, shown as it is, with none of the program's own
// start-up work: no translation, no texts loaded, no date set, no key
// filter, no centring.
// The fonts are set as cheaply as they can be: the window font as the
// application's while the form is built, so that no other font is loaded.
#include <QApplication>
#include <QMainWindow>

#include "ui/Resources.h"
#include "ui/WindowFont.h"
#include "ui_Unit1.h"

int main(int argc, char* argv[]) {
  using zirvelon::ui::WindowFont;
  QApplication application(argc, argv);
  zirvelon::ui::InitResources();  // the picture of the Result button
  QApplication::setFont(WindowFont(10));
  QMainWindow window;
  Ui::TForm1 form;
  form.setupUi(&window);
  window.setWindowIcon(zirvelon::ui::ApplicationIcon());
  form.Memo1->setFont(WindowFont(11));
  form.SpeedButton1->setFont(WindowFont(16, true));
  window.show();
  return application.exec();
}
