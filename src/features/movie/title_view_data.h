#pragma once

// Everything a title page layout renders, built anew from the loaded record and the page's inputs on every
// change, and its form for the views: a map of final texts and flags (the layouts compute no rule).
//
//     MovieDetailInputs inputs{.detail = detail, .alias = alias, .viewer = signedIn, ...};
//     const MovieDetailViewData data = buildMovieDetailViewData(inputs);
//     page.viewData = data.toVariant();        // { title, tags, watchTarget, ranges, visibleEntries, ... }

#include "core/config/app_config.h"
#include "data/catalog/episode_sessions.h"
#include "data/session/session_state.h"
#include "features/movie/title_rules.h"
#include "features/player/shared_player/shared_player_state.h"

#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::movie {

// What the page holds where the shared player shows: nothing, a black box while the player fills the
// window, or the inline frame.
enum class PlayerSlot { none, black, frame };

// An episode with its position in the title's whole list.
struct IndexedEpisode {
    int index = 0;
    Episode episode;
    bool operator==(const IndexedEpisode&) const = default;
};

// What the view data is built from.
struct MovieDetailInputs {
    MovieDetail detail;
    QString alias;  // the page's
    std::optional<auth::SignedIn> viewer;
    config::ConfigFeatures features;
    // The viewer's whole progress on the title (the watch target always reads it; the view's map only
    // with access, or on the TV layout, which shows every signed-in viewer's).
    ProgressMap progress;
    bool tv = false;
    bool favorite = false;
    std::optional<qint64> vipPrice;
    std::optional<bool> likedOverride;
    std::optional<qint64> likeCountOverride;
    bool likeBusy = false;
    bool favoriteBusy = false;
    std::optional<int> chosenRange;
    // The shared player's state where the host uses it; none elsewhere.
    std::optional<player::SharedPlayerState> player;
    bool canPop = false;
};

struct MovieDetailViewData {
    MovieDetail detail;
    QString alias;
    bool liked = false;
    qint64 likeCount = 0;
    bool likeBusy = false;
    bool favorite = false;
    bool favoriteBusy = false;
    bool signedIn = false;
    bool vip = false;      // VIP or superadmin
    bool freeHls = false;  // signed in without VIP while "freeHls" is on
    bool paymentsEnabled = false;
    bool offlineEnabled = false;
    bool commentsEnabled = false;
    QString vipLabel;
    std::optional<WatchTarget> watchTarget;
    std::optional<LatestEpisodeTarget> latestEpisode;
    ProgressMap progress;  // empty unless vip or freeHls
    QList<EpisodeRange> ranges;
    int rangeIndex = 0;
    QList<DetailImage> images;
    bool canPop = false;
    PlayerSlot playerSlot = PlayerSlot::none;
    std::optional<QString> playingEpisodeId;
    bool hasStory = false;

    // "Thích · 1,2k".
    QString likeLabel() const;
    // "Bình luận · 431".
    QString commentLabel() const;
    // The episodes of the selected range in list order; all of them without ranges.
    QList<IndexedEpisode> visibleEpisodes() const;
    // Those episodes grouped by session: header and episode rows.
    QList<SessionListEntry<IndexedEpisode>> visibleEntries() const;
    bool showDownloadFor(const Episode& episode) const;

    // The views' map: { movieId, alias, title, ..., visibleEntries, playerSlot, playingEpisodeId }; the TV page
    // reads tvTags ([{ text, accent }]), tvHint and each episode's tvTitle.
    QVariantMap toVariant() const;
};

// Pure: reads nothing but its inputs.
// VIP or superadmin: the title page treats both alike. False signed out.
bool isVipViewer(const std::optional<auth::SignedIn>& viewer);

MovieDetailViewData buildMovieDetailViewData(const MovieDetailInputs& inputs);

}  // namespace tavirelo::movie
