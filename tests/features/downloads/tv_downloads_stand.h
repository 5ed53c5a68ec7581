// The downloads page on the app's router with the TV layout, over the download engine and its held queue: the
// records, storage locations (each listing counted), saved settings and server switch as the test gives them,
// driven by the remote's keys.
#pragma once

#include "core/layout/layout_providers.h"
#include "core/offline/download_settings.h"
#include "features/downloads/tv/tv_downloads_state.h"
#include "held_queue.h"
#include "listed_locations.h"
#include "win_downloads_stand.h"

namespace tavirelo::test {

struct TvDownloadsSetup {
    QList<offline::OfflineItem> records;  // an empty folder is the engine's
    QList<offline::StorageLocation> locations;  // an empty path is the engine's folder
    std::optional<offline::DownloadWindow> night;
    bool offlineEnabled = true;
};

struct TvDownloadsStand {
    static inline const QString kUser = WinDownloadsStand::kUser;
    static constexpr QSize kTv{1280, 720};

    explicit TvDownloadsStand(TvDownloadsSetup setup, QSize size = kTv)
        : router(appRoutes()), view(kRoutedWindow, options(std::move(setup), size)) {
        router.go(QStringLiteral("/da-tai"));
    }
    ~TvDownloadsStand() { stopQueue(scope()); }

    static offline::StorageLocation internal(QString folder, std::optional<qint64> free) {
        return {QStringLiteral("internal"), offline::StorageKind::internal, QStringLiteral("Bộ nhớ trong"), std::move(folder), free};
    }
    static offline::StorageLocation usb(const QString& root, std::optional<qint64> free) {
        return {QStringLiteral("sd:") + root, offline::StorageKind::sdCard, QStringLiteral("Thẻ nhớ"),
                root + QStringLiteral("/offline"), free};
    }
    // An episode of the user (or of `owner`) that can also be watched online, with its file when finished.
    static offline::OfflineItem record(const QString& episodeId, offline::OfflineStatus status, qint64 size, qint64 done = 0,
                                       const QString& owner = kUser) {
        offline::OfflineItem item = WinDownloadsStand::record(episodeId, status, size, done, owner);
        item.meta.insert(QStringLiteral("movieAlias"), QStringLiteral("dau-pha-thuong-khung"));
        return item;
    }

    downloads::tv::TvDownloadsState* state() {
        QQuickItem* page = view.findShown(QStringLiteral("tv-downloads"));
        return page ? page->property("pageState").value<downloads::tv::TvDownloadsState*>() : nullptr;
    }
    bool ready() { return state() && state()->status() == QStringLiteral("ready"); }
    // The named item when the window shows it (present and visible).
    QQuickItem* shown(const QString& name) {
        QQuickItem* item = view.findShown(name);
        return item && item->isVisible() ? item : nullptr;
    }
    QString focusedName() {
        QQuickItem* item = view.window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The focused item's label (a chip, a setting or an option), else its name.
    QString focusedLabel() {
        QQuickItem* item = view.window().activeFocusItem();
        return !item ? QString() : item->property("label").isValid() ? item->property("label").toString() : item->objectName();
    }
    void key(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(&view.window(), key);
    }
    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view.root()); }
    offline::DownloadSettings settings() { return waitForTask(scope().future(offline::downloadSettingsProvider)); }
    // Stores a record as the page's engine would; the page hears of it once the virtual clock lets the
    // snapshot through, which `settled` does until `holds`.
    void put(offline::OfflineItem item) { waitForTask(scope().read(offline::offlineStoreProvider)->put(std::move(item))); }
    bool settled(const std::function<bool()>& holds) {
        return QTest::qWaitFor([&] {
            engine.clock.advance(std::chrono::milliseconds(300));
            return holds();
        });
    }

    DownloadEngineScope engine;
    std::shared_ptr<ListedLocations> locator = std::make_shared<ListedLocations>();
    router::Router router;
    SnippetView view;

private:
    SnippetOptions options(TvDownloadsSetup setup, QSize size) {
        engine.network.kind = offline::NetworkKind::none;  // nothing starts unless a test runs it
        QDir().mkpath(engine.folder());
        for (offline::OfflineItem item : setup.records) {
            if (item.dirPath.isEmpty()) item.dirPath = engine.folder();
            QDir().mkpath(item.dirPath);
            if (item.fileName) {
                QFile file(*item.filePath());
                file.open(QIODevice::WriteOnly);
                file.write("kxv");
            }
            waitForTask(engine.store().put(item));
        }
        if (setup.night) waitForTask(engine.scope.notifier(offline::downloadSettingsProvider)->setNightWindow(setup.night));
        for (offline::StorageLocation& location : setup.locations)
            if (location.path.isEmpty()) location.path = engine.folder();
        locator->locations = setup.locations;
        std::vector<ProviderOverride> overrides = engine.overrides({
            heldQueue(),
            routerProvider.overrideWithValue(&router),
            layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::tv),
            downloads::downloadsUserProvider.overrideWithValue(std::optional(downloads::DownloadsUser{kUser, true, false})),
            downloads::downloadsFeaturesProvider.overrideWithValue(downloads::DownloadsFeatures{setup.offlineEnabled, false}),
            offline::storageLocatorProvider.overrideWithValue(std::shared_ptr<const offline::StorageLocator>(locator)),
        });
        return {.size = QSizeF(size), .overrides = std::move(overrides), .rootFillsWindow = true};
    }
};

}  // namespace tavirelo::test
