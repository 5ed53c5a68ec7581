#include "ui/images/network_images.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtQml/QQmlEngine>

#include <memory>

namespace tavirelo::ui {
namespace {

// Owns an engine's factory: a child of the engine, so it goes after the engine's loaders have stopped.
class FactoryHolder final : public QObject {
public:
    FactoryHolder(QQmlEngine* engine, std::unique_ptr<NetworkImageAccessManagerFactory> factory)
        : QObject(engine), factory_(std::move(factory)) {}

private:
    std::unique_ptr<NetworkImageAccessManagerFactory> factory_;
};

}  // namespace

NetworkImageAccessManagerFactory::NetworkImageAccessManagerFactory(QString cacheDirectory, qint64 maximumCacheBytes)
    : cacheDirectory_(std::move(cacheDirectory)), maximumCacheBytes_(maximumCacheBytes) {}

QNetworkAccessManager* NetworkImageAccessManagerFactory::create(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(cacheDirectory_);
    cache->setMaximumCacheSize(maximumCacheBytes_);
    manager->setCache(cache);
    return manager;
}

QString defaultImageCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

void purgeMemoryImages() {
    // Releasing a window's resources also empties the process's cache of unused decoded pictures.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window)) quickWindow->releaseResources();
    }
}

void installNetworkImages(QQmlEngine* engine, const QString& cacheDirectory) {
    auto factory = std::make_unique<NetworkImageAccessManagerFactory>(cacheDirectory);
    engine->setNetworkAccessManagerFactory(factory.get());
    const QObjectList children = engine->children();
    for (QObject* child : children) {
        if (dynamic_cast<FactoryHolder*>(child)) delete child;
    }
    new FactoryHolder(engine, std::move(factory));
}

}  // namespace tavirelo::ui
