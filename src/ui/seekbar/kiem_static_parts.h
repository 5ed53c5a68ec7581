#pragma once

// The parts of the sword that depend only on its size, made once per size and kept: coverage masks of the
// blade on the device pixel grid (inside, outline, rivets), computed column by column from the geometry, and
// the painted hilt. The raster engine's general path filler is slow on a shape this long and thin
// (milliseconds for a 1920-wide blade); the blade's edges are straight and nearly horizontal, so exact
// vertical coverage per column gives the same smooth edges in microseconds. Each thread keeps the parts of the
// last few sizes.

#include "ui/seekbar/kiem_geometry.h"

#include <QtGui/QImage>

#include <utility>
#include <vector>

namespace tavirelo::ui {

struct KiemStaticParts {
    double width = 0;  // logical size the parts were made for
    double height = 0;
    double scale = 0;  // device pixels per logical pixel
    QImage inside;     // Alpha8: what lies inside the blade's outline
    QImage outline;    // Alpha8: the outline's stroke
    QImage rivets;     // Alpha8: the two rows of rivets
    QImage hilt;       // premultiplied, drawn at the bar's top left corner
    // Per device row, the columns [first, end) where any mask is above 0; nothing shows outside them.
    std::vector<std::pair<int, int>> rowExtents;
};

// The parts of a bar of blade `b` drawn `scale` device pixels per logical pixel; the reference stays valid
// until this thread asks for other sizes.
const KiemStaticParts& kiemStaticParts(const KiemBlade& b, double scale);

// Keeps `layer` (premultiplied, the masks' size) only inside the outline, then lays the outline and the
// rivets over it in their colours.
void composeBlade(QImage& layer, const KiemStaticParts& parts, const QColor& outline, const QColor& rivets);

}  // namespace tavirelo::ui
