#pragma once

// What the TV does when a storage location has no room for an episode: the no-space dialog's model and
// choices (delete watched episodes, save on another location, watch online), the flow that shows it for a
// record the engine paused because the disk filled up, the automatic freeing of watched episodes when the
// user allowed it, and the set of records already handled in this run, shared by the shell's listener and
// the TV downloads page.
//
//     if (!co_await tvAutoFreeForItem(scope, record)) co_await showTvNoSpaceForItem(dialogs, scope, record);

#include "core/offline/download_settings.h"
#include "features/downloads/tv/tv_download_plan.h"
#include "toolkit/scope/notifier_provider.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>

#include <optional>
#include <variant>

namespace tavirelo::downloads::tv {

// Store the episode on this plan's location.
struct TvUseLocation {
    TvLocationPlan plan;
    bool operator==(const TvUseLocation&) const = default;
};
// Delete these watched episodes.
struct TvFreeWatched {
    QList<OfflineItem> items;
    bool operator==(const TvFreeWatched&) const = default;
};
struct TvWatchOnline {
    bool operator==(const TvWatchOnline&) const = default;
};
using TvNoSpaceChoice = std::variant<TvUseLocation, TvFreeWatched, TvWatchOnline>;

struct TvNoSpaceOption {
    QString label;
    TvNoSpaceChoice choice;
};

// What the no-space dialog says and offers.
struct TvNoSpaceModel {
    QString episodeLabel;
    qint64 needBytes = 0;
    TvLocationPlan plan;                  // the location without room
    QList<OfflineItem> watched;           // the account's watched episodes there, oldest first
    QList<TvLocationPlan> alternatives;   // the other locations where it fits
    bool canWatchOnline = false;

    qint64 watchedBytes() const;
    // Five parts shown in order; the second in bold light text, the fourth in bold orange.
    QStringList messageParts() const;
    QList<TvNoSpaceOption> options() const;
};

// What the location picker shows.
struct TvConfirmDownloadModel {
    QString episodeLabel;
    QString subtitle;
    qint64 needBytes = 0;  // 0 or less: not known
    QList<TvLocationPlan> plans;
    std::optional<TvLocationPlan> preferred;
};

// What the TV download flows need of the view that started them.
class TvDownloadsDialogs {
public:
    virtual ~TvDownloadsDialogs() = default;

    virtual bool mounted() const = 0;
    virtual void push(const QString& location) = 0;
    // The picked plan; none when cancelled or dismissed with Back.
    virtual QCoro::Task<std::optional<TvLocationPlan>> pickLocation(TvConfirmDownloadModel model) = 0;
    // The chosen option; none when dismissed with Back.
    virtual QCoro::Task<std::optional<TvNoSpaceChoice>> showNoSpace(TvNoSpaceModel model) = 0;
};

// The records offered the no-space handling since the app started (nothing is stored on disk).
class TvNoSpaceNotified : public Notifier<QSet<QString>> {
    Q_OBJECT
public:
    using Notifier::Notifier;
    QSet<QString> build(Ref&) override { return {}; }
    // False when the id was already marked.
    bool mark(const QString& id);
};
inline const auto tvNoSpaceNotifiedProvider = NotifierProvider<TvNoSpaceNotified>("tvNoSpaceNotifiedProvider");

// The first plan whose location holds the record.
std::optional<TvLocationPlan> planOfItem(const QList<TvLocationPlan>& plans, const OfflineItem& record);

// The fitting plans of the other locations than `plan`'s.
QList<TvLocationPlan> fittingElsewhere(const QList<TvLocationPlan>& plans, const TvLocationPlan& plan);

// What the TV's download flows plan with: the locations measured afresh, every record, and the saved settings
// (the empty settings when they cannot be read).
struct TvStorageState {
    QList<StorageLocation> locations;
    QList<OfflineItem> records;
    offline::DownloadSettings settings;
};
QCoro::Task<TvStorageState> loadTvStorage(ProviderScope& scope);
// Deletes the records one after another; a failed deletion is skipped. Gives the bytes of those deleted.
QCoro::Task<qint64> deleteRecords(ProviderScope& scope, QList<OfflineItem> records);
// The signed-in account's id; empty when nobody is signed in.
QString downloadsAccountOf(ProviderScope& scope);

// For a record paused for lack of space: shows the dialog over the record's location and acts on the
// choice; none when dismissed or when there is no location.
QCoro::Task<std::optional<TvNoSpaceChoice>> showTvNoSpaceForItem(TvDownloadsDialogs& view, ProviderScope& scope,
                                                                 OfflineItem record);
// With "Tự xóa tập đã xem xong" on: deletes the account's oldest watched episodes on the record's location
// until it fits and resumes it. True only when the deletions freed enough.
QCoro::Task<bool> tvAutoFreeForItem(ProviderScope& scope, OfflineItem record);

}  // namespace tavirelo::downloads::tv
