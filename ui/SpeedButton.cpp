#include "ui/SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace zirvelon::ui {

QRect SpeedButton::PictureRect() const {
  const int blockHeight = iconSize().height() + kSpacing + fontMetrics().height();
  return QRect(QPoint((width() - iconSize().width()) / 2, (height() - blockHeight) / 2), iconSize());
}

QRect SpeedButton::CaptionRect() const {
  return QRect(0, PictureRect().bottom() + 1 + kSpacing, width(), fontMetrics().height());
}

void SpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);

  // The frame as the style draws it for a flat button: none until the mouse
  // is over the button or presses it.
  QStyleOptionToolButton frame = option;
  frame.text.clear();
  frame.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, frame);

  if (option.state & QStyle::State_Sunken) {
    painter.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                      style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  // While disabled, picture and caption take the style's greyed look.
  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  option.icon.paint(&painter, PictureRect(), Qt::AlignCenter, mode);
  style()->drawItemText(&painter, CaptionRect(), Qt::AlignCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace zirvelon::ui
