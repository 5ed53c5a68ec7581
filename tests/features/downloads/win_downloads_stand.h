// The downloads page on the app's router in a routed window of a given width, over the download engine:
// the user's records as the test puts them, a counted disk space, a folder chooser the test answers, the
// page's actions with a held open where asked, and the offline player page over a fake desktop engine.
#pragma once

#include "app/app_router.h"
#include "core/external/external_providers.h"
#include "core/settings/app_settings_store.h"
#include "data/downloads/downloads_bootstrap.h"
#include "download_engine_scope.h"
#include "fake_desktop_engine.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "routed_window.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "test_win_actions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

namespace tavirelo::test {

struct WinDownloadsStand {
    static inline const QString kUser = QStringLiteral("u-an");
    // Where the desktop's plain downloads go.
    static inline const QString kPlainFolder = QStringLiteral("/home/nguyen-van-an/Tải về/TAVIRELO");

    // The records are stored before the page first reads them.
    WinDownloadsStand(QSizeF size, const QList<offline::OfflineItem>& records, std::optional<QString> folder = std::nullopt)
        : router(appRoutes()), view(kRoutedWindow, options(size, records, folder)) {
        router.go(QStringLiteral("/da-tai"));
    }

    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view.root()); }
    // The named item when the window shows it (present and visible).
    QQuickItem* shown(const QString& name) {
        QQuickItem* item = view.findShown(name);
        return item && item->isVisible() ? item : nullptr;
    }
    void click(const QString& name) { view.click(name); }
    // The named item's box in the window, empty when it is not shown.
    QRectF boxOf(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }
    QString textOf(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    QString labelOf(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->property("label").toString() : QString();
    }
    // A record of the user, stored in the engine's folder, with its file when finished.
    static offline::OfflineItem record(const QString& episodeId, offline::OfflineStatus status, qint64 size,
                                       qint64 done = 0, const QString& owner = kUser) {
        offline::OfflineItem item = engineRecord(episodeId, status, owner, QString());
        item.sizeBytes = size;
        item.downloadedBytes = done;
        item.meta.insert(QStringLiteral("movieId"), QStringLiteral("m-dau-pha"));
        item.meta.insert(QStringLiteral("movieTitle"), QStringLiteral("Đấu Phá Thương Khung"));
        item.meta.insert(QStringLiteral("episodeTitle"), QStringLiteral("Tập ") + episodeId.mid(1));
        item.meta.insert(QStringLiteral("durationSec"), 1440);
        if (status == offline::OfflineStatus::completed) {
            item.fileName = episodeId + QStringLiteral(".mkv");
            item.completedAt = QDateTime::currentDateTimeUtc();
        }
        return item;
    }

    DownloadEngineScope engine;
    std::shared_ptr<CountedDiskSpace> disk = std::make_shared<CountedDiskSpace>();
    std::shared_ptr<ChosenFolder> picker = std::make_shared<ChosenFolder>();
    std::unique_ptr<TestActions> actions;
    QPointer<FakeDesktopEngine> shownEngine;  // the engine of the last offline player page
    router::Router router;
    SnippetView view;

private:
    SnippetOptions options(QSizeF size, const QList<offline::OfflineItem>& records, std::optional<QString> folder) {
        engine.network.kind = offline::NetworkKind::none;  // the queue downloads nothing here
        QDir().mkpath(engine.folder());
        for (offline::OfflineItem item : records) {
            item.dirPath = engine.folder();
            if (item.fileName) {
                QFile file(*item.filePath());
                file.open(QIODevice::WriteOnly);
                file.write("kxv");
            }
            waitForTask(engine.store().put(item));
        }
        if (folder) waitForTask(engine.scope.notifier(offline::downloadSettingsProvider)->setLocation(*folder, offline::kWinFolderStorageId));
        std::vector<ProviderOverride> overrides = engine.overrides({
            routerProvider.overrideWithValue(&router),
            downloads::downloadsUserProvider.overrideWithValue(std::optional(downloads::DownloadsUser{kUser, true, false})),
            offline::windowsDiskSpaceProvider.overrideWithValue(std::shared_ptr<const offline::DiskSpaceSource>(disk)),
            external::plainDirectoryProvider.overrideWithValue(std::function<QString()>([] { return kPlainFolder; })),
            offline::folderPickerProvider.overrideWithValue(std::shared_ptr<offline::FolderPicker>(picker)),
            settings::playerGestureSettingsProvider.overrideWithValue(player::PlayerGestureSettings()),
            downloads::win::winDownloadsActionsProvider.overrideWith([this](Ref& ref) -> downloads::win::WinDownloadsActions* {
                actions = std::make_unique<TestActions>(ref.scope());
                return actions.get();
            }),
            downloads::win::winOfflineEngineFactoryProvider.overrideWithValue(downloads::win::WinOfflineEngineFactory([this] {
                auto made = std::make_unique<FakeDesktopEngine>();
                shownEngine = made.get();
                return std::unique_ptr<player::DesktopPlayerEngine>(std::move(made));
            })),
        });
        return {.size = size, .overrides = std::move(overrides), .rootFillsWindow = true};
    }
};

}  // namespace tavirelo::test
