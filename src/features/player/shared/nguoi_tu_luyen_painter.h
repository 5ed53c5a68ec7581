#pragma once

// The meditating figure of the cultivation badge: an aura, turning rings, sparks that spiral in, a glowing
// body outlined in gold and a core, drawn in one colour in a 100 × 100 design square. The square is scaled
// uniformly to the shorter side of the box and centred in it; the aura reaches 4 units past the square and
// the body's glow less, so the painter's device needs that room around the box.

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtCore/QRectF>

class QPainter;

namespace tavirelo::player {

// What the figure shows: the share of the minute, the flash's glow (0 to 1), the beat's phase, the colour,
// and whether the episode plays (a figure at rest neither breathes nor moves its sparks).
struct NguoiTuLuyenLook {
    double progress = 0;
    double glow = 0;
    double phase = 0;
    QColor color = QColor(0xE9, 0xC0, 0x4F);
    bool playing = false;
    bool operator==(const NguoiTuLuyenLook&) const = default;
};

class NguoiTuLuyenPainter {
public:
    void paint(QPainter& painter, const NguoiTuLuyenLook& look, const QRectF& box);

private:
    void paintBodyGlow(QPainter& painter, const QColor& color, double pixelsPerUnit, double alpha);

    // The body's blurred stroke for the last scale and colour: the only costly part, and it changes only
    // with them (the glow's strength is an opacity).
    QImage bodyGlow_;
    double bodyGlowPixelsPerUnit_ = 0;
    QColor bodyGlowColor_;
};

}  // namespace tavirelo::player
