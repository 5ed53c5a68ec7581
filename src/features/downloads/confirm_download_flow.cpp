/*
 * Runs the download request as one coroutine with early exits: a gate that fails shows a page or a
 * question and ends with false. Once past the gates it gathers the locations, network, display
 * capabilities and records, hands them to a sheet model as a snapshot, and waits for the sheet's
 * count. A failed storage read ends the flow, while the later reads fall back to defaults. After
 * the waits the view is checked for still being mounted before it is used again.
 */
#include "features/downloads/confirm_download_flow.h"

#include "core/offline/download_engine.h"
#include "core/offline/download_settings.h"
#include "core/offline/win_download_folder.h"
#include "core/offline/record_helpers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/downloads_list_rules.h"

#include <QtCore/QPointer>

namespace tavirelo::downloads {

namespace {

// The button pair of questions that only inform: whichever is pressed, nothing further happens.
const QString kUnderstood = QStringLiteral("Đã hiểu");
const QString kClose = QStringLiteral("Đóng");

}  // namespace

QCoro::Task<std::optional<qint64>> savedFolderFreeBytes(std::shared_ptr<const offline::FreeSpaceProvider> space,
                                                        offline::DownloadSettings settings) {
    // The tests also guard the dereference of the folder path below.
    if (!settings.hasLocation() || settings.storageId != offline::kWinFolderStorageId) co_return std::nullopt;
    co_return co_await space->freeBytes(*settings.dir);
}

QCoro::Task<QList<offline::StorageLocation>> readDownloadLocations(ProviderScope& scope,
                                                                   QList<offline::StorageLocation> listed,
                                                                   offline::DownloadSettings settings) {
    // The scope is used only here, before the wait. From then on the task holds its own share of
    // the free-space provider.
    QCoro::Task<std::optional<qint64>> measuring = savedFolderFreeBytes(scope.read(offline::freeSpaceProvider), settings);
    const std::optional<qint64> savedFree = co_await std::move(measuring);
    co_return downloadLocations(listed, settings, savedFree);
}

QCoro::Task<> showVipInvite(DownloadsView& view, ProviderScope& scope, QString message) {
    const bool payments = scope.read(downloadsFeaturesProvider).paymentsEnabled;
    const QString text = payments ? message : message + QStringLiteral(" Mua VIP trong app sắp mở.");
    const DownloadsQuestion invite{QStringLiteral("Cần VIP để tải phim"), text,
                                   payments ? QStringLiteral("Mua VIP") : kUnderstood,
                                   payments ? QStringLiteral("Để sau") : kClose};
    const bool confirmed = co_await view.confirm(invite);
    // Without payments the confirm button reads "Đã hiểu" and still confirms, so payments is
    // tested again to keep that press from opening the purchase page.
    if (confirmed && payments && view.mounted()) view.push(QStringLiteral("/mua-vip"));
}

// The title and episodes are taken by value so that they last across the waits; the view and scope
// are references the caller must keep alive until the task ends.
QCoro::Task<bool> showConfirmDownload(DownloadsView& view, ProviderScope& scope, MovieDetail detail, QList<Episode> episodes) {
    // The value is dropped: the read is there for what building the provider does.
    scope.read(downloadsBootstrapProvider);
    const std::optional<DownloadsUser> user = scope.read(downloadsUserProvider);
    if (!user) {
        view.push(QStringLiteral("/dang-nhap"));
        co_return false;
    }
    if (!scope.read(downloadsFeaturesProvider).offlineEnabled) {
        const DownloadsQuestion switchedOff{QStringLiteral("Tải offline đang tạm tắt"),
                                            QStringLiteral("Máy chủ đang tạm tắt tải phim về máy. Bạn vẫn xem được các tập đã tải và xem trực tuyến."),
                                            kUnderstood, kClose};
        co_await view.confirm(switchedOff);
        co_return false;
    }
    if (!user->vip) {
        co_await showVipInvite(view, scope);
        co_return false;
    }
    // The user id selects the account's records and is passed along when queueing, so an empty one
    // cannot go further.
    if (user->offline || user->id.isEmpty()) {
        const DownloadsQuestion needsNetwork{QStringLiteral("Cần có mạng để tải"),
                                             QStringLiteral("App chưa kết nối được máy chủ. Hãy kiểm tra mạng rồi thử lại."), kUnderstood, kClose};
        co_await view.confirm(needsNetwork);
        co_return false;
    }

    QList<offline::StorageLocation> locations;
    offline::DownloadSettings settings;
    // C++ allows no co_await inside a catch handler, so the failure leaves the block as a flag and
    // the question is asked afterwards.
    bool storageRead = true;
    try {
        // Drops the cached list so that the locations are read anew for this sheet.
        scope.invalidate(offline::storageLocationsProvider);
        const QList<offline::StorageLocation> listed = co_await scope.future(offline::storageLocationsProvider);
        settings = co_await scope.future(offline::downloadSettingsProvider);
        locations = co_await readDownloadLocations(scope, listed, settings);
    } catch (...) {
        storageRead = false;
    }
    if (!storageRead) {
        const DownloadsQuestion storageUnread{QStringLiteral("Không mở được nơi lưu"),
                                              QStringLiteral("Không đọc được bộ nhớ của máy. Thử lại sau."), kUnderstood,
                                              kClose};
        if (view.mounted()) co_await view.confirm(storageUnread);
        co_return false;
    }
    std::optional<offline::StorageLocation> location = offline::pickLocation(locations, settings.dir, settings.storageId);
    if (!location || !view.mounted()) co_return false;
    if (!settings.hasLocation()) {
        // The picker shows only when there is a real choice; a single location is saved without
        // asking. Dismissing the picker ends the flow with nothing saved.
        if (locations.size() > 1) {
            location = co_await view.pickStorage(locations, *location, QStringLiteral("Lưu ở đây và tải"));
            if (!location) co_return false;
        }
        // Saved before the sheet opens, so closing the sheet without downloading still keeps this
        // location for next time.
        co_await scope.notifier(offline::downloadSettingsProvider)->setLocation(location->path, location->id);
    }

    // If the kind cannot be read it stays "other", which the sheet treats as metered.
    offline::NetworkKind network = offline::NetworkKind::other;
    try {
        network = co_await scope.read(offline::networkKindProvider)->current();
    } catch (...) {
    }
    player::DisplayCaps caps = player::defaultDisplayCaps;
    try {
        caps = co_await scope.read(downloadDisplayCapsProvider)->read();
    } catch (...) {
    }
    // If the store cannot be read the list stays empty: no episode then shows as downloaded or
    // queued, and no pending bytes are counted.
    QList<OfflineItem> records;
    try {
        records = co_await scope.read(offline::offlineStoreProvider)->all();
    } catch (...) {
    }
    if (!view.mounted()) co_return false;

    // The account's own records decide the episode states; the full list goes along too, because
    // other accounts' downloads fill the same folder.
    QList<OfflineItem> own;
    for (const OfflineItem& record : records)
        if (offline::ownedBy(record, user->id)) own.append(record);
    DownloadsService* service = scope.read(downloadsServiceProvider);
    offline::DownloadSettingsNotifier* saved = scope.notifier(offline::downloadSettingsProvider);
    // The model lives in this coroutine's frame and the view gets only a pointer, which is valid
    // until this function returns.
    ConfirmDownloadSheetModel sheet(
        ConfirmDownloadInputs{detail, episodes, locations, location->id, network,
                              scope.read(offline::downloadQueueProvider)->isWifiOnly(), caps, layout::DeviceKind::desktop,
                              own, records, user->id},
        ConfirmDownloadActions{
            .saveLocation = [saved](QString folder, QString storageId) -> QCoro::Task<> {
                co_await saved->setLocation(folder, storageId);
            },
            .enqueue = [service](QString folder, MovieDetail title, QList<DownloadPick> picks, QString userId,
                                 bool allowCellular) -> QCoro::Task<int> {
                co_return co_await service->enqueue(folder, title, picks, userId, allowCellular);
            }});
    const std::optional<int> count = co_await view.showConfirmSheet(&sheet);
    // No count and a count of zero both mean that nothing was queued.
    if (!count || *count <= 0) co_return false;
    // Only the snack bar depends on the view; the result is true even if the page has gone.
    if (view.mounted())
        view.showSnackBar(QStringLiteral("Đã thêm %1 tập vào hàng đợi tải").arg(*count), QStringLiteral("Xem"),
                          QStringLiteral("/da-tai"));
    co_return true;
}

}  // namespace tavirelo::downloads
