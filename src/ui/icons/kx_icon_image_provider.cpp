/*
 * Turns an image id into a one-colour picture: the id is split into colour and SVG text, a parsed
 * renderer is fetched or created, and its drawing is recoloured. Parsed renderers are shared
 * between requests, so the mutex guards both the lookup and the drawing.
 */
#include "ui/icons/kx_icon_image_provider.h"

#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace tavirelo::ui {
namespace {

constexpr int kDefaultSide = 24;
// Parsed documents are kept by their text; the application has a few dozen icons, screens add a handful.
constexpr qsizetype kMaxCachedDocuments = 256;

}  // namespace

QImage renderTintedIcon(QSvgRenderer& renderer, QSize size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    // Source-in scales the fill by the alpha already drawn: a half-covered pixel under an opaque
    // colour ends half transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

KxIconImageProvider::KxIconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

KxIconImageProvider::~KxIconImageProvider() = default;

QSvgRenderer& KxIconImageProvider::rendererFor(const QByteArray& svg) {
    auto found = renderers_.find(svg);
    if (found != renderers_.end()) return **found;
    // A full cache is emptied whole, which destroys renderers handed out earlier; the returned
    // reference must be used before the lock is released.
    if (renderers_.size() >= kMaxCachedDocuments) renderers_.clear();
    return *renderers_.insert(svg, std::make_shared<QSvgRenderer>(svg)).value();
}

QImage KxIconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor color = QColor::fromString(QLatin1Char('#') + id.left(slash));
    const QByteArray svg = QByteArray::fromBase64(id.mid(slash + 1).toLatin1());
    // Each dimension falls back separately: a request of 48 by 0 gives 48 by 24.
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : kDefaultSide,
                     requestedSize.height() > 0 ? requestedSize.height() : kDefaultSide);
    if (size) *size = side;
    if (slash < 0 || !color.isValid() || svg.isEmpty()) {
        QImage empty(side, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    QMutexLocker lock(&mutex_);
    return renderTintedIcon(rendererFor(svg), side, color);
}

}  // namespace tavirelo::ui
