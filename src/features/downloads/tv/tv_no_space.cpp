/*
 * Gets a download going again after it stopped for lack of space. Both ways start from
 * loadTvStorage, which measures the locations afresh, and compare the bytes still to fetch with
 * the plan of the record's location. tvAutoFreeForItem deletes watched episodes without asking
 * when the setting allows it; showTvNoSpaceForItem puts the choices to the user and carries out
 * the one picked. They share deleteRecords and the same check of the room left, so a record is
 * resumed after deletions only if these freed enough.
 */
#include "features/downloads/tv/tv_no_space.h"

#include "core/offline/offline_store.h"
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "data/downloads/downloads_bootstrap.h"
#include "data/downloads/downloads_service.h"
#include "data/format/formatting.h"
#include "toolkit/router/routes.h"

#include <algorithm>

namespace tavirelo::downloads::tv {

using offline::formatSize;

namespace {

// The record's metadata entry that decides whether watching online is offered, and that then forms
// the route to the episode; the two uses have to stay on the same key.
const QString kMovieAliasKey = QStringLiteral("movieAlias");

// What the record still downloads.
qint64 remainingBytesOf(const OfflineItem& record) {
    // Clamped because the size can be below the bytes fetched: a size of 0 with 50 MB on disk
    // would otherwise give -50 MB.
    return std::max<qint64>(0, record.sizeBytes - record.downloadedBytes);
}

// Whether the plan's location, measured before `freed` bytes went, is known to stay too small for `needed`
// bytes and the reserve.
bool tooLittleRoom(const TvLocationPlan& plan, qint64 freed, qint64 needed) {
    // Unknown free space gives false, so the resume is tried. With a reserve of 1 GB, 0.5 GB
    // available, 1 GB freed and 0.4 GB needed, 1.5 is not below 1.4 and there is room; an exact
    // match is enough too.
    return plan.availableBytes && *plan.availableBytes + freed < needed + kKeptFreeBytes;
}

}  // namespace

qint64 TvNoSpaceModel::watchedBytes() const {
    qint64 bytes = 0;
    for (const OfflineItem& record : watched) bytes += record.sizeBytes;
    return bytes;
}

QStringList TvNoSpaceModel::messageParts() const {
    const QString place = plan.location.kind == offline::StorageKind::internal ? QStringLiteral("TV")
                                                                               : QStringLiteral("ổ USB / thẻ nhớ");
    // Plain text and figures alternate: the sizes sit at indexes 1 and 3, so a view can set them
    // apart. Keep the order when changing the wording. Unknown free space reads as a size of 0.
    return {episodeLabel + QStringLiteral(" cần "), formatSize(needBytes),
            QStringLiteral(", ") + place + QStringLiteral(" chỉ còn "), formatSize(plan.availableBytes.value_or(0)),
            QStringLiteral(" (giữ lại 1 GB cho hệ thống).")};
}

// Deletion comes first, then one option per fitting location, then watching online. The list is
// empty when none applies. The second field of each option is the choice that showTvNoSpaceForItem
// later branches on, with the records or plan it acts upon.
QList<TvNoSpaceOption> TvNoSpaceModel::options() const {
    QList<TvNoSpaceOption> options;
    if (!watched.isEmpty())
        options.append({QStringLiteral("Xóa ") + QString::number(watched.size()) + QStringLiteral(" tập đã xem (giải phóng ") +
                            formatSize(watchedBytes()) + QStringLiteral(")"),
                        TvFreeWatched{watched}});
    for (const TvLocationPlan& other : alternatives)
        options.append({QStringLiteral("Lưu vào ") + lowerFirst(other.shortName) + QStringLiteral(" (còn ") +
                            formatSize(other.availableBytes.value_or(0)) + QStringLiteral(")"),
                        TvUseLocation{other}});
    if (canWatchOnline) options.append({QStringLiteral("Xem online, không tải"), TvWatchOnline{}});
    return options;
}

// True only for the call that adds the id, which makes it the deciding step when two listeners
// want to offer the same record. A changed copy is handed to setState instead of editing the set
// in place.
bool TvNoSpaceNotified::mark(const QString& id) {
    if (state().contains(id)) return false;
    QSet<QString> next = state();
    next.insert(id);
    setState(std::move(next));
    return true;
}

std::optional<TvLocationPlan> planOfItem(const QList<TvLocationPlan>& plans, const OfflineItem& record) {
    for (const TvLocationPlan& plan : plans)
        if (itemOnLocation(record, plan.location)) return plan;
    return std::nullopt;
}

QList<TvLocationPlan> fittingElsewhere(const QList<TvLocationPlan>& plans, const TvLocationPlan& plan) {
    QList<TvLocationPlan> others;
    // The record's own location is left out by id even if it fits, since moving there would change
    // nothing.
    for (const TvLocationPlan& each : plans)
        if (each.fits && each.location.id != plan.location.id) others.append(each);
    return others;
}

QCoro::Task<TvStorageState> loadTvStorage(ProviderScope& scope) {
    TvStorageState state;
    // Stale first, so that the free space is measured now.
    scope.invalidate(offline::storageLocationsProvider);
    // A failure to list the locations or read the records goes on to the caller; only the settings
    // below may fail, leaving their defaults.
    state.locations = co_await scope.future(offline::storageLocationsProvider);
    state.records = co_await scope.read(offline::offlineStoreProvider)->all();
    try {
        state.settings = co_await scope.future(offline::downloadSettingsProvider);
    } catch (...) {
    }
    co_return state;
}

// Deletes one record after another and goes on past a failure. The result counts successes only:
// of three episodes of 1 GB with one failing, it is 2 GB, which the callers need to judge the room
// left.
QCoro::Task<qint64> deleteRecords(ProviderScope& scope, QList<OfflineItem> records) {
    DownloadsService* service = scope.read(downloadsServiceProvider);
    qint64 freed = 0;
    for (const OfflineItem& record : records) {
        try {
            co_await service->deleteItem(record.id());
            freed += record.sizeBytes;
        } catch (...) {
        }
    }
    co_return freed;
}

QString downloadsAccountOf(ProviderScope& scope) {
    const std::optional<DownloadsUser> user = scope.read(downloadsUserProvider);
    return user ? user->id : QString();
}

QCoro::Task<std::optional<TvNoSpaceChoice>> showTvNoSpaceForItem(TvDownloadsDialogs& view, ProviderScope& scope,
                                                                 OfflineItem record) {
    const TvStorageState state = co_await loadTvStorage(scope);
    const qint64 needed = remainingBytesOf(record);
    const QList<TvLocationPlan> plans = planLocations(needed, state.records, state.locations, record.id());
    std::optional<TvLocationPlan> plan = planOfItem(plans, record);
    // A record on none of the listed locations is measured against the first plan, so the dialog
    // can still be shown.
    if (!plan && !plans.isEmpty()) plan = plans.first();
    // Loading took time, so the view is checked again before a dialog is opened on it.
    if (!plan || !view.mounted()) co_return std::nullopt;

    TvNoSpaceModel model{.episodeLabel = offline::episodeTitleOf(record),
                         .needBytes = needed,
                         .plan = *plan,
                         .watched = watchedOn(state.records, plan->location, downloadsAccountOf(scope)),
                         .alternatives = fittingElsewhere(plans, *plan),
                         .canWatchOnline = !offline::metaString(record, kMovieAliasKey).isEmpty()};
    const std::optional<TvNoSpaceChoice> choice = co_await view.showNoSpace(std::move(model));
    // Dismissed, also when the view went: nothing changed, and the scope may be going with the view.
    if (!choice) co_return std::nullopt;
    DownloadsService* service = scope.read(downloadsServiceProvider);
    // Points into choice, which lives in this coroutine's frame, so the items stay valid through
    // the awaits below.
    if (const auto* freeing = std::get_if<TvFreeWatched>(&*choice)) {
        // A deletion that failed may leave too little room: then the record stays paused for lack of space.
        const qint64 freed = co_await deleteRecords(scope, freeing->items);
        if (!tooLittleRoom(*plan, freed, needed)) co_await service->resume(record.id());
    } else if (const auto* elsewhere = std::get_if<TvUseLocation>(&*choice)) {
        const QList<OfflineItem> moved{record};
        // Named first: the call's default progress function would be a temporary of the awaited call.
        QCoro::Task<MoveSummary> moving = service->moveItems(moved, elsewhere->plan.location.path);
        co_await std::move(moving);
        // Only after the move has finished, so that the download goes on in the new place.
        co_await service->resume(record.id());
    } else if (view.mounted()) {
        view.push(Routes::watchEpisode(offline::metaString(record, kMovieAliasKey), record.episodeId));
    }
    // Reached after any of the three choices; a dismissed dialog has returned earlier and leaves
    // the measured values alone.
    scope.invalidate(offline::storageLocationsProvider);
    co_return choice;
}

// True means the record was resumed. False covers the setting being off, too little known and too
// little freed alike, and offerNoSpace then asks the user.
QCoro::Task<bool> tvAutoFreeForItem(ProviderScope& scope, OfflineItem record) {
    settings::AppSettings app;
    try {
        app = co_await scope.future(settings::appSettingsProvider);
    } catch (...) {
    }
    // Settings that couldn't be read leave the defaults in app, and this test goes by those.
    if (!app.autoDeleteWatched()) co_return false;

    const TvStorageState state = co_await loadTvStorage(scope);
    const qint64 needed = remainingBytesOf(record);
    const QList<TvLocationPlan> plans = planLocations(needed, state.records, state.locations, record.id());
    const std::optional<TvLocationPlan> plan = planOfItem(plans, record);
    // Stricter than the dialog: no fallback to another plan, and unknown free space ends it,
    // because nothing should be deleted unasked on a guess.
    if (!plan || !plan->availableBytes) co_return false;
    const qint64 available = *plan->availableBytes;
    const QList<OfflineItem> toFree =
        pickWatchedToFree(watchedOn(state.records, plan->location, downloadsAccountOf(scope)), available, needed);
    if (toFree.isEmpty()) co_return false;

    const qint64 freed = co_await deleteRecords(scope, toFree);
    // Before the check below, so the page gets new figures even when the freed space falls short.
    scope.invalidate(offline::storageLocationsProvider);
    // A deletion that failed may leave too little room: then the user is asked instead.
    if (tooLittleRoom(*plan, freed, needed)) co_return false;
    co_await scope.read(downloadsServiceProvider)->resume(record.id());
    co_return true;
}

}  // namespace tavirelo::downloads::tv
