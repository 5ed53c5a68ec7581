/*
 * Gathers what the title page shows beside the title record by watching other providers and
 * repositories through a Ref. The pure functions at the top reduce records and sources to display
 * values, and the download provider passes its snapshot and account id to one of them. Loaders
 * that need a viewer watch the signed-in id first and yield an empty result without one. Progress
 * and VIP price swallow failures into empty results, while the favourite notifier lets them reach
 * the caller after restoring its flag.
 */
#include "features/movie/title_providers.h"

#include "core/config/app_config_provider.h"
#include "core/offline/record_helpers.h"
#include "data/account/account_providers.h"
#include "data/downloads/downloads_service.h"
#include "data/session/signed_in_provider.h"
#include "features/player/watch_rules.h"
#include "toolkit/scope/notifier_settled.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace tavirelo::movie {

namespace {

// A greater rank is a more advanced download and replaces a lesser one for the same episode.
// Failed ranks lowest, but such records are dropped before ranks are compared.
int statusRank(offline::OfflineStatus status) {
    switch (status) {
    case offline::OfflineStatus::completed:
        return 4;
    case offline::OfflineStatus::downloading:
        return 3;
    case offline::OfflineStatus::paused:
        return 2;
    case offline::OfflineStatus::queued:
        return 1;
    case offline::OfflineStatus::failed:
        break;
    }
    return 0;
}

}  // namespace

int EpisodeDownloadState::percent() const {
    if (total <= 0) return 0;
    // Multiplying before dividing keeps integer precision: 3 of 8 bytes gives 300 / 8 = 37,
    // whereas 3 / 8 first would give 0. The clamp holds the result at 100 when more bytes arrived
    // than the recorded size.
    return int(std::clamp<qint64>(received * 100 / total, 0, 100));
}

std::optional<QString> EpisodeDownloadState::label() const {
    switch (status) {
    case offline::OfflineStatus::completed:
        return QStringLiteral("Đã tải");
    case offline::OfflineStatus::downloading:
        return QStringLiteral("Đang tải %1%").arg(percent());
    case offline::OfflineStatus::queued:
        return QStringLiteral("Chờ tải");
    case offline::OfflineStatus::paused:
        return QStringLiteral("Tạm dừng %1%").arg(percent());
    case offline::OfflineStatus::failed:
        break;
    }
    return std::nullopt;
}

EpisodeDownloadStates episodeDownloadStates(const QList<offline::OfflineItem>& records, const QString& movieId,
                                            const QString& accountId) {
    EpisodeDownloadStates states;
    for (const offline::OfflineItem& record : records) {
        if (offline::metaString(record, QStringLiteral("movieId")) != movieId) continue;
        if (!offline::ownedBy(record, accountId)) continue;
        const EpisodeDownloadState state{record.status, record.downloadedBytes, record.sizeBytes};
        // A failed download has no label, so this is where it is left out.
        if (!state.label()) continue;
        const auto held = states.constFind(record.episodeId);
        // The strict comparison keeps the first record on equal rank. Paused (2) followed by
        // downloading (3) is replaced, but a second downloading record after that is not.
        if (held == states.constEnd() || statusRank(state.status) > statusRank(held->status))
            states.insert(record.episodeId, state);
    }
    return states;
}

std::optional<std::pair<QString, EpisodeSource>> tvDownloadSourceOf(const Episode& episode, const player::DisplayCaps& caps) {
    QList<player::PlaySource> files = player::playSourcesOf(episode);
    // Other kinds are removed before the choice, so that the selection cannot settle on a stream
    // and leave an available MKV unused.
    files.removeIf([](const player::PlaySource& source) { return source.kind != player::SourceKind::mkv; });
    const player::VariantSelection selection = player::selectVariant(caps, layout::DeviceKind::tv, files);
    if (!selection.selected) return std::nullopt;
    const player::PlaySource& chosen = *selection.selected;
    // The selection works on play sources, so the id leads back to the episode's own source that
    // the caller needs.
    const auto found = std::find_if(episode.sources.begin(), episode.sources.end(),
                                    [&chosen](const EpisodeSource& source) { return source.id == chosen.id; });
    if (found == episode.sources.end()) return std::nullopt;
    QStringList parts{player::variantLabel(chosen), player::resolutionLabelOf(chosen.video), player::frameRateLabelOf(chosen)};
    // Empty parts would leave stray separators: "HDR", "" and "60 FPS" must give "HDR · 60 FPS".
    parts.removeAll(QString());
    return std::pair{parts.join(QStringLiteral(" · ")), *found};
}

config::ConfigFeatures movieFeaturesOf(Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    if (!loaded.hasValue()) return config::ConfigFeatures{};
    return loaded.value().config.features;
}

QCoro::Task<ProgressMap> loadMovieProgress(Ref& ref, QString movieId) {
    // The user is watched before the id is tested, so the dependency on the account is registered
    // even when the movie id is empty.
    if (!auth::watchSignedInUserId(ref) || movieId.isEmpty()) co_return ProgressMap();
    ProgressRepository* repository = ref.watch(progressRepositoryProvider);
    ProgressMap progress;
    try {
        const QList<ProgressItem> items = co_await repository->forMovie(movieId);
        // Should an episode occur twice in the reply, the later item replaces the earlier one.
        for (const ProgressItem& item : items) progress.insert(item.episodeId, item);
    } catch (...) {
        co_return ProgressMap();
    }
    co_return progress;
}

QCoro::Task<std::optional<qint64>> loadMovieVipPrice(Ref& ref) {
    if (!auth::watchSignedInUserId(ref)) co_return std::nullopt;
    VipRepository* repository = ref.watch(vipRepositoryProvider);
    try {
        const VipSnapshot snapshot = co_await repository->status();
        // This too can be none, when the reply holds no plan with a positive length and amount.
        co_return minMonthlyPrice(snapshot.plans);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<bool> MovieFavoriteNotifier::build(Ref& ref) {
    if (!auth::watchSignedInUserId(ref) || movieId_.isEmpty()) co_return false;
    FavoriteRepository* repository = ref.watch(favoriteRepositoryProvider);
    // A local copy lets the comparison after the await run without reading the member again.
    const QString movieId = movieId_;
    const QList<FavoriteItem> items = co_await repository->list();
    co_return std::any_of(items.begin(), items.end(), [&movieId](const FavoriteItem& item) { return item.movie.id == movieId; });
}

QCoro::Task<bool> MovieFavoriteNotifier::toggle() {
    co_await settled(*this);
    // The notifier can be destroyed while the service call is pending; the pointer then becomes
    // null and the rollback is skipped.
    QPointer<MovieFavoriteNotifier> self(this);
    // Without a loaded value the title counts as not favourite, so the toggle adds it.
    const bool before = state().hasValue() && state().value();
    setState(AsyncValue<bool>::data(!before));
    FavoriteRepository* repository = ref().read(favoriteRepositoryProvider);
    const QString movieId = movieId_;
    // The exception is held until the flag has been put back, then rethrown to the caller.
    std::exception_ptr failure;
    try {
        if (before) co_await repository->remove(movieId);
        else co_await repository->add(movieId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return !before;
    if (self) self->setState(AsyncValue<bool>::data(before));
    std::rethrow_exception(failure);
}

EpisodeDownloadStates movieEpisodeDownloadsOf(Ref& ref, const QString& movieId) {
    // Snapshot and account are both read before the early return, so the provider depends on both
    // even while there is nothing to show.
    const AsyncValue<downloads::OfflineSnapshot> snapshot = ref.watch(downloads::offlineSnapshotProvider);
    // The owner of local data: in an offline session without a cached user, the last one signed in.
    const QString accountId = ref.select(auth::signedInProvider, [](const std::optional<auth::SignedIn>& signedIn) {
        return signedIn ? signedIn->ownerId() : QString();
    });
    if (!snapshot.hasValue() || movieId.isEmpty()) return {};
    return episodeDownloadStates(snapshot.value().items, movieId, accountId);
}

}  // namespace tavirelo::movie
