#pragma once

// One run of a download record: asks for the file's address, checks the free space, fetches the file with
// ranged GETs from where an earlier run left off, writes it through the episode writer, records how far it
// got, retries lost connections, refreshes an expiring or refused address, checks the SHA-256, moves the
// file into place, fetches its subtitles and marks the record completed. The queue makes one task a run.
//
//     DownloadTask task(id, services);
//     const DownloadOutcome outcome = co_await task.run();    // task.stop() from elsewhere ends it early

#include "core/network/cancel_token.h"
#include "core/offline/download_http_client.h"
#include "core/offline/download_progress.h"
#include "core/offline/episode_writer.h"
#include "core/offline/offline_api.h"
#include "core/offline/offline_providers.h"
#include "core/offline/offline_store.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace tavirelo::offline {

enum class DownloadOutcome { completed, failed, paused, retryLater, stopped };

// The stem of the service's file name: the part after the last slash or backslash, every run of characters
// other than ASCII letters, digits, ".", "_" and "-" made one "-", cut at its last dot past the first
// character, "tap" when empty, at most 100 characters.
QString fileStem(const QString& serviceFileName);
// The episode file's name of a record: the stem, "-", eight hexadecimal digits of the record id's SHA-256 (two
// records never share files) and ".mkv", by the app's one rule of downloaded file names (`storage::safeFileName`:
// "_" in front of a name Windows would open as a device, such as "nul.tar-….mkv").
QString episodeFileName(const QString& serviceFileName, const QString& recordId);

struct DownloadTaskServices {
    OfflineStore* store = nullptr;
    std::shared_ptr<OfflineApi> api;
    const DownloadHttpClient* http = nullptr;
    std::shared_ptr<const FreeSpaceProvider> freeSpace;
    std::function<void(const DownloadProgress&)> progress;
    const Clock* clock = &SystemClock::instance();
    TimerFactory* timers = &SystemTimerFactory::instance();  // the waits between attempts
    // The writer of one run; a SpawningKxvWriter on the system's timers unless given.
    std::function<std::unique_ptr<KxvWriter>()> makeWriter;
};

class DownloadTask {
public:
    static constexpr qint64 kSpaceReserve = kFreeSpaceReserve;
    static constexpr int kMaxAttempts = 5;
    static constexpr int kMaxRefreshes = 3;
    static constexpr std::chrono::seconds kRetryStep{3};
    static constexpr std::chrono::seconds kExpiryMargin{30};
    static constexpr qint64 kBatchBytes = 512 * 1024;
    static constexpr qint64 kRecordBytes = 8 * 1024 * 1024;
    static constexpr std::chrono::seconds kRecordInterval{3};
    static constexpr std::chrono::seconds kSpeedWindow{5};
    static constexpr qint64 kSubtitleLimit = 20 * 1024 * 1024;

    DownloadTask(QString id, DownloadTaskServices services);
    virtual ~DownloadTask();
    DownloadTask(const DownloadTask&) = delete;
    DownloadTask& operator=(const DownloadTask&) = delete;

    // Fails only for errors that none of the failure codes covers (the queue records them as INTERNAL).
    virtual QCoro::Task<DownloadOutcome> run();
    // Ends the run (or the refresh) at its next step; a request in flight is cancelled.
    virtual void stop();
    // Replaces the subtitles of a completed record with the service's current ones; true when one was replaced.
    virtual QCoro::Task<bool> refreshSubtitle();

    const QString& id() const { return id_; }

protected:
    DownloadTask() = default;  // for stand-ins of the queue's tests

private:
    class Run;

    QString id_;
    DownloadTaskServices services_;
    network::CancelToken cancel_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tavirelo::offline
