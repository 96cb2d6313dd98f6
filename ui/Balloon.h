// A note at a control, as Windows' edit controls show one (EM_SHOWBALLOONTIP):
// a small frameless window with the look of a tooltip, just below the
// control, that says why a key or a text was not taken. It is no control
// of the window's layout and never takes the focus.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace zirvelon::ui {

class Balloon : public QLabel {
  Q_OBJECT

 public:
  // Owned by the control it speaks of.
  explicit Balloon(QWidget* control);

  // Shows text below the control until Hide, or for timeoutMs when it is
  // above 0.
  void ShowText(const QString& text, int timeoutMs = 0);
  void Hide();

 private:
  QPointer<QWidget> control_;
  QTimer timer_;
};

}  // namespace zirvelon::ui
