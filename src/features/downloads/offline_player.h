#pragma once

// Plays a downloaded episode: opens the record's files, hands them to a new player engine, keeps the watch
// position in the record (every 15 s of position reports, at the end and at close), reports the position to
// the service when the account is online, and counts the time actually played into the offline watch-time
// ledger, which it sends when online.
//
//     OfflinePlayer* player = scope.read(offlinePlayerProvider);
//     co_await player->play(record);   // OfflinePlayException with the viewer's message on failure

#include "core/offline/offline_manager.h"
#include "core/player/player_contract.h"
#include "data/downloads/downloads_service.h"
#include "data/downloads/offline_tuvi_ledger.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::downloads {

// Why a downloaded episode could not be played; the message is for the viewer.
class OfflinePlayException : public Exception {
public:
    using Exception::Exception;
    QString toString() const override { return QStringLiteral("OfflinePlayException(") + message() + QLatin1Char(')'); }
};

// The request an engine opens for a downloaded record and the file locations its playback opened.
player::PlaybackRequest offlinePlaybackRequest(const OfflineItem& record, const std::optional<QUrl>& dialogSubtitle,
                                               const std::optional<QUrl>& infoSubtitle,
                                               const std::optional<QUrl>& subtitle, const QUrl& video);

using OfflineEngineFactory = std::function<std::unique_ptr<player::PlayerEngine>()>;

struct OfflinePlayerServices {
    offline::OfflineManager* manager = nullptr;
    // The service and the ledger as they are at the call (a provider scope replaces them when it rebuilds);
    // a call fails once they are gone for good.
    std::function<DownloadsService*()> service;
    OfflineEngineFactory makeEngine;
    std::function<OfflineTuviLedger*()> ledger;
    // Sends the ledger for the user (the signed-in one when none) when the account is online.
    std::function<QCoro::Task<>(std::optional<QString> userId)> flushIfOnline;
    // The session (not the network) allows calls to the service.
    std::function<bool()> canUseNet;
    std::function<QCoro::Task<>(QString episodeId, qint64 positionSec, qint64 durationSec)> reportProgress;
    const Clock* clock = nullptr;
};

class OfflinePlayer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSaveInterval{15};
    // Position steps counted as played when the wall clock did not move (a coarse clock).
    static constexpr double kLongestPositionStepSec = 120;
    static inline const QString kCannotOpenFile =
        QStringLiteral("Không mở được file đã tải (thẻ nhớ đã rút hoặc file hỏng).");
    static inline const QString kCannotStartPlayer = QStringLiteral("Không mở được trình phát.");

    explicit OfflinePlayer(OfflinePlayerServices services, QObject* parent = nullptr);
    ~OfflinePlayer() override;

    // Stops what plays, then plays the record. Fails with OfflinePlayException.
    QCoro::Task<> play(OfflineItem record);
    // Counts the time played and releases the playback, without saving the position or reporting it.
    QCoro::Task<> stop();
    // Deletes the record through the service, stopping its playback first when it is the one open (its files
    // are going). Fails as the deletion does.
    QCoro::Task<> deleteRecord(DownloadsService& service, QString recordId);
    // Ends the player for good (its owner goes): the time played so far goes to the ledger and the position is
    // saved, both issued before this returns, so they land even when the services go right after; then the
    // playback is released. Nothing of the player runs afterwards.
    void close();
    // The id of the record that is open, none when idle.
    std::optional<QString> openRecordId() const { return recordId_; }

signals:
    void openRecordChanged();

private:
    void onEvent(const player::PlayerEvent& event);
    void countPlayedUpTo(double positionSec);
    QCoro::Task<> recordPlayed(bool finishing);
    QCoro::Task<> save();
    QCoro::Task<> finish();
    QCoro::Task<> stopInternally();
    QCoro::Task<> flushIfOnline(std::optional<QString> owner);
    bool active() const { return playback_.has_value() || engine_ != nullptr; }
    void startRun(double positionSec);
    void endRun();

    OfflinePlayerServices services_;
    std::optional<offline::OfflinePlayback> playback_;
    std::unique_ptr<player::PlayerEngine> engine_;
    QMetaObject::Connection subscription_;
    std::optional<QString> recordId_;
    std::optional<QString> episodeId_;
    std::optional<QString> owner_;
    double positionSec_ = 0;
    double durationSec_ = 0;
    player::PlayerState state_ = player::PlayerState::opening;
    QDateTime lastSave_ = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    std::optional<QDateTime> playingSince_;
    std::optional<double> playingSincePositionSec_;
    qint64 unreportedMs_ = 0;
    LifeGuard life_;  // disposed by close()
};

}  // namespace tavirelo::downloads
