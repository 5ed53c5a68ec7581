#pragma once

// The network behind every QML Image of the engine: a QNetworkAccessManager factory whose managers keep
// pictures in one disk cache (one entry per address, kept by the server's caching headers, the least
// recently used pictures evicted past the size limit) and check TLS against the roots of the service's other
// public servers (the system's and the build's). installUiKit installs it with the user's cache folder.
// KxNetworkImage loads only the addresses KxImageAddress allows.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/QQmlNetworkAccessManagerFactory>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace tavirelo::ui {

class NetworkImageAccessManagerFactory final : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 defaultCacheBytes = 200ll * 1024 * 1024;

    explicit NetworkImageAccessManagerFactory(QString cacheDirectory, qint64 maximumCacheBytes = defaultCacheBytes);

    // Called by the engine from its loader threads, one at a time.
    QNetworkAccessManager* create(QObject* parent) override;

    QString cacheDirectory() const { return cacheDirectory_; }

private:
    const QString cacheDirectory_;
    const qint64 maximumCacheBytes_;
};

// QML: KxImageAddress.loadable(address), whether a picture may be loaded from the address
// (network::isLoadableImageAddress).
class KxImageAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool loadable(const QString& address) const;
};

// The pictures' cache folder of this user: <cache location>/images.
QString defaultImageCacheDirectory();

// Drops the pictures the engines keep decoded in memory and no item shows any more, so that they load again
// from the network (the pictures on screen stay until their items go).
void purgeMemoryImages();

// Gives `engine` the factory with a disk cache in `cacheDirectory`, replacing the one it had; call before the
// engine loads its first picture. Call it on the main thread; the factories live until the process ends.
void installNetworkImages(QQmlEngine* engine, const QString& cacheDirectory = defaultImageCacheDirectory());

}  // namespace tavirelo::ui
