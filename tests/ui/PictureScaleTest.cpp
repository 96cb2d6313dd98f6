// The pictures on screens of every scale: the Result button shows the eye
// drawn for the screen's scale pixel for pixel (Qt reads eye@2x.png or
// eye@3x.png beside eye.png for the screens' scale), and the icon has a
// bitmap of its own for each size that a scaled title bar or task bar asks
// for.
//
// ctest runs this program as it stands and at QT_SCALE_FACTOR 2 and 3. On
// Windows, tests/windows/check_windows.sh checks the eye at 192 dots per
// inch under Wine, from a screenshot.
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
    const int scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    QVERIFY2(scale >= 1 && scale <= 3, "QT_SCALE_FACTOR is 1, 2 or 3, or not set");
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

  // For each size that the system asks for, at each scale, the icon gives
  // the bitmap drawn at that size rather than another one scaled.
  void iconHasABitmapForEverySizeAsked_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    // The title bar (16) at 100 to 300 %, the task bar (32) at 100 to 200 %.
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) QTest::addRow("16 at %g", ratio) << 16 << ratio;
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0}) QTest::addRow("32 at %g", ratio) << 32 << ratio;
    QTest::addRow("48") << 48 << 1.0;
    QTest::addRow("64") << 64 << 1.0;
  }
  void iconHasABitmapForEverySizeAsked() {
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    const int pixels = qRound(size * ratio);
    const QPixmap pixmap = zirvelon::ui::ApplicationIcon().pixmap(QSize(size, size), ratio);
    QCOMPARE(pixmap.size(), QSize(pixels, pixels));
    const QImage drawn(QStringLiteral(":/icons/zirvelon-%1.png").arg(pixels));
    QVERIFY2(Pixels(pixmap.toImage()) == Pixels(drawn), qPrintable(QStringLiteral("not zirvelon-%1.png").arg(pixels)));
  }
};

QTEST_MAIN(PictureScaleTest)
#include "PictureScaleTest.moc"
