#pragma once

// The geometry of the sword-shaped seek bar, shared by its painter and by the screens that map pointer
// positions to progress: a hilt on the left, then a blade that tapers to a tip at the right edge. h is the
// bar's height, W its width; positions are measured from the bar's top left corner.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ui {

// The hilt's width: 3.4 × h, clamped to 46..90.
double kiemHilt(double h);
// The progress under the horizontal position x: 0 over the hilt, 1 past the tip, 0 when the blade has no
// length.
double kiemFraction(double x, double W, double h);
// The horizontal position of a progress.
double kiemX(double fraction, double W, double h);
// A fraction as the bar shows it: not a number counts as 0, others are clamped to 0..1.
double kiemClamp(double fraction);
// The blur of the glow around the played part: sigma 0.3 × h.
double kiemGlowSigma(double h);
// How far the glow (three sigmas) and the spark's halo reach outside the bar's box, whole pixels: the room a
// painted bar needs around it so that neither is cut flat.
double kiemGlowRoom(double h);

// The measures of one bar.
struct KiemBlade {
    double h = 0;  // height
    double W = 0;  // width
    double H = 0;  // hilt width, where the blade starts
    double L = 0;  // blade length
    double c = 0;  // centre line
    double a = 0;  // tip length
    double T = 0;  // where the tip starts
    double d = 0;  // half thickness at the hilt
    double e = 0;  // half thickness where the tip starts

    static KiemBlade of(double W, double h);
    // The blade's half thickness at x: d at the hilt, e where the tip starts, 0 at the point; the outline
    // runs H,c−d → T,c−e → W,c → T,c+e → H,c+d.
    double halfThicknessAt(double x) const;
};

// QML: KiemGeometry.kiemFraction(x, width, height) and the others, for screens that make a bar interactive.
class KiemGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double kiemHilt(double h) const { return ui::kiemHilt(h); }
    Q_INVOKABLE double kiemFraction(double x, double W, double h) const { return ui::kiemFraction(x, W, h); }
    Q_INVOKABLE double kiemX(double fraction, double W, double h) const { return ui::kiemX(fraction, W, h); }
    Q_INVOKABLE double kiemGlowRoom(double h) const { return ui::kiemGlowRoom(h); }
};

}  // namespace tavirelo::ui
