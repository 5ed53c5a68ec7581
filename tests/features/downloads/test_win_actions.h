// The Windows downloads page's actions over the engine with failures and a held open where a test asks for
// them, a disk-space source that counts its readings, and a folder chooser that answers what the test set.
#pragma once

#include "features/downloads/windows/win_downloads_actions.h"
#include "core/offline/win_download_folder.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtCore/QSet>

namespace tavirelo::test {

using downloads::win::MoveReport;
using downloads::win::WinOfflineSession;
using offline::OfflineItem;

// Each call goes on to the core actions, so records and files really change. Injected failures are
// thrown before the core is called, which leaves the record as it was.
class TestActions final : public downloads::win::WinDownloadsActions {
public:
    explicit TestActions(ProviderScope& scope) : core_(scope) {}

    // Read by remove() and removeLocal() alike; the other actions ignore it.
    QSet<QString> failing;  // ids whose removal fails
    // Looked at once, when open() starts. Setting it back to false does not free a call that
    // already waits; releaseOpen() does.
    bool holdOpen = false;
    std::exception_ptr openFailure;
    // Works once for the object: the future stays finished, so a later open() passes straight
    // through even with holdOpen set.
    void releaseOpen() { released_.finish(); }

    QCoro::Task<> remove(QString id) override {
        // Thrown inside a coroutine, so the failure reaches the caller when it awaits the task, as
        // a failure of the core would.
        if (failing.contains(id)) throw Exception(QStringLiteral("Access is denied."));
        co_await core_.remove(id);
    }
    QCoro::Task<> removeLocal(QString id) override {
        if (failing.contains(id)) throw Exception(QStringLiteral("Access is denied."));
        co_await core_.removeLocal(id);
    }
    QCoro::Task<WinOfflineSession> open(OfflineItem record) override {
        if (holdOpen) {
            QFuture<void> released = released_.future();
            co_await released;
        }
        // Comes after the hold, so a test can look at the waiting state first and then see the
        // failure. It stays set, and each later open() fails too until the test clears it.
        if (openFailure) std::rethrow_exception(openFailure);
        co_return co_await core_.open(record);
    }
    QCoro::Task<> savePosition(QString id, double position, double duration) override {
        co_await core_.savePosition(id, position, duration);
    }
    QCoro::Task<> prioritize(QString id) override { co_await core_.prioritize(id); }
    QCoro::Task<> resume(QString id) override { co_await core_.resume(id); }
    QCoro::Task<> pause(QString id) override { co_await core_.pause(id); }
    QCoro::Task<MoveReport> moveAll(QString folder, QList<OfflineItem> records) override {
        co_return co_await core_.moveAll(folder, records);
    }
    QCoro::Task<> pauseAll(QList<OfflineItem> records) override { co_await core_.pauseAll(records); }
    QCoro::Task<> resumeAll(QList<OfflineItem> records) override { co_await core_.resumeAll(records); }

private:
    downloads::win::CoreWinDownloadsActions core_;
    // Started at once, so a call to open() that arrives before releaseOpen() gets a future that is
    // running and can be awaited.
    QPromise<void> released_ = [] {
        QPromise<void> promise;
        promise.start();
        return promise;
    }();
};

// The path is ignored: each folder reports the same 120 and 500 GiB. The counter is mutable
// because query() is const.
struct CountedDiskSpace final : offline::DiskSpaceSource {
    mutable int queries = 0;
    QCoro::Task<std::optional<offline::DiskSpace>> query(QString) const override {
        ++queries;
        co_return offline::DiskSpace{qint64(120) << 30, qint64(500) << 30};
    }
};

// Leaving `answer` unset stands for a chooser closed without a choice. The argument passed in is
// ignored.
struct ChosenFolder final : offline::FolderPicker {
    std::optional<QString> answer;
    QCoro::Task<std::optional<QString>> pick(std::optional<QString>) override { co_return answer; }
};

}  // namespace tavirelo::test
