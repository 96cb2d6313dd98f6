// The flat picture button of the main window: the picture above the caption,
// the two centred together as one block with 4 pixels between them.
// (QToolButton's own text-under-icon look puts the picture at the top edge
// and centres the caption in the space left below it.)
#pragma once

#include <QToolButton>

namespace zirvelon::ui {

class SpeedButton : public QToolButton {
  Q_OBJECT

 public:
  using QToolButton::QToolButton;

  static constexpr int kSpacing = 4;  // between picture and caption

  // Where the picture and the caption are drawn.
  QRect PictureRect() const;
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zirvelon::ui
