/*
 * Works out where the seek preview stands and which time it shows, and turns a sprite's address
 * and headers into an image source for QML. The singleton and the image provider share one table:
 * spriteSource() writes an entry, and the provider later looks it up by the key in the source.
 */
#include "features/player/windows/seek_preview.h"

#include "core/network/certificate_pinning.h"

#include <QtQml/QQmlEngine>

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

std::chrono::milliseconds seekPreviewTime(double trackWidth, double durationSec, double x) {
    if (!(trackWidth > 0) || !(durationSec > 0)) return std::chrono::milliseconds(0);
    // At x = 150 on a track 600 wide, a 120 s video gives 0.25 × 120 × 1000 = 30000 ms.
    const double fraction = std::clamp(x / trackWidth, 0.0, 1.0);
    return std::chrono::milliseconds(std::llround(fraction * durationSec * 1000));
}

double seekPreviewLeft(double trackWidth, double x, double previewWidth) {
    // This also keeps the clamp below valid, since its upper bound would be negative for a preview
    // wider than the track.
    if (trackWidth <= previewWidth) return 0;
    return std::clamp(x - previewWidth / 2, 0.0, trackWidth - previewWidth);
}

SeekPreview::SeekPreview(std::shared_ptr<SpriteSources> sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

SeekPreview* SeekPreview::create(QQmlEngine* engine, QJSEngine*) {
    // One singleton an engine: its table and the engine's provider go together.
    auto sources = std::make_shared<SpriteSources>();
    // The engine takes ownership of the provider. The table is shared, so it lives as long as
    // either user needs it.
    engine->addImageProvider(QString::fromLatin1(SpriteImageProvider::kId),
                             new SpriteImageProvider(sources, network::publicTlsConfiguration()));
    return new SeekPreview(std::move(sources));
}

QString SeekPreview::spriteSource(const QString& url, const QVariantMap& headers) const {
    QMap<QString, QString> lines;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) lines.insert(it.key(), it.value().toString());
    const QString key = sources_->keyFor(url, lines);
    // An empty key means the address was refused, and no image request is made for it.
    return key.isEmpty() ? QString() : QStringLiteral("image://%1/%2").arg(QLatin1String(SpriteImageProvider::kId), key);
}

}  // namespace tavirelo::player
