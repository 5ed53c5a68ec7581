#pragma once

// Draws an SVG icon in one colour for QML. The image id is "<AARRGGBB>/<SVG text in base64>"; KxIcon
// builds it. The drawing is tinted with a source-in composition, so every painted pixel takes the colour
// and keeps its own coverage, whatever colours the SVG text names.

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QColor>
#include <QtQuick/QQuickImageProvider>

#include <memory>

class QSvgRenderer;

namespace tavirelo::ui {

inline constexpr char kIconProviderId[] = "kxicon";

// svg drawn into a size × size square in color.
QImage renderTintedIcon(QSvgRenderer& renderer, QSize size, const QColor& color);

class KxIconImageProvider final : public QQuickImageProvider {
public:
    KxIconImageProvider();
    ~KxIconImageProvider() override;

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QSvgRenderer& rendererFor(const QByteArray& svg);

    QMutex mutex_;  // images may be requested from the loader thread
    QHash<QByteArray, std::shared_ptr<QSvgRenderer>> renderers_;
};

}  // namespace tavirelo::ui
