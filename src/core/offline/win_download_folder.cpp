/*
 * Loads and saves the user's download folder and works out where a folder chooser may open. The
 * controller reads its value from the download settings, trimmed of blank choices and in normal
 * form. Saving runs in a fixed order: keep access to the folder, write the settings, then publish
 * the new value. The starting folder is found separately, by a walk on a worker thread under a
 * time limit.
 */
#include "core/offline/win_download_folder.h"

#include "toolkit/async/worker_thread.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::offline {
namespace {

constexpr int kInitialFolderTries = 6;

}  // namespace

QCoro::Task<std::optional<QString>> WinDownloadFolderController::build(Ref& ref) {
    ref.watch(downloadSettingsProvider);
    const DownloadSettings settings = co_await ref.future(downloadSettingsProvider);
    if (!settings.dir || settings.dir->trimmed().isEmpty()) co_return std::nullopt;
    co_return normalizeWinDir(*settings.dir);
}

QCoro::Task<> WinDownloadFolderController::set(QString folder) {
    // A wait may outlast the controller, so the token is taken before the first one and checked
    // after each before `this` is used again.
    const AliveToken alive = this->alive();
    const QString normal = normalizeWinDir(folder);
    const FolderAccessKeeper keep = ref().read(folderAccessKeeperProvider);
    co_await keep(normal);
    if (!alive) co_return;
    DownloadSettingsNotifier* settings = ref().notifier(downloadSettingsProvider);
    co_await settings->setLocation(normal, kWinFolderStorageId);
    if (alive) setState(AsyncValue<std::optional<QString>>::data(normal));
}

QCoro::Task<std::optional<QString>> safeInitialFolder(std::optional<QString> initial, FolderExists exists,
                                                      std::chrono::milliseconds wait) {
    if (!initial || initial->trimmed().isEmpty()) co_return std::nullopt;
    if (initial->startsWith(u"\\\\"_s)) co_return std::nullopt;
    const QString folder = normalizeDir(*initial);
    std::function<std::optional<QString>()> walk = [folder, exists] {
        return existingAncestor(folder, kInitialFolderTries, exists);
    };
    try {
        QCoro::Task<std::optional<std::optional<QString>>> walking =
            runOnWorkerThreadWithin<std::optional<QString>>(wait, std::move(walk));
        const std::optional<std::optional<QString>> found = co_await std::move(walking);
        // The outer optional is empty when the time ran out, the inner one when the walk found no
        // existing folder.
        if (!found || !*found) co_return std::nullopt;
        co_return normalizeDir(**found);
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace tavirelo::offline
