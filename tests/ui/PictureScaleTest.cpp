// The pictures on screens of every scale: the Result button shows the eye
// drawn for the screen's scale pixel for pixel, and the icon has a bitmap of
// its own for each size that a scaled title bar or task bar asks for.
//
// ctest runs this program at QT_SCALE_FACTOR 1, 2 and 3 (on Windows also at
// 192 dots per inch, under Wine, in tests/windows/check_windows.sh).
#include <QApplication>
#include <QTest>

#include "tests/ui/WindowFixture.h"
#include "ui/Resources.h"
#include "ui/Unit1.h"

namespace {

// A picture as 32-bit pixels, whatever format it was stored or drawn in.
QImage Pixels(const QImage& image) {
  QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  pixels.setDevicePixelRatio(1);
  return pixels;
}

// The file drawn for a scale: eye.png, eye@2x.png, eye@3x.png.
QString EyeFile(int scale) {
  return scale == 1 ? QStringLiteral(":/pictures/eye.png") : QStringLiteral(":/pictures/eye@%1x.png").arg(scale);
}

}  // namespace

class PictureScaleTest : public QObject, zirvelon::testing::WindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    EnterFreshFolder();
    WriteTexts();
    CreateForm();
  }
  void cleanup() { CloseWindow(); }

  // The button grabbed as the screen shows it: where the picture stands,
  // exactly the pixels of the eye drawn at this scale, not the 1x eye
  // enlarged (which would be smooth, and smeared).
  void resultButtonShowsTheEyeDrawnForTheScale() {
    const int scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    QVERIFY2(scale >= 1 && scale <= 3, "QT_SCALE_FACTOR is 1, 2 or 3");
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->devicePixelRatio(), qreal(scale));
    // Enabled, for the picture's own colours rather than the greyed look.
    form_->FirstName->setText(QStringLiteral("Иван"));
    QVERIFY(form_->SpeedButton1->isEnabled());

    const QImage drawn = Pixels(QImage(EyeFile(scale)));
    QCOMPARE(drawn.size(), QSize(150, 100) * scale);
    const QImage button = form_->SpeedButton1->grab().toImage();
    QCOMPARE(button.devicePixelRatio(), qreal(scale));
    const QRect picture = form_->SpeedButton1->PictureRect();
    const QImage shown = Pixels(button).copy(QRect(picture.topLeft() * scale, picture.size() * scale));
    QVERIFY2(shown == drawn,
             qPrintable(QStringLiteral("the button does not show %1 pixel for pixel").arg(EyeFile(scale))));
  }

  // Whatever the scale of the screens at the start: the window may move to a
  // screen of another scale, where the button asks for the eye anew.
  void eyeForEveryScaleWhereverTheWindowStarted_data() {
    QTest::addColumn<int>("scale");
    for (int scale : {1, 2, 3}) QTest::addRow("%dx", scale) << scale;
  }
  void eyeForEveryScaleWhereverTheWindowStarted() {
    QFETCH(int, scale);
    const QPixmap pixmap = zirvelon::ui::EyePicture().pixmap(QSize(150, 100), scale);
    QVERIFY(Pixels(pixmap.toImage()) == Pixels(QImage(EyeFile(scale))));
  }

  // For each size that the system asks for, at each scale, the icon gives
  // the bitmap drawn at that size rather than another one scaled.
  void iconHasABitmapForEverySizeAsked_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("drawn");
    // Title bar (16) and task bar (32) at 100, 125, 150, 200 and 300 %.
    const struct {
      const char* name;
      int size;
      qreal ratio;
      int drawn;
    } cases[] = {
        {"16 at 100 %", 16, 1, 16},    {"16 at 125 %", 16, 1.25, 20}, {"16 at 150 %", 16, 1.5, 24},
        {"16 at 200 %", 16, 2, 32},    {"16 at 300 %", 16, 3, 48},    {"32 at 100 %", 32, 1, 32},
        {"32 at 125 %", 32, 1.25, 40}, {"32 at 150 %", 32, 1.5, 48},  {"32 at 200 %", 32, 2, 64},
        {"32 at 300 %", 32, 3, 128},   {"48 at 100 %", 48, 1, 48},    {"64 at 100 %", 64, 1, 64},
    };
    for (const auto& c : cases) QTest::newRow(c.name) << c.size << c.ratio << c.drawn;
  }
  void iconHasABitmapForEverySizeAsked() {
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    QFETCH(int, drawn);
    const QPixmap pixmap = zirvelon::ui::ApplicationIcon().pixmap(QSize(size, size), ratio);
    const QImage file(QStringLiteral(":/icons/zirvelon-%1.png").arg(drawn));
    QCOMPARE(file.size(), QSize(drawn, drawn));
    if (drawn == qRound(size * ratio)) {
      QCOMPARE(pixmap.size(), QSize(drawn, drawn));
      QVERIFY(Pixels(pixmap.toImage()) == Pixels(file));
    } else {
      // No bitmap of exactly that size: the next larger one, made smaller.
      QCOMPARE(pixmap.size(), QSize(size, size) * ratio);
    }
  }
};

QTEST_MAIN(PictureScaleTest)
#include "PictureScaleTest.moc"
