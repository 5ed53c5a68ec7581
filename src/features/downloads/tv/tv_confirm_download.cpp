/*
 * Runs the whole start of a TV download as one coroutine. Cheap refusals come first (feature,
 * stream type, account, existing record), then a loop measures the storage and opens one of two
 * dialogs until a target location is known or the user leaves. Freeing space sends the loop round
 * again on new figures. Only after that is the episode queued and the folder remembered, so an
 * early exit leaves the queue and the saved location as they were.
 */
#include "features/downloads/tv/tv_confirm_download.h"

#include "core/offline/offline_store.h"
#include "core/offline/record_helpers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "data/downloads/downloads_service.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace tavirelo::downloads::tv {

QString tvEpisodeLabel(const Episode& episode) {
    QString text = episode.title.trimmed();
    if (text.isEmpty()) text = episode.alias.trimmed();
    if (text.isEmpty()) return QStringLiteral("Tập");
    // Compiled once, on first use. The anchors require digits throughout, so "12" gets the prefix
    // while "12A" stays as it is.
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    return digitsOnly.match(text).hasMatch() ? QStringLiteral("Tập ") + text : text;
}

QString tvConfirmSubtitle(qsizetype planCount, const QString& title, const QString& variant, double durationSec) {
    QStringList parts;
    if (!title.isEmpty()) parts.append(title);
    // Rounded to whole minutes: 1430 seconds is 23.8 minutes and shows as 24. A duration of 0
    // counts as unknown and is left out.
    if (durationSec > 0)
        parts.append(QString::number(static_cast<qint64>(std::round(durationSec / 60.0))) + QStringLiteral(" phút"));
    if (!variant.isEmpty()) parts.append(variant);
    if (planCount == 1) parts.append(QStringLiteral("Nơi lưu:"));
    else if (planCount >= 2) parts.append(QStringLiteral("Chọn nơi lưu:"));
    return parts.join(QStringLiteral(" · "));
}

// view and scope are references used after each suspension, so both must outlive the task; the
// other arguments are copies kept in the coroutine frame.
QCoro::Task<TvDownloadOutcome> showTvConfirmDownload(TvDownloadsDialogs& view, ProviderScope& scope, Episode episode,
                                                     MovieDetail title, EpisodeSource source, QString variant) {
    if (!scope.read(downloadsFeaturesProvider).offlineEnabled || source.isHls()) co_return TvDownloadOutcome::unavailable;
    // Read once: the ownership checks and the queued record all use this account, even if the
    // signed-in user changes while a dialog is open.
    const std::optional<DownloadsUser> user = scope.read(downloadsUserProvider);
    if (!user) co_return TvDownloadOutcome::needsSignIn;
    if (!user->vip) co_return TvDownloadOutcome::needsVip;
    // The value is dropped; the read itself is what counts, and it comes before the store is asked
    // for the record.
    scope.read(downloadsBootstrapProvider);

    // A failed record never blocks, nor does another account's: queueing replaces it.
    const std::optional<OfflineItem> existing =
        co_await scope.read(offline::offlineStoreProvider)->get(OfflineItem::makeId(episode.id, source.id));
    if (existing && existing->status != offline::OfflineStatus::failed && offline::ownedBy(*existing, user->id))
        co_return TvDownloadOutcome::alreadyDownloaded;

    const QString label = tvEpisodeLabel(episode);
    const qint64 needed = source.sizeBytes;
    std::optional<TvLocationPlan> target;
    while (!target) {
        if (!view.mounted()) co_return TvDownloadOutcome::cancelled;
        const TvStorageState state = co_await loadTvStorage(scope);
        const QList<TvLocationPlan> plans = planLocations(needed, state.records, state.locations);
        const std::optional<TvLocationPlan> primary = primaryPlan(plans, state.settings.dir, state.settings.storageId);
        // Checked again because the page may have closed while the storage was being read. An
        // empty plan list also ends here, as it has no primary plan.
        if (!view.mounted() || !primary) co_return TvDownloadOutcome::cancelled;

        // The primary plan alone selects the dialog: if the saved location is full, the no-space
        // dialog opens even when another drive has room, and offers that drive as an alternative.
        if (primary->fits) {
            TvConfirmDownloadModel picker{
                .episodeLabel = label,
                .subtitle = tvConfirmSubtitle(plans.size(), title.card.title, variant,
                                              source.durationSec > 0 ? source.durationSec : episode.durationSec()),
                .needBytes = needed,
                .plans = plans,
                .preferred = preferredPlan(plans, state.settings.dir, state.settings.storageId)};
            target = co_await view.pickLocation(std::move(picker));
            if (!target) co_return TvDownloadOutcome::cancelled;
            continue;
        }
        TvNoSpaceModel noSpace{.episodeLabel = label,
                               .needBytes = needed,
                               .plan = *primary,
                               .watched = watchedOn(state.records, primary->location, user->id),
                               .alternatives = fittingElsewhere(plans, *primary),
                               .canWatchOnline = true};
        const std::optional<TvNoSpaceChoice> choice = co_await view.showNoSpace(std::move(noSpace));
        if (!choice) co_return TvDownloadOutcome::cancelled;
        if (std::holds_alternative<TvWatchOnline>(*choice)) co_return TvDownloadOutcome::watchOnline;
        if (const auto* freeing = std::get_if<TvFreeWatched>(&*choice)) {
            // Planned again on locations measured afresh: the picker shows when room was made.
            co_await deleteRecords(scope, freeing->items);
            continue;
        }
        // The other two alternatives were handled above. A new one in TvNoSpaceChoice needs its
        // own branch before this line, or std::get throws.
        target = std::get<TvUseLocation>(*choice).plan;
    }

    const QList<DownloadPick> picks{DownloadPick{episode, source, variant}};
    const QString folder = target->location.path;
    co_await scope.read(downloadsServiceProvider)->enqueue(folder, title, picks, user->id, false);
    // The episode is already queued, so failing to save the default location must not turn the
    // outcome into an error.
    try {
        co_await scope.notifier(offline::downloadSettingsProvider)->setLocation(folder, target->location.id);
    } catch (...) {
    }
    // Runs whether or not the save succeeded, so locations read before this download are not kept
    // in use.
    scope.invalidate(offline::storageLocationsProvider);
    co_return TvDownloadOutcome::queued;
}

}  // namespace tavirelo::downloads::tv
