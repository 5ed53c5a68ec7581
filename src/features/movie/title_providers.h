#pragma once

// What the title page reads beside the title record: the configuration's switches, the viewer's progress on
// the title, the VIP price of its button, whether the title is a favourite, and the state of each episode's
// download. Those that depend on the viewer rebuild when the signed-in user changes.
//
//     const ProgressMap progress = co_await scope.future(movieProgressProvider(detail.card.id));
//     co_await scope.notifier(movieFavoriteProvider(detail.card.id))->toggle();

#include "core/config/app_config.h"
#include "core/offline/offline_item.h"
#include "core/player/display_caps.h"
#include "features/movie/title_rules.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QHash>

#include <optional>
#include <utility>

namespace tavirelo::movie {

// One episode's download as the title page shows it.
struct EpisodeDownloadState {
    offline::OfflineStatus status = offline::OfflineStatus::queued;
    qint64 received = 0;
    qint64 total = 0;

    // 0 to 100, the fraction dropped; 0 without a size.
    int percent() const;
    // "Đã tải", "Đang tải 40%", "Chờ tải", "Tạm dừng 40%"; none for a failed download.
    std::optional<QString> label() const;
    bool operator==(const EpisodeDownloadState&) const = default;
};

using EpisodeDownloadStates = QHash<QString, EpisodeDownloadState>;

// The account's records of the title by episode (none without an account: a record of nobody or of another
// account is never shown); of an episode's records the most advanced (completed, downloading, paused,
// queued) wins, the first on a tie; failed ones are left out.
EpisodeDownloadStates episodeDownloadStates(const QList<offline::OfflineItem>& records, const QString& movieId,
                                            const QString& accountId);

// The episode's MKV source a TV would download, with its label ("HDR · 4K · 60 FPS"); none without one.
std::optional<std::pair<QString, EpisodeSource>> tvDownloadSourceOf(const Episode& episode, const player::DisplayCaps& caps);

// The configuration's switches; the built-in defaults while it loads or after a failure.
config::ConfigFeatures movieFeaturesOf(Ref& ref);
inline const auto movieFeaturesProvider = Provider<config::ConfigFeatures>("movieFeaturesProvider", movieFeaturesOf);

// The viewer's progress on the title by episode id; empty while signed out and after any failure.
QCoro::Task<ProgressMap> loadMovieProgress(Ref& ref, QString movieId);
inline const auto movieProgressProvider = FutureProvider<ProgressMap>::family<QString>(
    "movieProgressProvider", [](Ref& ref, QString movieId) { return loadMovieProgress(ref, std::move(movieId)); });

// The monthly price of the shortest VIP plan; none while signed out and after any failure.
QCoro::Task<std::optional<qint64>> loadMovieVipPrice(Ref& ref);
inline const auto movieVipPriceProvider = FutureProvider<std::optional<qint64>>("movieVipPriceProvider", loadMovieVipPrice);

// Whether the title is among the viewer's favourites; toggle() flips it at once (once the list has loaded,
// when it is loading) and puts it back when the service refuses.
class MovieFavoriteNotifier : public AsyncNotifier<bool> {
    Q_OBJECT
public:
    explicit MovieFavoriteNotifier(QString movieId) : movieId_(std::move(movieId)) {}
    QCoro::Task<bool> build(Ref& ref) override;
    // The new flag; rethrows the service's failure.
    QCoro::Task<bool> toggle();

private:
    QString movieId_;
};

inline const auto movieFavoriteProvider = AsyncNotifierProvider<MovieFavoriteNotifier>::family<QString>("movieFavoriteProvider");

// The title's download states, following every offline snapshot.
EpisodeDownloadStates movieEpisodeDownloadsOf(Ref& ref, const QString& movieId);
inline const auto movieEpisodeDownloadsProvider = Provider<EpisodeDownloadStates>::family<QString>(
    "movieEpisodeDownloadsProvider", [](Ref& ref, const QString& movieId) { return movieEpisodeDownloadsOf(ref, movieId); });

}  // namespace tavirelo::movie
