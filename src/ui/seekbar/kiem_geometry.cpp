#include "ui/seekbar/kiem_geometry.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::ui {

double kiemHilt(double h) {
    return std::clamp(3.4 * h, 46.0, 90.0);
}

double kiemFraction(double x, double W, double h) {
    const double H = kiemHilt(h);
    const double L = W - H;
    if (!(L > 0)) return 0;
    return std::clamp((x - H) / L, 0.0, 1.0);
}

double kiemX(double fraction, double W, double h) {
    const double H = kiemHilt(h);
    return H + (W - H) * fraction;
}

double kiemClamp(double fraction) {
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

double kiemGlowSigma(double h) {
    return 0.3 * h;
}

// The glow reaches 3 sigmas (0.9 × h) past the played part, which can end at the tip; above and below the box
// it reaches less (1.05 × d + 0.9 × h − c = 0.68 × h), and so does the spark's halo (0.62 × h − c).
double kiemGlowRoom(double h) {
    return std::ceil(3 * kiemGlowSigma(h));
}

KiemBlade KiemBlade::of(double W, double h) {
    KiemBlade b;
    b.h = h;
    b.W = W;
    b.H = kiemHilt(h);
    b.L = W - b.H;
    b.c = h / 2;
    b.a = std::min(0.07 * b.L, 2.2 * h);
    b.T = W - b.a;
    b.d = 0.27 * h;
    b.e = 0.3 * b.d;
    return b;
}

double KiemBlade::halfThicknessAt(double x) const {
    if (x < T) return d + (e - d) * (x - H) / (T - H);
    return (W - x) * e / a;
}

}  // namespace tavirelo::ui
