/*
 * Sizes a tooltip-like label to its text, places it under its control and hides it on request or
 * when a single-shot timer runs out.
 */
#include "ui/Balloon.h"

#include <algorithm>

namespace zirvelon::ui {
namespace {

constexpr int kMaxWidth = 360;

}  // namespace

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
  // On one line up to kMaxWidth pixels, wrapped beyond.
  const int frame = 2 * (margin() + frameWidth());
  // With a frame one pixel wide, a text of 100 pixels gives 100 + 8 + 1 = 109, while one of 400 is
  // held to 360 and wraps.
  const int width = std::min(kMaxWidth, fontMetrics().horizontalAdvance(text) + frame + 1);
  resize(width, heightForWidth(width));
  move(control_->mapToGlobal(QPoint(0, control_->height())));
  show();
  if (timeoutMs > 0) {
    timer_.start(timeoutMs);
  } else {
    // A timer still running from an earlier timed text would otherwise hide this one.
    timer_.stop();
  }
}

void Balloon::Hide() {
  timer_.stop();
  hide();
}

}  // namespace zirvelon::ui
