/*
 * Turns the inputs of a title page into one value struct, then that struct into the map the views
 * read. buildMovieDetailViewData settles who the viewer is first, because the progress, the price
 * and the like state depend on it, then picks the watch target and the selected range from the
 * same episode list. toVariant reads the finished struct and walks the selected range through
 * visibleEntries and visibleEpisodes. Nothing is kept between calls, so a changed input needs a
 * new build.
 */
#include "features/movie/title_view_data.h"

#include "data/format/formatting.h"
#include "features/movie/tv/tv_movie_detail_logic.h"

#include <algorithm>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;

namespace {

// A variant that holds nullptr reaches QML as null, whereas a default-constructed QVariant would
// arrive as undefined.
QVariant nullValue() { return QVariant::fromValue(nullptr); }

// "start", "banner": the value's name without its type.
template <typename E>
QString nameOf(E value) {
    return enumText(value).section(u'.', 1);
}

int clampedRange(int index, const QList<EpisodeRange>& ranges) {
    // The empty check must come first: with no ranges the upper bound would be -1, and std::clamp
    // with its bounds reversed is undefined. With three ranges, 7 becomes 2 and -1 becomes 0.
    return ranges.isEmpty() ? 0 : std::clamp(index, 0, int(ranges.size()) - 1);
}

// The chosen range; else the one of the playing episode, of the watch target, or the first.
int selectedRange(const MovieDetailInputs& inputs, const QList<EpisodeRange>& ranges,
                  const std::optional<QString>& playingEpisodeId, const std::optional<WatchTarget>& target) {
    // A chosen range outranks the playing episode; clamping keeps a choice made on a longer list
    // valid, so 4 with two ranges left selects 1.
    if (inputs.chosenRange) return clampedRange(*inputs.chosenRange, ranges);
    if (playingEpisodeId) {
        const QList<Episode>& episodes = inputs.detail.episodes;
        const auto playing = std::find_if(episodes.cbegin(), episodes.cend(),
                                          [&](const Episode& episode) { return episode.id == *playingEpisodeId; });
        // A playing id that is not in the list falls through to the watch target.
        if (playing != episodes.cend()) return clampedRange(rangeIndexOf(ranges, int(playing - episodes.cbegin())), ranges);
    }
    // Turns a position in the whole list into a range: with chunks of 50, position 63 lies in
    // range 1.
    if (target) return clampedRange(rangeIndexOf(ranges, target->index), ranges);
    return 0;
}

QVariantList tagsOf(const MovieDetail& detail) {
    QVariantList tags;
    const auto add = [&tags](const QString& text, bool accent) { tags.append(QVariantMap{{u"text"_s, text}, {u"accent"_s, accent}}); };
    if (const std::optional<QString> quality = qualityTagLabel(detail)) add(*quality, true);
    for (const QString& language : languageTagLabels(detail)) add(language, false);
    if (const std::optional<QString> episodes = episodesTagLabel(detail)) add(*episodes, false);
    return tags;
}

// The TV page's tags, the quality tag marked.
QVariantList tvTagsOf(const MovieDetail& detail) {
    const std::optional<QString> quality = qualityTagLabel(detail);
    QVariantList tags;
    // The accent is found by comparing texts, since tvDetailTags returns plain strings; an empty
    // optional equals no string, so a title without a quality tag gets no accent.
    for (const QString& tag : tvDetailTags(detail)) tags.append(QVariantMap{{u"text"_s, tag}, {u"accent"_s, tag == quality}});
    return tags;
}

// Progress comes from data.progress, which the build may leave empty, so hasProgress can be false
// for the very episode the watch target resumes.
QVariantMap episodeEntry(const MovieDetailViewData& data, const IndexedEpisode& indexed) {
    const Episode& episode = indexed.episode;
    const auto found = data.progress.constFind(episode.id);
    const std::optional<ProgressItem> progress =
        found == data.progress.constEnd() ? std::nullopt : std::optional<ProgressItem>(*found);
    const double duration = episode.durationSec();
    // "kind" tells these rows from the session headers in the same list. An empty playingEpisodeId
    // equals no id, so no row is marked while nothing plays here.
    return {{u"kind"_s, u"episode"_s},
            {u"id"_s, episode.id},
            {u"index"_s, indexed.index},
            {u"title"_s, episode.title},
            {u"inlineTitle"_s, episodeInlineTitle(episode)},
            {u"tvTitle"_s, tvEpisodeTitle(episode, indexed.index)},
            {u"clock"_s, duration > 0 ? formatClock(duration) : u"—"_s},
            {u"sourceLines"_s, episodeSourceLines(episode)},
            {u"meta"_s, episodeMeta(episode)},
            {u"imageUrl"_s, episodeImageUrl(episode, data.detail)},
            {u"fpsLabel"_s, episode.highFrameRateLabel().value_or(QString())},
            {u"hasProgress"_s, progress.has_value()},
            {u"progressCompleted"_s, progress && progress->completed},
            {u"progressFraction"_s, progressFraction(progress)},
            {u"watchedLabel"_s, watchedLabel(progress)},
            {u"canOfferDownload"_s, canOfferDownload(episode)},
            {u"showDownload"_s, data.showDownloadFor(episode)},
            {u"playing"_s, data.playingEpisodeId == episode.id}};
}

}  // namespace

QString MovieDetailViewData::likeLabel() const { return u"Thích · "_s + formatCompactCount(likeCount); }

QString MovieDetailViewData::commentLabel() const {
    return u"Bình luận · "_s + formatCompactCount(detail.commentCount);
}

QList<IndexedEpisode> MovieDetailViewData::visibleEpisodes() const {
    const QList<Episode>& episodes = detail.episodes;
    int start = 0;
    int end = int(episodes.size());
    if (!ranges.isEmpty()) {
        const EpisodeRange& range = ranges.at(clampedRange(rangeIndex, ranges));
        // Here `end` is still the list's size. Clamping start first and using it as the lower
        // bound for end keeps 0 <= start <= end <= size: 80 episodes and a range of 50 to 100 give
        // 50 to 80.
        start = std::clamp(range.start, 0, end);
        end = std::clamp(range.end, start, end);
    }
    QList<IndexedEpisode> visible;
    visible.reserve(end - start);
    // The index stored is the place in the whole list, not in the range, as tvEpisodeTitle needs.
    for (int i = start; i < end; ++i) visible.append(IndexedEpisode{i, episodes.at(i)});
    return visible;
}

QList<SessionListEntry<IndexedEpisode>> MovieDetailViewData::visibleEntries() const {
    return sessionListEntries<IndexedEpisode>(visibleEpisodes(), [](const IndexedEpisode& e) { return e.episode.session; });
}

// Looks at the feature flag and the episode's sources, not at the viewer's access.
bool MovieDetailViewData::showDownloadFor(const Episode& episode) const {
    return offlineEnabled && canOfferDownload(episode);
}

QVariantMap MovieDetailViewData::toVariant() const {
    const MovieCard& card = detail.card;
    QVariant target = nullValue();
    if (watchTarget) {
        target = QVariantMap{{u"episodeId"_s, watchTarget->episode.id},
                             {u"index"_s, watchTarget->index},
                             {u"kind"_s, nameOf(watchTarget->kind)},
                             {u"label"_s, watchTarget->label()}};
    }
    QVariant latest = nullValue();
    if (latestEpisode) {
        latest = QVariantMap{{u"episodeId"_s, latestEpisode->episode.id},
                             {u"index"_s, latestEpisode->index},
                             {u"label"_s, latestEpisode->label()}};
    }
    QVariantList rangeList;
    for (const EpisodeRange& range : ranges)
        rangeList.append(QVariantMap{{u"start"_s, range.start}, {u"end"_s, range.end}, {u"label"_s, range.label}});
    QVariantList imageList;
    for (const DetailImage& image : images) imageList.append(QVariantMap{{u"url"_s, image.url}, {u"kind"_s, nameOf(image.kind)}});
    QVariantList entries;
    for (const SessionListEntry<IndexedEpisode>& entry : visibleEntries()) {
        // An entry is read as a header or else as an item. "first" is true only for a header that
        // opens the list, as `entries` is still empty then.
        if (entry.header) entries.append(QVariantMap{{u"kind"_s, u"session"_s}, {u"label"_s, *entry.header}, {u"first"_s, entries.isEmpty()}});
        else entries.append(episodeEntry(*this, *entry.item));
    }
    // Indexed by the value of PlayerSlot, so the names must keep the order of the enum and a new
    // value needs its own entry.
    static const char* slotNames[] = {"", "black", "frame"};
    // watchTarget and latestEpisode are null when absent, while absent labels become empty
    // strings. canOfferAnyDownload covers the whole title, not just the selected range, and does
    // not look at offlineEnabled.
    return {{u"movieId"_s, card.id},
            {u"alias"_s, alias},
            {u"title"_s, card.title},
            {u"poster"_s, card.poster},
            {u"banner"_s, detail.banner},
            {u"description"_s, detail.description},
            {u"tags"_s, tagsOf(detail)},
            {u"tvTags"_s, tvTagsOf(detail)},
            {u"tvHint"_s, tvHintLine(signedIn, vip, freeHls)},
            {u"liked"_s, liked},
            {u"likeCount"_s, likeCount},
            {u"likeBusy"_s, likeBusy},
            {u"likeLabel"_s, likeLabel()},
            {u"favorite"_s, favorite},
            {u"favoriteBusy"_s, favoriteBusy},
            {u"signedIn"_s, signedIn},
            {u"vip"_s, vip},
            {u"freeHls"_s, freeHls},
            {u"paymentsEnabled"_s, paymentsEnabled},
            {u"offlineEnabled"_s, offlineEnabled},
            {u"commentsEnabled"_s, commentsEnabled},
            {u"vipLabel"_s, vipLabel},
            {u"watchTarget"_s, target},
            {u"latestEpisode"_s, latest},
            {u"ranges"_s, rangeList},
            {u"rangeIndex"_s, rangeIndex},
            {u"images"_s, imageList},
            {u"posterImageIndex"_s, imageIndexOf(images, DetailImageKind::poster)},
            {u"bannerImageIndex"_s, imageIndexOf(images, DetailImageKind::banner)},
            {u"hasEpisodes"_s, !detail.episodes.isEmpty()},
            {u"episodeCountLabel"_s, episodeCountLabel(detail).value_or(QString())},
            {u"canOfferAnyDownload"_s, std::any_of(detail.episodes.cbegin(), detail.episodes.cend(),
                                                   [](const Episode& episode) { return canOfferDownload(episode); })},
            {u"commentLabel"_s, commentLabel()},
            {u"visibleEntries"_s, entries},
            {u"canPop"_s, canPop},
            {u"hasStory"_s, hasStory},
            {u"playerSlot"_s, QString::fromLatin1(slotNames[int(playerSlot)])},
            {u"playingEpisodeId"_s, playingEpisodeId.value_or(QString())}};
}

bool isVipViewer(const std::optional<auth::SignedIn>& viewer) {
    return viewer && (viewer->vip.isVip || viewer->vip.isSuperadmin);
}

MovieDetailViewData buildMovieDetailViewData(const MovieDetailInputs& inputs) {
    MovieDetailViewData data;
    const MovieDetail& detail = inputs.detail;
    const config::ConfigFeatures& features = inputs.features;
    data.detail = detail;
    data.alias = inputs.alias;

    data.signedIn = inputs.viewer.has_value();
    data.vip = isVipViewer(inputs.viewer);
    // Never true together with vip: a VIP viewer needs no exception, and a signed-out one does not
    // get it.
    data.freeHls = data.signedIn && !data.vip && features.flag(u"freeHls"_s);
    data.paymentsEnabled = features.payments;
    data.offlineEnabled = features.offline;
    data.commentsEnabled = features.comments;

    // Signed out, any progress passed in is ignored, so the watch target is picked as for a title
    // never watched.
    const ProgressMap progress = data.signedIn ? inputs.progress : ProgressMap();
    data.favorite = data.signedIn && inputs.favorite;
    data.favoriteBusy = inputs.favoriteBusy;
    // The price goes on the button only for a viewer who can still buy: signed in, not VIP,
    // payments on. Others get the plain label.
    const bool priced = data.signedIn && !data.vip && data.paymentsEnabled;

    data.watchTarget = resolveWatchTarget(detail.episodes, progress);
    data.ranges = buildEpisodeRanges(detail.episodes);

    // The shared player may be on another title; only a matching alias makes its episode the
    // playing one.
    if (inputs.player && inputs.player->alias == inputs.alias) data.playingEpisodeId = inputs.player->episodeId;
    // Has to follow the ranges, the playing id and the watch target, which it reads.
    data.rangeIndex = selectedRange(inputs, data.ranges, data.playingEpisodeId, data.watchTarget);
    data.images = buildDetailImages(detail);
    // playingEpisodeId is set only from inputs.player, so the player is present here.
    if (data.playingEpisodeId) data.playerSlot = inputs.player->fullscreen ? PlayerSlot::black : PlayerSlot::frame;

    // An override wins over the record, so a like in the record with an override of false gives
    // not liked; without either it is false.
    data.liked = data.signedIn && inputs.likedOverride.value_or(detail.liked.value_or(false));
    data.likeCount = inputs.likeCountOverride.value_or(detail.likeCount);
    data.likeBusy = inputs.likeBusy;
    data.vipLabel = vipButtonLabel(priced ? inputs.vipPrice : std::nullopt);
    // Needs the watch target, because the newest episode is left out when the target already
    // points at it.
    data.latestEpisode = resolveLatestEpisode(detail.episodes, data.watchTarget);

    // The watch target above read the whole map: a viewer without access still resumes where they were.
    if (data.vip || data.freeHls || inputs.tv) data.progress = progress;
    data.canPop = inputs.canPop;
    data.hasStory = detail.story.has_value();
    return data;
}

}  // namespace tavirelo::movie
