#pragma once

// What the Windows downloads page changes and reads of the download engine: the actions (delete, open for
// playback, save the watch position, pause, resume, download first, move every download to another folder,
// pause or resume them all), the live list of every record, and the disk space of a folder's volume. The
// page reads the actions at the moment it uses them.
//
//     WinDownloadsActions* actions = scope.read(winDownloadsActionsProvider);
//     const WinOfflineSession session = co_await actions->open(record);   // describeOpenError on failure
//     ...
//     co_await session.close();

#include "core/offline/folder_move.h"
#include "core/offline/offline_providers.h"
#include "features/downloads/windows/win_downloads_texts.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace tavirelo::downloads::win {

using offline::MoveReport;

// One opened downloaded episode; whoever holds it calls `close` once, which releases it. The locations are
// file addresses; the dialogue and info subtitles come both or neither.
struct WinOfflineSession {
    QUrl video;
    std::optional<QUrl> subtitle;
    std::optional<QUrl> dialogue;
    std::optional<QUrl> info;
    std::function<QCoro::Task<>()> close;
};

// Every operation completes when its work is done; failures of the engine pass through unchanged.
class WinDownloadsActions {
public:
    virtual ~WinDownloadsActions() = default;

    // The running record is cancelled (stopped, files and record removed); any other loses its files and record.
    virtual QCoro::Task<> remove(QString id) = 0;
    // Another account's record: paused first when it runs, then its files and record are removed.
    virtual QCoro::Task<> removeLocal(QString id) = 0;
    // A completed record's files, opened for playback.
    virtual QCoro::Task<WinOfflineSession> open(OfflineItem record) = 0;
    // Stores the position and the duration it was watched against; a position of 0 or less stores nothing.
    virtual QCoro::Task<> savePosition(QString id, double positionSec, double durationSec) = 0;
    virtual QCoro::Task<> prioritize(QString id) = 0;
    // Also retries a failed record.
    virtual QCoro::Task<> resume(QString id) = 0;
    virtual QCoro::Task<> pause(QString id) = 0;
    // Moves every record outside `folder` there, the active downloads paused meanwhile and resumed after,
    // however the move ends.
    virtual QCoro::Task<MoveReport> moveAll(QString folder, QList<OfflineItem> records) = 0;
    // Pauses the list's queued records, the queue's running download (whoever owns it) and the records the
    // list still marks downloading.
    virtual QCoro::Task<> pauseAll(QList<OfflineItem> records) = 0;
    // Resumes the list's paused records in order; failed ones stay.
    virtual QCoro::Task<> resumeAll(QList<OfflineItem> records) = 0;
};

// The actions over the engine's providers, each read at the moment of the call.
class CoreWinDownloadsActions final : public WinDownloadsActions {
public:
    explicit CoreWinDownloadsActions(ProviderScope& scope) : scope_(&scope) {}

    QCoro::Task<> remove(QString id) override;
    QCoro::Task<> removeLocal(QString id) override;
    QCoro::Task<WinOfflineSession> open(OfflineItem record) override;
    QCoro::Task<> savePosition(QString id, double positionSec, double durationSec) override;
    QCoro::Task<> prioritize(QString id) override;
    QCoro::Task<> resume(QString id) override;
    QCoro::Task<> pause(QString id) override;
    QCoro::Task<MoveReport> moveAll(QString folder, QList<OfflineItem> records) override;
    QCoro::Task<> pauseAll(QList<OfflineItem> records) override;
    QCoro::Task<> resumeAll(QList<OfflineItem> records) override;

private:
    QCoro::Task<> resumeEach(QStringList ids);

    QPointer<ProviderScope> scope_;
};

inline const auto winDownloadsActionsProvider = Provider<WinDownloadsActions*>(
    "winDownloadsActionsProvider",
    [](Ref& ref) -> std::unique_ptr<WinDownloadsActions> { return std::make_unique<CoreWinDownloadsActions>(ref.scope()); });

// Every record of every account in queue order: the store's list at once, then read again after each change
// of the store, one read a change, in order. A failed read keeps the last list beside the failure.
void streamWinOfflineItems(Ref& ref, StreamSink<QList<OfflineItem>> sink);
inline const auto winOfflineItemsProvider =
    StreamProvider<QList<OfflineItem>>("winOfflineItemsProvider", streamWinOfflineItems);

// The volume space of a folder; none when it cannot be read. Dropped when no view watches it.
QCoro::Task<std::optional<offline::DiskSpace>> readWinDiskSpace(Ref& ref, QString folder);
inline const auto winDiskSpaceProvider = FutureProvider<std::optional<offline::DiskSpace>>::family<QString>(
    QStringLiteral("winDiskSpaceProvider"), [](Ref& ref, const QString& folder) { return readWinDiskSpace(ref, folder); },
    AutoDispose);

}  // namespace tavirelo::downloads::win
