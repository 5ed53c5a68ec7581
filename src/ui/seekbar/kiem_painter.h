#pragma once

// Paints the sword-shaped seek bar for a played fraction, a buffered fraction and an animation phase: the
// hilt, the blade whose played part glows green with a sweeping sheen, and a spark at the play position.

#include <QtCore/QSizeF>

class QPainter;

namespace tavirelo::ui {

class KiemPainter {
public:
    KiemPainter(double value, double buffered, double phase) : value_(value), buffered_(buffered), phase_(phase) {}

    // Paints a bar of `size` with its top left corner at the painter's origin. The glow spills up to `room`
    // around the bar's box (the painter's device must have that room; kiemGlowRoom gives what the glow
    // needs). A blade shorter than 30 paints nothing.
    void paint(QPainter& painter, const QSizeF& size, double room = 0) const;
    // Whether a bar painted by `old` must be painted again: any of the three numbers changed or is not a
    // number.
    bool shouldRepaint(const KiemPainter& old) const;

    double value() const { return value_; }
    double buffered() const { return buffered_; }
    double phase() const { return phase_; }

private:
    double value_;
    double buffered_;
    double phase_;
};

}  // namespace tavirelo::ui
