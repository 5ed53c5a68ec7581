/*
 * Computes where and how large the sample line appears, by scaling the style's numbers from the
 * 1080-unit frame to the video's height in the viewport. The video rectangle comes first, since
 * the scale, the bottom distance and the sideways shift all depend on it. Colour parsing and the
 * outline ring are separate helpers.
 */
#include "features/subtitle/subtitle_preview.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavirelo::subtitle {

using namespace Qt::StringLiterals;

namespace {

constexpr double kFrameHeight = 1080;
constexpr double kVideoAspect = 16.0 / 9.0;
// The renderer draws the box's border this wide, in units of the 1080 frame.
constexpr double kBoxBorder = 4;

}  // namespace

SubtitleStyle effectivePreviewStyle(const SubtitleStyle& style, bool canStyle) {
    if (canStyle) return style;
    SubtitleStyle preview;
    preview.show = style.show;
    return preview;
}

QRectF subtitleVideoRect(QSizeF viewport) {
    // Written as a negated test so that a NaN size also returns here.
    if (!(viewport.width() > 0 && viewport.height() > 0)) return {QPointF(0, 0), viewport};
    // The tighter side decides: a 1920×1200 viewport gives a 1920×1080 video with 60 above and
    // below.
    const double width = std::min(viewport.width(), viewport.height() * kVideoAspect);
    const double height = width / kVideoAspect;
    return {(viewport.width() - width) / 2, (viewport.height() - height) / 2, width, height};
}

SubtitlePreviewMetrics subtitlePreviewMetrics(const SubtitleStyle& style, QSizeF viewport) {
    const SubtitleStyle normal = style.normalized();
    const QRectF video = subtitleVideoRect(viewport);
    const double k = video.height() / kFrameHeight;
    const bool box = normal.backgroundOpacity > 0;
    SubtitlePreviewMetrics metrics;
    // A box replaces the outline: its fixed border width is used and the style's outlineWidth is
    // ignored.
    metrics.outlinePx = (box ? kBoxBorder : normal.outlineWidth) * k;
    metrics.fontPx = normal.fontSize * k * assEmScale(normal.fontFamily);
    // The letterbox bar is added because the position counts from the video's bottom edge: in a
    // 1920×1200 viewport, position 11 gives 60 + 118.8 = 178.8.
    metrics.bottom = (viewport.height() - video.bottom()) + normal.positionY / 100 * video.height();
    metrics.dx = normal.positionX / 100 * video.width();
    metrics.boxOpacity = box ? normal.backgroundOpacity : 0;
    metrics.boxPad = box ? metrics.outlinePx : 0;
    return metrics;
}

double assEmScale(const QString& family) {
    // 2048 over the font's line height in units of a 2048-unit em.
    static const QHash<QString, double> factors{
        {u"uvn la xanh"_s, 2048.0 / 2818}, {u"arial"_s, 2048.0 / 2288},   {u"roboto"_s, 2048.0 / 2458},
        {u"times new roman"_s, 2048.0 / 2268}, {u"verdana"_s, 2048.0 / 2489}, {u"georgia"_s, 2048.0 / 2327},
        {u"trebuchet ms"_s, 2048.0 / 2378},
    };
    // The table's keys are lower case, so a new font must be entered that way to be found.
    return factors.value(family.trimmed().toLower(), 0.87);
}

QList<SubtitleTextShadow> subtitleOutlineShadows(const QString& color, double width) {
    if (!(width > 0)) return {};
    const QColor ring = subtitleColor(color);
    QList<SubtitleTextShadow> shadows;
    for (int i = 0; i < 16; ++i) {
        const double angle = i * std::numbers::pi / 8;
        shadows.append({QPointF(std::cos(angle) * width, std::sin(angle) * width), ring});
    }
    return shadows;
}

QColor subtitleColor(const QString& color) {
    QString hex = color;
    if (hex.startsWith(u'#')) hex.remove(0, 1);
    bool ok = false;
    quint64 value = hex.toULongLong(&ok, 16);
    if (!ok) value = 0xFFFFFF;
    // The mask keeps the low 24 bits and the alpha is forced to opaque, so extra leading digits
    // have no effect.
    return QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu)));
}

}  // namespace tavirelo::subtitle
