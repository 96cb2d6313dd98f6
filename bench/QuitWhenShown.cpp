// Linked into a Qt program for the start-up benchmark: ends the program as
// soon as its first window has been painted, so that timing the whole process
// times its start up to the window shown. The program's own code stays as it
// is; this hooks in when the application object is created.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class QuitWhenShown : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr && widget->isWindow() && !quitting_) {
      quitting_ = true;
      // After this paint has reached the screen.
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
  }

 private:
  bool quitting_ = false;
};

void InstallQuitWhenShown() { qApp->installEventFilter(new QuitWhenShown(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitWhenShown)
