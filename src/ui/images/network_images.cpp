#include "ui/images/network_images.h"

#include "core/network/certificate_pinning.h"
#include "core/network/image_address.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtNetwork/QNetworkRequest>
#include <QtQml/QQmlEngine>

#include <map>
#include <memory>

namespace tavirelo::ui {
namespace {

// Every request of the pictures goes over the TLS of the service's public servers.
class ImageAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override {
        QNetworkRequest secured(request);
        secured.setSslConfiguration(network::publicTlsConfiguration());
        return QNetworkAccessManager::createRequest(operation, secured, data);
    }
};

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
    auto* manager = new ImageAccessManager(parent);
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(cacheDirectory_);
    cache->setMaximumCacheSize(maximumCacheBytes_);
    manager->setCache(cache);
    return manager;
}

bool KxImageAddress::loadable(const QString& address) const {
    return network::isLoadableImageAddress(address);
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
