// The floors of the start-up benchmark: the least Qt Widgets program that
// shows a window of the main window's size, and, built with
// MINIMAL_WINDOW_WITH_TEXT, the same window with one line of text, which
// makes Qt load the system's font database as every window with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(561, 397);  // the main window: its client area and the menu bar
#ifdef MINIMAL_WINDOW_WITH_TEXT
  QLabel text(QStringLiteral("Гадание по имени"), &window);
#endif
  window.show();
  return application.exec();
}
