#include "ui/Balloon.h"

namespace zirvelon::ui {

Balloon::Balloon(QWidget* control) : QLabel(control, Qt::ToolTip | Qt::FramelessWindowHint), control_(control) {
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  setWordWrap(true);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &Balloon::Hide);
}

void Balloon::ShowText(const QString& text, int timeoutMs) {
  setText(text);
  setAccessibleDescription(text);
  setMaximumWidth(320);
  adjustSize();
  move(control_->mapToGlobal(QPoint(0, control_->height())));
  show();
  if (timeoutMs > 0) {
    timer_.start(timeoutMs);
  } else {
    timer_.stop();
  }
}

void Balloon::Hide() {
  timer_.stop();
  hide();
}

}  // namespace zirvelon::ui
