// draw_pictures: draws Zirvelon's two pictures.
//
//   * eye.png        - the picture on the Result button: a close-up of a human eye
//     eye@2x.png       with its brow, painted with gradients and many fine strokes;
//     eye@3x.png       the same strokes at 2x and 3x for screens of those scales.
//   * zirvelon-*.png - the application icon: a grey key cap bearing a black "A"
//     zirvelon.svg     and a red Cyrillic "Ф". The icons of 16 to 32 pixels are
//                      pixel art in the 16 classic VGA colours; the larger ones are
//                      drawn smoothly at their own size.
//
// Usage: draw_pictures <output folder>
// The pictures land in <output folder>/pictures and <output folder>/icons.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A fixed seed, so that every run paints exactly the same pictures. Where one
// expression needs several random numbers they are drawn inside braces or in
// separate declarations, whose order C++ fixes (unlike that of function arguments).
constexpr quint32 kSeed = 20240611;
QRandomGenerator rng(kSeed);
double rnd(double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }
double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
QPointF rotated(QPointF v, double angle) {
  return {v.x() * std::cos(angle) - v.y() * std::sin(angle), v.x() * std::sin(angle) + v.y() * std::cos(angle)};
}
QPointF unit(QPointF v) { return v / std::hypot(v.x(), v.y()); }

// A cubic Bézier curve; the eye's lids, the lid crease and the brow are built from these.
struct Curve {
  QPointF p0, p1, p2, p3;

  QPointF at(double t) const {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  }
  QPointF direction(double t) const {
    const double u = 1 - t;
    return unit(3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2));
  }
  // Left-hand normal: for a curve running left to right it points up.
  QPointF normal(double t) const {
    const QPointF d = direction(t);
    return {d.y(), -d.x()};
  }
  // The curve moved sideways by `offset` along its normal, from t0 to t1.
  QPainterPath path(double offset = 0, double t0 = 0, double t1 = 1) const {
    QPainterPath path(at(t0) + normal(t0) * offset);
    for (int i = 1; i <= 48; ++i) {
      const double t = lerp(t0, t1, i / 48.0);
      path.lineTo(at(t) + normal(t) * offset);
    }
    return path;
  }
};

// Three box blurs in a row look like a Gaussian blur; used for soft shadows.
QImage blurred(QImage img, int radius) {
  img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = img.width(), h = img.height(), window = 2 * radius + 1;
  for (int pass = 0; pass < 6; ++pass) {
    const bool horizontal = pass % 2 == 0;
    const int length = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<QRgb> src(length);
    for (int line = 0; line < lines; ++line) {
      auto pixel = [&](int i) -> QRgb & {
        return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(line))[i]
                          : reinterpret_cast<QRgb *>(img.scanLine(i))[line];
      };
      for (int i = 0; i < length; ++i) src[i] = pixel(i);
      auto get = [&](int i) { return src[std::clamp(i, 0, length - 1)]; };
      int sum[4] = {};
      auto add = [&](QRgb c, int sign) {
        sum[0] += sign * qRed(c);
        sum[1] += sign * qGreen(c);
        sum[2] += sign * qBlue(c);
        sum[3] += sign * qAlpha(c);
      };
      for (int i = -radius; i <= radius; ++i) add(get(i), 1);
      for (int i = 0; i < length; ++i) {
        pixel(i) = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
        add(get(i - radius), -1);
        add(get(i + radius + 1), 1);
      }
    }
  }
  return img;
}

// ======================================================================== the eye

// The eye is painted four times larger than the final 150 x 100 picture and then
// shrunk, which smooths the many fine hairs. All coordinates below are given in
// final-picture pixels; the viewer looks at a left eye, its inner corner on the left.
constexpr int kEyeW = 150, kEyeH = 100, kSuper = 4;

const QPointF kInner(33, 64), kOuter(121, 59);
const Curve kUpperLid{kInner, {50, 40}, {96, 35}, kOuter};
const Curve kLowerLid{kOuter, {103, 77}, {55, 80}, kInner};
const Curve kCrease{{37, 57}, {54, 29}, {98, 23}, {127, 53}};
const Curve kBrow{{24, 26}, {48, 13}, {96, 6}, {138, 22}};  // centre line, head to tail
const QPointF kIrisCentre(75, 59);
constexpr double kIrisR = 17.5, kPupilR = 6.0;

// How thick the brow is at u (0 = head, 1 = tail): full near the rounded head,
// tapering to a thin tail.
double browThickness(double u) {
  return (13 - 3 * u - 8 * smoothstep(0.5, 1, u)) * lerp(0.65, 1, smoothstep(0, 0.12, u));
}

QPainterPath eyeOpening() {
  QPainterPath path(kInner);
  path.cubicTo(kUpperLid.p1, kUpperLid.p2, kUpperLid.p3);
  path.cubicTo(kLowerLid.p1, kLowerLid.p2, kLowerLid.p3);
  return path;
}

// A soft elliptical patch of colour that fades out towards its rim.
void softSpot(QPainter &p, QPointF centre, double rx, double ry, QColor colour) {
  QRadialGradient g(0, 0, 1);
  g.setColorAt(0, colour);
  colour.setAlpha(0);
  g.setColorAt(1, colour);
  p.save();
  p.translate(centre);
  p.scale(rx, ry);
  p.fillRect(QRectF(-1, -1, 2, 2), g);
  p.restore();
}

// Paints with `draw` on a separate layer, blurs it and lays it over the picture.
// The layer has the canvas's pixels, whatever the picture's scale; `blurRadius`
// is in pixels of the 1x picture's canvas and grows with the scale.
void paintSoftly(QPainter &p, int blurRadius, const std::function<void(QPainter &)> &draw) {
  const double pixelsPerUnit = p.worldTransform().m11();
  QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter lp(&layer);
  lp.setRenderHint(QPainter::Antialiasing);
  lp.scale(pixelsPerUnit, pixelsPerUnit);
  draw(lp);
  lp.end();
  p.drawImage(QRectF(0, 0, kEyeW, kEyeH), blurred(layer, qRound(blurRadius * pixelsPerUnit / kSuper)));
}

// One hair or lash: a quadratic curve from root to tip that gets thinner towards the tip.
void strand(QPainter &p, QPointF root, QPointF bend, QPointF tip, double width, QColor colour) {
  constexpr int steps = 8;
  QPointF last = root;
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const QPointF next = u * u * root + 2 * u * t * bend + t * t * tip;
    p.setPen(QPen(colour, width * (1 - 0.75 * t), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(last, next);
    last = next;
  }
}

void paintSkin(QPainter &p) {
  QLinearGradient base(0, 0, 0, kEyeH);
  base.setColorAt(0, QColor(222, 172, 140));
  base.setColorAt(1, QColor(228, 180, 148));
  p.fillRect(QRectF(0, 0, kEyeW, kEyeH), base);

  // Light falls on the brow bone, the lid and the cheek; the socket, the side of
  // the nose (left) and the temple (right) lie in shadow.
  softSpot(p, {82, 27}, 62, 11, QColor(252, 216, 190, 140));
  softSpot(p, {85, 102}, 75, 20, QColor(248, 208, 180, 120));
  softSpot(p, {78, 45}, 42, 9, QColor(246, 204, 182, 90));
  softSpot(p, {-4, 58}, 24, 62, QColor(150, 92, 72, 130));
  softSpot(p, {154, 48}, 22, 60, QColor(168, 108, 84, 80));
  softSpot(p, {30, 47}, 20, 13, QColor(150, 92, 72, 120));
  softSpot(p, {125, 55}, 14, 12, QColor(150, 92, 72, 80));
  softSpot(p, {38, 72}, 16, 9, QColor(196, 118, 100, 60));
  softSpot(p, {0, 0}, 40, 30, QColor(170, 110, 86, 90));
  softSpot(p, {0, 100}, 40, 30, QColor(170, 110, 86, 70));

  // Blotchy variation and pores make the skin look real rather than plastic.
  for (int i = 0; i < 40; ++i) {
    const QColor c = rng.bounded(2) ? QColor(205, 120, 100, 14) : QColor(255, 225, 200, 14);
    const QPointF at{rnd(0, kEyeW), rnd(0, kEyeH)};
    const double rx = rnd(4, 14), ry = rnd(4, 14);
    softSpot(p, at, rx, ry, c);
  }
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 2500; ++i) {
    const bool dark = rng.bounded(3) != 0;
    p.setBrush(dark ? QColor(140, 80, 60, int(rnd(12, 35))) : QColor(255, 232, 214, int(rnd(12, 30))));
    const double r = rnd(0.12, 0.35);
    p.drawEllipse(QPointF{rnd(0, kEyeW), rnd(0, kEyeH)}, r, r);
  }

  // Soft shading: the lid crease, the fold of the lower lid and a faint tint under the brow.
  paintSoftly(p, 7, [](QPainter &lp) {
    lp.setPen(QPen(QColor(150, 92, 72, 90), 7, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kCrease.path(4));
    lp.setPen(QPen(QColor(250, 214, 192, 80), 3, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kUpperLid.path(6.5, 0.2, 0.8));
    lp.setPen(QPen(QColor(246, 206, 182, 90), 2, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kLowerLid.path(2.6, 0.05, 0.9));
    lp.setPen(QPen(QColor(150, 90, 72, 100), 2.5, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kLowerLid.path(5, 0.05, 0.9));
    lp.setPen(QPen(QColor(160, 100, 80, 45), 1.2, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kLowerLid.path(9, 0.2, 0.85));
    lp.setPen(Qt::NoPen);
    for (double u = 0.03; u < 1; u += 0.02) {
      lp.setBrush(QColor(120, 74, 54, 40));
      const double r = browThickness(u) * 0.45;
      lp.drawEllipse(kBrow.at(u), r, r);
    }
  });
  paintSoftly(p, 3, [](QPainter &lp) {  // the fold of the upper lid
    lp.setPen(QPen(QColor(120, 66, 50, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kCrease.path(0, 0.1, 0.93));
  });
}

void paintIris(QPainter &p) {
  // Base colour: a warm amber ring round the pupil melting into blue-green.
  QRadialGradient g(kIrisCentre, kIrisR);
  g.setColorAt(0.00, QColor(120, 78, 30));
  g.setColorAt(0.38, QColor(160, 106, 44));
  g.setColorAt(0.56, QColor(112, 118, 78));
  g.setColorAt(0.76, QColor(78, 116, 124));
  g.setColorAt(0.94, QColor(56, 88, 102));
  g.setColorAt(1.00, QColor(34, 50, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(kIrisCentre, kIrisR, kIrisR);

  // Radial fibres, some light, some dark, each slightly wavy.
  for (int i = 0; i < 900; ++i) {
    const double a = rnd(0, 2 * M_PI);
    const double r0 = rnd(kPupilR * 0.95, kIrisR * 0.65), r1 = rnd(r0 + 3, kIrisR * 0.98);
    const QPointF dir(std::cos(a), std::sin(a)), side(-dir.y(), dir.x());
    const int kind = rng.bounded(4);
    QColor c = kind == 0                        ? QColor(20, 34, 40, int(rnd(50, 100)))
               : r0 < 0.5 * kIrisR && kind == 1 ? QColor(235, 170, 80, int(rnd(60, 120)))
                                                : QColor(190, 214, 206, int(rnd(25, 70)));
    p.setPen(QPen(c, rnd(0.18, 0.4)));
    QPainterPath fibre(kIrisCentre + dir * r0);
    fibre.quadTo(kIrisCentre + dir * ((r0 + r1) / 2) + side * rnd(-0.5, 0.5), kIrisCentre + dir * r1);
    p.drawPath(fibre);
  }

  // The collarette: a wavy, lighter ring about half-way out.
  QPainterPath ring;
  for (int i = 0; i <= 180; ++i) {
    const double a = i * 2 * M_PI / 180;
    const double r = kIrisR * (0.5 + 0.035 * std::sin(a * 11) + 0.02 * std::sin(a * 23 + 1));
    const QPointF pt = kIrisCentre + QPointF(std::cos(a), std::sin(a)) * r;
    i == 0 ? ring.moveTo(pt) : ring.lineTo(pt);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(222, 176, 100, 110), 0.7));
  p.drawPath(ring);

  // A few small dark crypts in the outer part.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 18; ++i) {
    const double a = rnd(0, 2 * M_PI), r = rnd(0.55, 0.85) * kIrisR;
    p.setBrush(QColor(20, 36, 42, int(rnd(40, 90))));
    p.save();
    p.translate(kIrisCentre + QPointF(std::cos(a), std::sin(a)) * r);
    p.rotate(qRadiansToDegrees(a));
    const double length = rnd(0.8, 1.6), width = rnd(0.3, 0.6);
    p.drawEllipse(QPointF(), length, width);
    p.restore();
  }

  // The dark limbal ring at the rim, blending softly into the white.
  QRadialGradient limbus(kIrisCentre, kIrisR * 1.06);
  limbus.setColorAt(0.72, QColor(16, 26, 32, 0));
  limbus.setColorAt(0.90, QColor(16, 26, 32, 200));
  limbus.setColorAt(0.95, QColor(16, 26, 32, 150));
  limbus.setColorAt(1.00, QColor(16, 26, 32, 0));
  p.setBrush(limbus);
  p.drawEllipse(kIrisCentre, kIrisR * 1.06, kIrisR * 1.06);

  // The pupil, with a slightly soft edge.
  QRadialGradient pupil(kIrisCentre, kPupilR * 1.15);
  pupil.setColorAt(0.0, QColor(4, 4, 6));
  pupil.setColorAt(0.84, QColor(8, 8, 10));
  pupil.setColorAt(1.0, QColor(8, 8, 10, 0));
  p.setBrush(pupil);
  p.drawEllipse(kIrisCentre, kPupilR * 1.15, kPupilR * 1.15);
}

void paintEyeball(QPainter &p) {
  p.save();
  p.setClipPath(eyeOpening());

  // The white of the eye: bright round the iris, pinkish-grey towards the corners.
  QRadialGradient white(kIrisCentre, 50);
  white.setColorAt(0.0, QColor(246, 241, 236));
  white.setColorAt(0.45, QColor(234, 224, 218));
  white.setColorAt(1.0, QColor(184, 158, 150));
  p.fillRect(QRectF(0, 0, kEyeW, kEyeH), white);
  // The eyeball is round, so it darkens towards the corners.
  softSpot(p, kInner + QPointF(4, 0), 24, 16, QColor(168, 136, 126, 120));
  softSpot(p, kOuter + QPointF(-2, 0), 22, 16, QColor(160, 132, 124, 120));
  softSpot(p, kInner + QPointF(5, -1), 14, 10, QColor(214, 140, 128, 150));
  softSpot(p, kOuter + QPointF(-3, 0), 10, 8, QColor(196, 136, 124, 120));

  // A few faint blood vessels creeping in from the corners.
  for (int i = 0; i < 12; ++i) {
    const bool inner = i % 2 == 0;
    QPointF pt = inner ? kInner + QPointF{rnd(4, 10), rnd(-5, 5)} : kOuter + QPointF{-rnd(3, 8), rnd(-5, 5)};
    QPointF dir = unit(kIrisCentre - pt);
    QPainterPath vessel(pt);
    for (int s = 0; s < 6; ++s) {
      dir = rotated(dir, rnd(-0.6, 0.6));
      pt += dir * rnd(1.5, 3);
      vessel.lineTo(pt);
    }
    const int alpha = int(rnd(40, 80));
    p.setPen(QPen(QColor(196, 70, 66, alpha), rnd(0.15, 0.3)));
    p.drawPath(vessel);
  }

  paintIris(p);

  // The upper lid and its lashes cast a soft shadow over the top of the eyeball.
  paintSoftly(p, 10, [](QPainter &lp) {
    lp.setPen(QPen(QColor(70, 36, 26, 215), 7));
    lp.drawPath(kUpperLid.path(0.5));
    lp.setPen(QPen(QColor(90, 50, 40, 90), 3));
    lp.drawPath(kLowerLid.path(0.5));
  });

  // The pink caruncle in the inner corner, with a wet glint.
  softSpot(p, kInner + QPointF(3.8, -0.4), 5, 3.6, QColor(200, 104, 100, 230));
  softSpot(p, kInner + QPointF(3.2, -1.2), 1.2, 0.8, QColor(255, 240, 235, 170));

  // Reflections of a window: a big bright one and a faint small one.
  softSpot(p, {68.5, 51}, 3.6, 3.0, QColor(255, 255, 255, 255));
  softSpot(p, {68.5, 51}, 5.2, 4.4, QColor(255, 255, 255, 140));
  softSpot(p, {83, 65}, 1.3, 1.0, QColor(255, 255, 255, 150));

  // The moist rim of the lower lid catches a thin line of light.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(214, 150, 138, 190), 1.8));
  p.drawPath(kLowerLid.path(0, 0.02, 0.95));
  p.setPen(QPen(QColor(255, 246, 240, 120), 0.35));
  p.drawPath(kLowerLid.path(-1.3, 0.1, 0.85));
  p.restore();
}

void paintLids(QPainter &p) {
  p.setBrush(Qt::NoBrush);
  // The lower lid margin: a thin, slightly darker edge just outside the waterline.
  p.setPen(QPen(QColor(150, 92, 76, 150), 0.6));
  p.drawPath(kLowerLid.path(1.0, 0.03, 0.95));

  // The roots of the lashes crowd together into a soft dark band.
  paintSoftly(p, 3, [](QPainter &lp) {
    lp.setPen(QPen(QColor(40, 22, 16, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    lp.drawPath(kUpperLid.path(1.2, 0.12, 0.98));
  });
  // The dark upper lash line, thinner towards the inner corner.
  for (int i = 0; i < 60; ++i) {
    const double t0 = i / 60.0, t1 = (i + 1) / 60.0;
    const double w = lerp(0.5, 1.9, smoothstep(0.0, 0.35, t0)) * lerp(1.0, 0.7, smoothstep(0.8, 1.0, t0));
    p.setPen(QPen(QColor(36, 20, 16, 240), w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(kUpperLid.at(t0) + kUpperLid.normal(t0) * 0.3, kUpperLid.at(t1) + kUpperLid.normal(t1) * 0.3);
  }
}

void paintLashes(QPainter &p) {
  // Upper lashes sweep up and out towards the outer corner and curl at the tips;
  // they are short at the inner corner and longest a little past the middle.
  // Neighbouring lashes cling together in small clumps, as real lashes do.
  auto upperLash = [](double t, double &length, QPointF &dir) {
    length = 2.5 + 4.5 * smoothstep(0.0, 0.5, t) + 3.5 * smoothstep(0.55, 0.9, t) - 1.5 * smoothstep(0.93, 1.0, t);
    dir = rotated(kUpperLid.normal(t), lerp(-0.3, 0.75, t));
  };
  constexpr int clumps = 26;
  for (int i = 0; i < 150; ++i) {
    const double t = rnd(0.05, 0.99);
    const QPointF root = kUpperLid.at(t) + kUpperLid.normal(t) * rnd(0.1, 0.9);
    double length, clumpLength;
    QPointF dir, clumpDir;
    upperLash(t, length, dir);
    const double tc = (std::floor(t * clumps) + 0.5) / clumps;
    upperLash(tc, clumpLength, clumpDir);
    length *= rnd(0.55, 1.15);
    dir = rotated(dir, rnd(-0.25, 0.25));
    const QPointF ownTip = root + rotated(dir, -0.2) * length;
    const QPointF clumpTip = kUpperLid.at(tc) + rotated(clumpDir, -0.2) * clumpLength;
    const QPointF tip = ownTip + (clumpTip - ownTip) * rnd(0.3, 0.65);
    const QPointF bend = root + rotated(dir, 0.45) * length * 0.55;
    const double width = rnd(0.4, 0.7);
    strand(p, root, bend, tip, width, QColor(20, 13, 11, int(rnd(200, 250))));
  }
  // Lower lashes: fewer, finer and shorter, pointing down and outwards.
  for (int i = 0; i < 34; ++i) {
    const double t = rnd(0.03, 0.8);
    const QPointF root = kLowerLid.at(t) + kLowerLid.normal(t) * rnd(0.9, 1.4);
    const double length = lerp(5.5, 2, t) * rnd(0.6, 1.1);
    const QPointF dir = rotated(kLowerLid.normal(t), -lerp(0.7, 0.15, t) + rnd(-0.2, 0.2));
    const QPointF bend = root + rotated(dir, -0.2) * length * 0.5;
    const double width = rnd(0.25, 0.4);
    strand(p, root, bend, root + dir * length, width, QColor(40, 27, 22, int(rnd(110, 180))));
  }
}

void paintBrow(QPainter &p) {
  // Many fine hairs rooted across the brow. At the head (left) they grow
  // upwards; along the body they follow the arch, those below the centre line
  // tilting up and those above tilting down, so that they meet along the ridge.
  int drawn = 0;
  while (drawn < 1900) {
    const double u = rnd(0, 1);
    const double thickness = browThickness(u);
    const double v = rnd(-1, 1);  // -1 top edge ... +1 bottom edge
    // Sparse at the thin tail, the soft head and along the ragged edges.
    if (rnd(0, 13) > thickness * smoothstep(0.0, 0.08, u) * (1 - std::pow(std::abs(v), 4))) continue;
    ++drawn;
    const QPointF root = kBrow.at(u) - kBrow.normal(u) * (v * thickness / 2);

    const QPointF along = kBrow.direction(u);
    double angle = std::atan2(along.y(), along.x()) - 0.55 * v + rnd(-0.22, 0.22);
    const double head = 1 - smoothstep(0.04, 0.25, u);
    angle = lerp(angle, -M_PI / 2 + 0.35 + rnd(-0.3, 0.3), head);
    const QPointF dir(std::cos(angle), std::sin(angle));

    const double length = lerp(3.2, 5.8, smoothstep(0.0, 0.4, u)) * rnd(0.7, 1.2);
    const QPointF bend = root + dir * length * 0.5 + QPointF(-dir.y(), dir.x()) * rnd(-0.4, 0.6);
    const int shade = int(rnd(-18, 30));
    const QColor colour(82 + shade, 56 + shade * 0.75, 40 + shade * 0.55, int(rnd(60, 190) * lerp(1, 0.7, head)));
    strand(p, root, bend, root + dir * length, rnd(0.22, 0.4), colour);
  }
}

// A photograph is never perfectly clean: add faint grain to the final picture.
void addGrain(QImage &img) {
  for (int y = 0; y < img.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const double sum[] = {rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)};  // roughly bell-shaped
      const int n = int(std::lround((sum[0] + sum[1] + sum[2]) * 2.2));
      auto c = [n](int v) { return std::clamp(v + n + int(rnd(-1, 1)), 0, 255); };
      const int r = c(qRed(line[x])), g = c(qGreen(line[x])), b = c(qBlue(line[x]));
      line[x] = qRgb(r, g, b);
    }
  }
}

// The eye for a screen with `scale` device pixels to each pixel of the button:
// the same strokes (the generator starts again from its seed) on a canvas
// `scale` times larger, so the 2x and 3x pictures are sharper, not different.
QImage drawEye(int scale) {
  rng.seed(kSeed);
  QImage big(kEyeW * kSuper * scale, kEyeH * kSuper * scale, QImage::Format_RGB32);
  QPainter p(&big);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(kSuper * scale, kSuper * scale);
  paintSkin(p);
  paintEyeball(p);
  paintLids(p);
  paintLashes(p);
  paintBrow(p);
  p.end();

  QImage eye = big.scaled(kEyeW * scale, kEyeH * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  addGrain(eye);
  return eye.convertToFormat(QImage::Format_RGB888);  // 24-bit colour, no alpha
}

// ======================================================================= the icon

// The 16 classic VGA / Windows colours; the small icons use nothing else.
enum Vga {
  Black,
  Maroon,
  Green,
  Olive,
  Navy,
  Purple,
  Teal,
  Silver,
  Grey,
  Red,
  Lime,
  Yellow,
  Blue,
  Fuchsia,
  Aqua,
  White
};
const QRgb kVga[16] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
                       0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

using Glyph = std::vector<const char *>;  // '#' marks a set pixel

const Glyph kA32 = {
    "..###..", "..###..", ".##.##.", ".##.##.", ".##.##.", "##...##", "#######", "##...##", "##...##",
};
const Glyph kF32 = {
    // Cyrillic Ef
    "....##....", "..######..", ".##.##.##.", "##..##..##", "##..##..##",
    "##..##..##", ".##.##.##.", "..######..", "....##....",
};
const Glyph kA24 = {
    "..##..", ".####.", "##..##", "##..##", "######", "##..##", "##..##",
};
const Glyph kF24 = {
    "...##...", ".######.", "##.##.##", "##.##.##", "##.##.##", ".######.", "...##...",
};
const Glyph kA20 = {
    ".###.", "#...#", "#...#", "#####", "#...#", "#...#",
};
const Glyph kF20 = {
    "...#...", ".#####.", "#..#..#", "#..#..#", "#..#..#", ".#####.", "...#...",
};
const Glyph kA16 = {
    ".##.", "#..#", "####", "#..#", "#..#",
};
const Glyph kF16 = {
    "..#..", ".###.", "#.#.#", "#.#.#", ".###.", "..#..",
};

// Where the parts of the pixel-art key cap go at one icon size.
struct PixelKey {
  QRect body;      // outer edge of the key cap, black outline included
  QRect face;      // the lighter top face
  const Glyph *a;  // black Latin A, top left
  QPoint aAt;
  const Glyph *ef;  // red Cyrillic Ef, bottom right
  QPoint efAt;
};

void stamp(QImage &img, const Glyph &glyph, QPoint at, QRgb colour) {
  for (int y = 0; y < int(glyph.size()); ++y)
    for (int x = 0; glyph[y][x]; ++x)
      if (glyph[y][x] == '#') img.setPixel(at.x() + x, at.y() + y, colour);
}

// Draws the key cap pixel by pixel: black outline with rounded corners, grey sides
// (widest at the front, as if seen a little from the front), a silver top face lit
// from the top left, and the two letters.
QImage drawPixelIcon(int size, const PixelKey &key) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  auto fill = [&](QRect r, Vga c) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) img.setPixel(x, y, kVga[c]);
  };
  auto set = [&](int x, int y, Vga c) { img.setPixel(x, y, kVga[c]); };

  const QRect b = key.body, f = key.face, in = b.adjusted(1, 1, -1, -1);
  fill(b, Black);
  fill(in, Grey);
  // The front corners, where the sloping sides meet, catch a little light.
  {
    QPainter p(&img);  // aliased: every pixel stays one of the VGA colours
    p.setPen(QColor(kVga[Silver]));
    p.drawLine(in.bottomLeft(), f.bottomLeft());
    p.drawLine(in.bottomRight(), f.bottomRight());
  }
  // Round the outer corners.
  for (QPoint c : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) img.setPixel(c, 0);
  set(b.left() + 1, b.top() + 1, Black);
  set(b.right() - 1, b.top() + 1, Black);
  set(b.left() + 1, b.bottom() - 1, Black);
  set(b.right() - 1, b.bottom() - 1, Black);
  // The top face: silver, with a white rim where the light hits it.
  fill(f, Silver);
  fill(QRect(f.left() + 1, f.top(), f.width() - 2, 1), White);
  fill(QRect(f.left(), f.top() + 1, 1, f.height() - 2), White);
  set(f.left(), f.top(), Grey);
  set(f.right(), f.top(), Grey);
  set(f.left(), f.bottom(), Grey);
  set(f.right(), f.bottom(), Grey);

  stamp(img, *key.a, key.aAt, kVga[Black]);
  stamp(img, *key.ef, key.efAt, kVga[Red]);
  return img;
}

// Stores a pixel-art icon as a palette image holding exactly the VGA colours and
// transparency; any other colour would be a drawing mistake.
QImage toVgaPalette(const QImage &img) {
  QList<QRgb> table(std::begin(kVga), std::end(kVga));
  table.append(qRgba(0, 0, 0, 0));
  QImage out(img.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      const int index = qAlpha(c) == 0 ? 16 : table.indexOf(c);
      if (index < 0) qFatal("pixel (%d, %d) is not a VGA colour", x, y);
      out.setPixel(x, y, index);
    }
  return out;
}

// The scalable icon. The smooth bitmap icons below use the same numbers
// (a 256 x 256 design), so keep the two in step.
const char *const kIconSvg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Zirvelon</title>
  <defs>
    <clipPath id="skirt">
      <rect x="14" y="14" width="228" height="228" rx="25"/>
    </clipPath>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f4f4f4"/>
      <stop offset="1" stop-color="#c8c8c8"/>
    </linearGradient>
  </defs>
  <!-- the key cap: dark outline, four sloping sides lit from the top left, lighter top face -->
  <rect x="8" y="8" width="240" height="240" rx="30" fill="#2c2c2c"/>
  <g clip-path="url(#skirt)">
    <rect x="14" y="14" width="228" height="228" fill="#8c8c8c"/>
    <polygon points="14,14 242,14 216,24 40,24" fill="#c4c4c4"/>
    <polygon points="14,14 40,24 40,196 14,242" fill="#a4a4a4"/>
    <polygon points="242,14 242,242 216,196 216,24" fill="#7e7e7e"/>
    <polygon points="14,242 40,196 216,196 242,242" fill="#6a6a6a"/>
  </g>
  <rect x="38" y="22" width="180" height="176" rx="21" fill="#7a7a7a"/>
  <rect x="40" y="24" width="176" height="172" rx="19" fill="url(#face)"/>
  <!-- the letters: black Latin A, red Cyrillic Ef -->
  <text x="88" y="110" font-family="DejaVu Sans" font-weight="bold" font-size="96"
        text-anchor="middle" fill="#000000">A</text>
  <text x="166" y="182" font-family="DejaVu Sans" font-weight="bold" font-size="96"
        text-anchor="middle" fill="#d40000">Ф</text>
</svg>
)svg";

// The icon at 48 pixels and up, drawn smoothly at its own size.
QImage drawSmoothIcon(int size) {
  const double k = size / 256.0;
  // Design coordinates are rounded to whole pixels so that straight edges stay sharp.
  auto pt = [k](double x, double y) { return QPointF(qRound(x * k), qRound(y * k)); };
  auto rect = [&](double x, double y, double w, double h) { return QRectF(pt(x, y), pt(x + w, y + h)); };

  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  p.setBrush(QColor(0x2c2c2c));
  p.drawRoundedRect(rect(8, 8, 240, 240), 30 * k, 30 * k);

  QPainterPath skirt;
  skirt.addRoundedRect(rect(14, 14, 228, 228), 25 * k, 25 * k);
  p.fillPath(skirt, QColor(0x8c8c8c));
  p.setClipPath(skirt);
  const struct {
    QRgb colour;
    double x[4], y[4];
  } sides[] = {
      {0xc4c4c4, {14, 242, 216, 40}, {14, 14, 24, 24}},      // top
      {0xa4a4a4, {14, 40, 40, 14}, {14, 24, 196, 242}},      // left
      {0x7e7e7e, {242, 242, 216, 216}, {14, 242, 196, 24}},  // right
      {0x6a6a6a, {14, 40, 216, 242}, {242, 196, 196, 242}},  // bottom (front)
  };
  for (const auto &side : sides) {
    QPolygonF polygon;
    for (int i = 0; i < 4; ++i) polygon << pt(side.x[i], side.y[i]);
    p.setBrush(QColor(side.colour));
    p.drawPolygon(polygon);
  }
  p.setClipping(false);

  p.setBrush(QColor(0x7a7a7a));
  p.drawRoundedRect(rect(38, 22, 180, 176), 21 * k, 21 * k);
  const QRectF face = rect(40, 24, 176, 172);
  QLinearGradient faceShade(face.topLeft(), face.bottomLeft());
  faceShade.setColorAt(0, QColor(0xf4f4f4));
  faceShade.setColorAt(1, QColor(0xc8c8c8));
  p.setBrush(faceShade);
  p.drawRoundedRect(face, 19 * k, 19 * k);

  // Letters centred on x and standing on a baseline, like SVG's text-anchor="middle".
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(qRound(96 * k));
  font.setHintingPreference(QFont::PreferFullHinting);
  p.setFont(font);
  const QFontMetricsF metrics(font);
  auto letter = [&](const QString &text, double x, double baseline, QColor colour) {
    p.setPen(colour);
    p.drawText(QPointF(qRound(x * k - metrics.horizontalAdvance(text) / 2), qRound(baseline * k)), text);
  };
  letter(QStringLiteral("A"), 88, 110, Qt::black);
  letter(QStringLiteral("Ф"), 166, 182, QColor(0xd40000));
  return img;
}

bool save(const QImage &img, const QString &path) {
  if (!img.save(path)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
  }
  std::printf("wrote %s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // no window is needed
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder, e.g. resources>\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  out.mkpath("pictures");
  out.mkpath("icons");
  bool ok = save(drawEye(1), out.filePath("pictures/eye.png"));
  for (int scale : {2, 3}) ok &= save(drawEye(scale), out.filePath(QString("pictures/eye@%1x.png").arg(scale)));

  const PixelKey key16{QRect(0, 0, 16, 16), QRect(2, 1, 12, 11), &kA16, {4, 2}, &kF16, {8, 5}};
  // 20 and 24 pixels are what Windows asks for at 125 % and 150 %; 22 is the
  // 20 pixel key with a pixel of room all round, as desktop panels expect.
  const PixelKey key20{QRect(0, 0, 20, 20), QRect(2, 1, 16, 14), &kA20, {4, 3}, &kF20, {10, 7}};
  const PixelKey key22{QRect(1, 1, 20, 20), QRect(3, 2, 16, 14), &kA20, {5, 4}, &kF20, {11, 8}};
  const PixelKey key24{QRect(1, 1, 22, 22), QRect(4, 2, 16, 16), &kA24, {6, 4}, &kF24, {11, 10}};
  const PixelKey key32{QRect(1, 1, 30, 30), QRect(5, 3, 22, 22), &kA32, {7, 5}, &kF32, {15, 14}};
  for (const auto &[size, key] : {std::pair{16, key16}, {20, key20}, {22, key22}, {24, key24}, {32, key32}})
    ok &= save(toVgaPalette(drawPixelIcon(size, key)), out.filePath(QString("icons/zirvelon-%1.png").arg(size)));
  for (int size : {40, 48, 64, 128, 192, 256, 512})
    ok &= save(drawSmoothIcon(size), out.filePath(QString("icons/zirvelon-%1.png").arg(size)));

  QFile svg(out.filePath("icons/zirvelon.svg"));
  ok &= svg.open(QIODevice::WriteOnly) && svg.write(kIconSvg) > 0;
  std::printf("wrote %s\n", qPrintable(svg.fileName()));
  return ok ? 0 : 1;
}
