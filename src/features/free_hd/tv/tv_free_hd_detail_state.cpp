/*
 * Turns the loaded title and two remote choices, a server and a range, into the values the TV
 * title view binds to. Nothing derived is stored: each getter works from detail() again, through
 * filledServers(), then shownEpisodes(), then the ranges cut from that list. The choices are kept
 * as raw indexes and clamped when read, so a title that reloads with fewer servers or ranges still
 * gives a valid index.
 */
#include "features/free_hd/tv/tv_free_hd_detail_state.h"

#include "features/free_hd/free_hd_page_data.h"
#include "features/free_hd/free_hd_rules.h"

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

QVariant TvFreeHdDetailState::title() const {
    if (!loaded()) return QVariant::fromValue(nullptr);
    const FreeHdDetail& title = detail();
    return QVariantMap{{u"name"_s, title.card.name},
                       {u"image"_s, title.card.poster.value_or(title.card.thumb.value_or(QString()))},
                       {u"meta"_s, tvDetailMeta(title)},
                       {u"genres"_s, title.genres},
                       {u"description"_s, title.description.trimmed()},
                       {u"app4kAlias"_s, title.app4k ? title.app4k->alias : QString()}};
}

QList<FreeHdServer> TvFreeHdDetailState::filledServers() const {
    QList<FreeHdServer> filled;
    if (!loaded()) return filled;
    for (const FreeHdServer& server : detail().servers)
        if (!server.episodes.isEmpty()) filled.append(server);
    return filled;
}

QStringList TvFreeHdDetailState::servers() const {
    QStringList names;
    for (const FreeHdServer& server : filledServers()) names.append(server.name);
    return names;
}

// The index counts filledServers(), not detail().servers, which may hold empty ones. With two
// filled servers a stored 3 reads as 1.
int TvFreeHdDetailState::serverIndex() const {
    const qsizetype count = filledServers().size();
    return count == 0 ? -1 : std::clamp(chosenServer_, 0, int(count) - 1);
}

QList<FreeHdEpisode> TvFreeHdDetailState::shownEpisodes() const {
    const QList<FreeHdServer> filled = filledServers();
    if (!filled.isEmpty()) return filled.at(serverIndex()).episodes;
    return loaded() ? detail().episodes : QList<FreeHdEpisode>();
}

QVariant TvFreeHdDetailState::newest() const {
    const QList<FreeHdEpisode> episodes = shownEpisodes();
    if (episodes.isEmpty()) return QVariant::fromValue(nullptr);
    return QVariantMap{{u"key"_s, episodes.constLast().key},
                       {u"label"_s, u"Xem tập mới nhất · "_s + tvEpisodeLabel(episodes.constLast().name)}};
}

// The first number counts the shown server's episodes and the second is the card's total, so 12 of
// 24 gives "12/24 tập".
QString TvFreeHdDetailState::countText() const {
    if (!loaded()) return {};
    const QString count = QString::number(shownEpisodes().size());
    const std::optional<qint64> total = detail().card.totalEpisodes;
    return total ? count + u'/' + QString::number(*total) + u" tập"_s : count + u" tập"_s;
}

QStringList TvFreeHdDetailState::ranges() const { return rangeLabels(tvEpisodeRanges(shownEpisodes())); }

// No choice means the last range. With three ranges, none chosen gives 2, and a stored 7 is
// clamped to 2 as well.
int TvFreeHdDetailState::rangeIndex() const {
    const qsizetype count = tvEpisodeRanges(shownEpisodes()).size();
    if (count == 0) return -1;
    return chosenRange_ ? std::clamp(*chosenRange_, 0, int(count) - 1) : int(count) - 1;
}

QVariantList TvFreeHdDetailState::tiles() const {
    const QList<FreeHdEpisode> episodes = shownEpisodes();
    const QList<TvEpRange> ranges = tvEpisodeRanges(episodes);
    QVariantList tiles;
    if (ranges.isEmpty()) return tiles;
    // ranges is not empty here, so rangeIndex() cannot be -1. The end is exclusive.
    const TvEpRange& range = ranges.at(rangeIndex());
    for (int i = range.start; i < range.end; ++i) {
        const FreeHdEpisode& episode = episodes.at(i);
        // The newest mark compares with the whole list, not the range, so an older range has no
        // marked tile.
        tiles.append(QVariantMap{{u"key"_s, episode.key},
                                 {u"name"_s, episode.name},
                                 {u"label"_s, tvEpisodeLabel(episode.name)},
                                 {u"newest"_s, i == episodes.size() - 1}});
    }
    return tiles;
}

// The range index belonged to the former server's list, so it is dropped before changed() makes
// the bindings read again.
void TvFreeHdDetailState::chooseServer(int index) {
    chosenServer_ = index;
    chosenRange_.reset();
    emit changed();
}

void TvFreeHdDetailState::chooseRange(int index) {
    chosenRange_ = index;
    emit changed();
}

QString TvFreeHdDetailState::watchPath(const QString& key) const { return tvWatchPath(watchBase_, key); }

}  // namespace tavirelo
