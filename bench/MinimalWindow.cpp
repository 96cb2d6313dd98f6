// The floor of the start-up benchmark: the least Qt Widgets program that
// shows a window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(561, 397);  // the main window: its client area and the menu bar
  window.show();
  return application.exec();
}
