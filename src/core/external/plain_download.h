#pragma once

// Saving an episode as one plain Matroska file in the user's download folder, outside the offline engine: no
// record, no queue. Three roads by the external link: an MKV source is downloaded directly; an HLS source with
// a server copy waits for the server's preparation and downloads the copy; an HLS source without one (or whose
// server preparation is switched off) is remuxed here with ffmpeg. One download per episode at a time, several
// episodes at once; the state of each episode is kept for the whole run.

#include "core/external/external_link.h"
#include "core/external/hls_remuxer.h"
#include "core/external/plain_downloader.h"
#include "core/external/plain_file.h"
#include "core/network/cancel_token.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::external {

enum class PlainDownloadStatus { preparing, downloading, done, failed, cancelled };

struct PlainDownloadState {
    PlainDownloadStatus status = PlainDownloadStatus::preparing;
    qint64 received = 0;
    std::optional<qint64> total;
    std::optional<double> storedFraction;  // given directly: the server's percent, the remux's time
    std::optional<QString> filePath;       // once done
    std::optional<QString> message;        // the failure, or a note while the server prepares

    // The stored fraction, else received / total within 0..1, else none.
    std::optional<double> fraction() const;
    bool isRunning() const {
        return status == PlainDownloadStatus::preparing || status == PlainDownloadStatus::downloading;
    }
};

// The note of a preparation state while waiting.
QString remuxStateNote(const QString& state);

class PlainDownloadController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kServerDeadline{2700};
    static constexpr int kFailedPollsLimit = 5;

    struct Services {
        ExternalLinkService* links = nullptr;
        PlainDownloader* downloader = nullptr;
        PlainSinkFactory* sinks = nullptr;
        std::function<QString()> folder;                        // where a local remux writes
        std::function<std::optional<QString>()> findFfmpeg;
        std::function<std::shared_ptr<HlsRemuxer>()> makeRemuxer;
        QSslConfiguration remuxTls;                             // the player's roots: every request of a local remux
        const Clock* clock = &SystemClock::instance();
        TimerFactory* timers = &SystemTimerFactory::instance();
        std::chrono::milliseconds pollInterval{2000};
    };

    explicit PlainDownloadController(Services services, QObject* parent = nullptr);

    // Runs the episode's download to its end; ignored while that episode's download runs. Never throws.
    QCoro::Task<> start(QString fileTitle, QString episodeId);
    void cancel(const QString& episodeId);

    std::optional<PlainDownloadState> state(const QString& episodeId) const;
    const QHash<QString, PlainDownloadState>& states() const { return states_; }

signals:
    void stateChanged(const QString& episodeId);

private:
    void set(const QString& episodeId, PlainDownloadState state);
    PlainDownloadState last(const QString& episodeId) const { return states_.value(episodeId); }
    QCoro::Task<std::optional<RemuxStatus>> waitForServer(QString episodeId, QString fileTitle, ExternalLink link,
                                                          network::CancelToken token);
    QCoro::Task<> remuxLocally(QString episodeId, QString fileTitle, ExternalLink link, network::CancelToken token);
    QCoro::Task<> downloadDirect(QString episodeId, QString fileTitle, QString address, std::optional<qint64> expected,
                                 network::CancelToken token);

    Services services_;
    QHash<QString, PlainDownloadState> states_;
    QHash<QString, network::CancelToken> tokens_;
    QHash<QString, std::shared_ptr<HlsRemuxer>> remuxers_;
};

}  // namespace tavirelo::external
