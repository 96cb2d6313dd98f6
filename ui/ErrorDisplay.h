// How the windows' event handlers meet the application's default error
// display. Every handler runs through RunHandler: an error that escapes it
// ends the handler, is shown by ShowError, and the program goes on.
//
// The catch sits at each handler rather than around the event loop
// (QApplication::notify), because Qt does not let exceptions pass through its
// own signal and event code.
#pragma once

#include <QObject>
#include <QWidget>
#include <exception>
#include <stdexcept>
#include <utility>

#include "qt/Win1251.h"
#include "ui/Dialogs.h"

namespace zirvelon::ui {

// An error whose box adds a line beneath its message (the box's informative
// text): for a file error, which file and what to do.
class ExplainedError : public std::runtime_error {
 public:
  ExplainedError(const std::exception& error, QString details)
      : std::runtime_error(error.what()), details_(std::move(details)) {}
  const QString& Details() const { return details_; }

 private:
  QString details_;
};

// The program's error messages are Windows-1251 text, like all its text.
inline void ShowException(QWidget* window, const std::exception& error) {
  // A window that is not on screen yet (the main window during its creation)
  // cannot carry the box; it then stands on its own.
  const auto* explained = dynamic_cast<const ExplainedError*>(&error);
  ShowError(window && window->isVisible() ? window : nullptr, qt::FromCp1251(error.what()),
            explained ? explained->Details() : QString());
}

template <class Handler>
void RunHandler(QWidget* window, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(window, error);
  }
}

// Connects a signal to a handler of the window, through RunHandler.
template <class Sender, class Signal, class Window>
void ConnectHandler(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
  QObject::connect(sender, signal, window, [window, handler] { RunHandler(window, [&] { (window->*handler)(); }); });
}

}  // namespace zirvelon::ui
