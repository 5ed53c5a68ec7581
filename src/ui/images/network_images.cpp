#include "ui/images/network_images.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtQml/QQmlEngine>

#include <map>
#include <memory>

namespace tavirelo::ui {
namespace {

// One factory per cache folder, kept for the process: an engine's picture reader is a thread that is itself a
// child of the engine and may still ask for a manager while the engine's children are being deleted.
NetworkImageAccessManagerFactory* factoryFor(const QString& cacheDirectory) {
    static std::map<QString, std::unique_ptr<NetworkImageAccessManagerFactory>> factories;
    std::unique_ptr<NetworkImageAccessManagerFactory>& factory = factories[cacheDirectory];
    if (!factory) factory = std::make_unique<NetworkImageAccessManagerFactory>(cacheDirectory);
    return factory.get();
}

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
    engine->setNetworkAccessManagerFactory(factoryFor(cacheDirectory));
}

}  // namespace tavirelo::ui
