// The floor of the start-up benchmark: the least Qt Widgets program that
// shows a window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(WIDTH, HEIGHT);
  window.show();
  return application.exec();
}
