// The phone downloads page on the app's router, in a routed window, with one finished episode whose "play"
// opens the offline player's page: the program's player and engine factory over a fake desktop engine, the
// router as the players' navigator as the program binds it.
#pragma once

#include "app/app_router.h"
#include "core/settings/app_settings_store.h"
#include "data/downloads/downloads_bootstrap.h"
#include "download_engine_scope.h"
#include "fake_desktop_engine.h"
#include "features/downloads/offline_player_providers.h"
#include "features/player/apple/presented_mpv_engine.h"
#include "features/player/apple/router_player_navigator.h"
#include "listed_locations.h"
#include "routed_window.h"
#include "snippet_view.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

namespace tavirelo::test {

// Members are built in the order they are declared, and that order matters: storing the record
// needs the engine, and the view's options need the engine, the locator and the router.
// Destruction runs in reverse, so the window goes before the router and the store its page uses.
// The overrides capture `this`, so the stand must stay at one address for its whole life.
struct OfflinePlayerPageStand {
    static inline const QString kUser = QStringLiteral("u-an");
    static inline const QString kDownloads = QStringLiteral("/da-tai");

    explicit OfflinePlayerPageStand(QSizeF size = {400, 820})
        : router(appRoutes()), record(storedRecord()), view(kRoutedWindow, options(size)) {
        // Navigates only once the window exists and the record is stored, so the page's first read
        // already finds the episode.
        router.go(kDownloads);
    }

    // Looks the scope up from the window's root object, so a test reads the same provider
    // instances as the page.
    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view.root()); }
    downloads::OfflinePlayer* player() { return scope().read(downloads::offlinePlayerProvider); }
    QQuickItem* shown(const QString& name) { return view.findShown(name); }
    void click(const QString& name) { view.click(name); }
    // Waits until no page stack of the window moves.
    bool settled() {
        // Gives up after five seconds and returns false, leaving it to the caller to fail the
        // test.
        return QTest::qWaitFor([this] { return !anyStackBusy(view.window().contentItem()); }, 5000);
    }
    // Searches the item tree depth first and stops at the first busy stack. The type is matched by
    // its class name because Qt Quick Controls keeps that class private.
    static bool anyStackBusy(QQuickItem* item) {
        if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(), [](QQuickItem* child) { return anyStackBusy(child); });
    }
    // Taps the episode's picture and waits for the player's page.
    void play() {
        // A failed check here returns from play() only; the calling test runs on unless it looks
        // at QTest::currentTestFailed().
        QTRY_VERIFY(shown(QStringLiteral("downloads-play-") + record.id()));
        click(QStringLiteral("downloads-play-") + record.id());
        QTRY_VERIFY(shown(QStringLiteral("win-player-screen")));
        QVERIFY(settled());
    }

    DownloadEngineScope engine;
    std::shared_ptr<ListedLocations> locator = std::make_shared<ListedLocations>();
    router::Router router;
    // The factory hands the engine over as a unique_ptr, so the stand only observes it. The
    // QPointer turns null when the owner destroys the engine.
    QPointer<player::PresentedMpvEngine> presented;  // the last engine the player made
    QPointer<FakeDesktopEngine> inner;               // the one its page plays in
    // Adds up over all engines the factory made and is never reset, so compare it with an earlier
    // value when a test plays twice.
    int closedEvents = 0;                            // PlayerClosed reports of the presented engines
    offline::OfflineItem record;
    SnippetView view;

private:
    // A finished episode of the user, with its file, stored before the page first reads the records.
    offline::OfflineItem storedRecord() {
        engine.network.kind = offline::NetworkKind::none;  // the queue downloads nothing here
        // QFile creates a missing file but not a missing folder, so the folder has to exist before
        // the write below.
        QDir().mkpath(engine.folder());
        offline::OfflineItem item = engineRecord(QStringLiteral("m1-e9"), offline::OfflineStatus::completed, kUser, engine.folder());
        item.fileName = QStringLiteral("tap-9.mkv");
        // Matches the three bytes written below; change both together.
        item.sizeBytes = 3;
        item.completedAt = QDateTime::currentDateTimeUtc();
        item.meta.insert(QStringLiteral("movieId"), QStringLiteral("m1"));
        item.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung"));
        item.meta.insert(QStringLiteral("episodeTitle"), QStringLiteral("Tập 9"));
        item.meta.insert(QStringLiteral("durationSec"), 1440);
        QFile file(*item.filePath());
        file.open(QIODevice::WriteOnly);
        file.write("kxv");
        file.close();
        // Blocks until the record is written, so the view, which is built next, cannot read the
        // store too early.
        waitForTask(engine.store().put(item));
        return item;
    }

    // Runs while `view` is still being initialised, so it may use the members declared above
    // `view` but not `view` itself.
    SnippetOptions options(QSizeF size) {
        // The cast widens before the shift: 24 << 30 is 25,769,803,776 bytes, too large for a
        // 32-bit int.
        locator->locations = {offline::StorageLocation{QStringLiteral("internal"), offline::StorageKind::internal,
                                                       QStringLiteral("Bộ nhớ trong"), engine.folder(), qint64(24) << 30}};
        // The override and the engine factory share this getter, so both navigate through the
        // stand's router.
        const player::NavigatorGetter navigator = player::routerNavigatorGetter(&router);
        std::vector<ProviderOverride> overrides = engine.overrides({
            routerProvider.overrideWithValue(&router),
            player::rootNavigatorGetterProvider.overrideWithValue(navigator),
            downloads::downloadsUserProvider.overrideWithValue(std::optional(downloads::DownloadsUser{kUser, true, true})),
            downloads::downloadsFeaturesProvider.overrideWithValue(downloads::DownloadsFeatures{true, false}),
            offline::storageLocatorProvider.overrideWithValue(std::shared_ptr<const offline::StorageLocator>(locator)),
            settings::playerGestureSettingsProvider.overrideWithValue(player::PlayerGestureSettings()),
            downloads::offlineEngineFactoryProvider.overrideWithValue(downloads::OfflineEngineFactory(
                [this, navigator]() -> std::unique_ptr<player::PlayerEngine> {
                    // Runs anew for each engine the player asks for, so `presented` moves on to
                    // the latest one.
                    auto made = std::make_unique<player::PresentedMpvEngine>(player::PresentedEngineOptions{
                        .navigator = navigator, .offline = true, .makeEngine = [this] {
                            auto fake = std::make_unique<FakeDesktopEngine>();
                            // The raw pointer is taken before the return gives the fake away.
                            inner = fake.get();
                            return fake;
                        }});
                    // The engine is also the connection's context object, so the connection ends
                    // with it.
                    QObject::connect(made.get(), &player::PlayerEngine::event, made.get(), [this](const player::PlayerEvent& event) {
                        if (std::holds_alternative<player::PlayerClosed>(event)) ++closedEvents;
                    });
                    presented = made.get();
                    return made;
                })),
        });
        return {.size = size, .overrides = std::move(overrides), .rootFillsWindow = true};
    }
};

}  // namespace tavirelo::test
