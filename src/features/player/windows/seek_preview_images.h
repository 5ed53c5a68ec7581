#pragma once

// The sprite images of the seek preview, fetched with the stream's request headers, which a QML Image cannot
// send. A view asks SeekPreview for the source "image://seekpreview/<key>": the key stands for the address
// and its headers in a table, so neither a signed address nor a header reaches Qt's image cache keys or its
// warnings.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtNetwork/QSslConfiguration>
#include <QtQuick/QQuickAsyncImageProvider>

#include <memory>
#include <optional>

namespace tavirelo::player {

struct SpriteSource {
    QString url;
    QMap<QString, QString> headers;
};

// Written on the UI thread, read on the engine's image loading thread.
class SpriteSources {
public:
    // Remembers the source and gives its key: the same address with the same headers gives the same key.
    // Empty for an address the player refuses (isAllowedPlaybackUrl).
    QString keyFor(const QString& url, const QMap<QString, QString>& headers);
    std::optional<SpriteSource> find(const QString& key) const;

private:
    mutable QMutex mutex_;
    QHash<QString, SpriteSource> sources_;
};

// GETs the source of a key with its headers: no redirects, 10 s at most without answer bytes, status 200
// only; anything else leaves the image empty.
class SpriteImageProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr const char* kId = "seekpreview";

    SpriteImageProvider(std::shared_ptr<const SpriteSources> sources, QSslConfiguration tls);
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::shared_ptr<const SpriteSources> sources_;
    QSslConfiguration tls_;
};

}  // namespace tavirelo::player
