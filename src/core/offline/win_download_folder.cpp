#include "core/offline/win_download_folder.h"

#include <QtCore/QFileInfo>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QCoro/QCoroFuture>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::offline {
namespace {

constexpr int kInitialFolderTries = 6;

// The answer of `exists` within `wait`, none when the thread has not answered by then (the thread is left to
// end on its own: a drive that hangs is never waited for) or failed.
QCoro::Task<std::optional<bool>> askWithin(FolderExists exists, QString folder, std::chrono::milliseconds wait) {
    auto answer = std::make_shared<QPromise<std::optional<bool>>>();
    auto answered = std::make_shared<std::atomic_flag>();
    const auto settle = [answer, answered](std::optional<bool> value) {
        if (answered->test_and_set()) return;
        answer->addResult(value);
        answer->finish();
    };
    QFuture<std::optional<bool>> future = answer->future();
    answer->start();
    QThread* worker = QThread::create([settle, exists, folder] {
        std::optional<bool> found;
        try {
            found = exists(folder);
        } catch (...) {
            found.reset();
        }
        settle(found);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    QTimer::singleShot(wait, [settle] { settle(std::nullopt); });
    co_return co_await future;
}

}  // namespace

QCoro::Task<std::optional<QString>> WinDownloadFolderController::build(Ref& ref) {
    ref.watch(downloadSettingsProvider);
    const DownloadSettings settings = co_await ref.future(downloadSettingsProvider);
    if (!settings.dir || settings.dir->trimmed().isEmpty()) co_return std::nullopt;
    co_return normalizeWinDir(*settings.dir);
}

QCoro::Task<> WinDownloadFolderController::set(QString folder) {
    const AliveToken alive = this->alive();
    const QString normal = normalizeWinDir(folder);
    const FolderAccessKeeper keep = ref().read(folderAccessKeeperProvider);
    co_await keep(normal);
    if (!alive) co_return;
    DownloadSettingsNotifier* settings = ref().notifier(downloadSettingsProvider);
    co_await settings->setLocation(normal, kWinFolderStorageId);
    if (alive) setState(AsyncValue<std::optional<QString>>::data(normal));
}

bool folderExists(const QString& folder) { return QFileInfo(folder).isDir(); }

QCoro::Task<std::optional<QString>> safeInitialFolder(std::optional<QString> initial, FolderExists exists,
                                                      std::chrono::milliseconds wait) {
    if (!initial || initial->trimmed().isEmpty()) co_return std::nullopt;
    if (initial->startsWith(u"\\\\"_s)) co_return std::nullopt;
    QString folder = normalizeDir(*initial);
    try {
        for (int attempt = 0; attempt < kInitialFolderTries; ++attempt) {
            const std::optional<bool> found = co_await askWithin(exists, folder, wait);
            if (!found) co_return std::nullopt;
            if (*found) co_return folder;
            const QString parent = normalizeDir(QFileInfo(folder).path());
            if (parent == folder) co_return std::nullopt;
            folder = parent;
        }
    } catch (...) {
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

}  // namespace tavirelo::offline
