#pragma once

// The geometry of the sample subtitle line drawn over the video while the settings panel is open. It
// follows the subtitle renderer: the style's numbers are measured against a frame 1080 units high, the
// video is taken as 16:9 and letterboxed in the viewport, and the renderer's font size (a line height) is
// turned into the toolkit's em size per font.
//
//     const SubtitlePreviewMetrics m = subtitlePreviewMetrics(effectivePreviewStyle(style, canStyle), {1920, 1080});
//     // m.fontPx ≈ 52.33, m.outlinePx == 3, m.bottom ≈ 118.8 for the default style

#include "core/player/subtitle_style.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>

namespace tavirelo::subtitle {

using player::SubtitleStyle;

// Logical pixels.
struct SubtitlePreviewMetrics {
    double fontPx = 0;
    double outlinePx = 0;   // the outline width, or the box's inner margin when the style has a box
    double bottom = 0;      // from the viewport's bottom to the line's bottom edge
    double dx = 0;          // shift of the line's centre, positive to the right
    double boxOpacity = 0;  // 0 without a box
    double boxPad = 0;      // the box's inner margin, 0 without a box

    friend bool operator==(const SubtitlePreviewMetrics&, const SubtitlePreviewMetrics&) = default;
};

struct SubtitleTextShadow {
    QPointF offset;
    QColor color;
};

// The style itself where the episode's subtitles can be restyled; otherwise the default look, which the
// player's own subtitles only approach, with the style's shown flag.
SubtitleStyle effectivePreviewStyle(const SubtitleStyle& style, bool canStyle);
SubtitlePreviewMetrics subtitlePreviewMetrics(const SubtitleStyle& style, QSizeF viewport);
// The 16:9 video centred in the viewport; the whole viewport when it has no area.
QRectF subtitleVideoRect(QSizeF viewport);
// The font's em over its line height (trimmed, any case); 0.87 for a font not known here.
double assEmScale(const QString& family);
// Sixteen unblurred shadows around a circle of the width, which together draw a solid outline ring;
// none for a width of 0 or less.
QList<SubtitleTextShadow> subtitleOutlineShadows(const QString& color, double width);
// The opaque colour of "#RRGGBB" (one "#" optional); white when the text is not a hexadecimal number.
QColor subtitleColor(const QString& color);

}  // namespace tavirelo::subtitle
