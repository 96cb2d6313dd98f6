// The second floor of the start-up benchmark: the main window's form as its
// Qt Designer file builds it, with its picture, shown as it is, with none of
// the program's own start-up work: no window font, no texts loaded, no
// translation, no date set, no centring.
#include <QApplication>
#include <QMainWindow>

#include "ui/Resources.h"
#include "ui_Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  zirvelon::ui::InitResources();  // the picture of the Result button
  QMainWindow window;
  Ui::TForm1 form;
  form.setupUi(&window);
  window.show();
  return application.exec();
}
