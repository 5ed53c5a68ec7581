/*
 * Computes what the free title page shows from the loaded detail and two picks, the server and the
 * range; no derived value is stored. The server in effect selects the episodes, and these give the
 * ranges, the range index and the cells, so the three fit together on each read. The newest and
 * first buttons and the count come from the main list, whichever server is picked. A pick changes
 * its member and emits changed(), which makes QML read the properties again.
 */
#include "features/free_hd/free_hd_detail_state.h"

#include "features/free_hd/free_hd_page_data.h"

namespace tavirelo {

using namespace Qt::StringLiterals;

namespace {

QVariantMap episodeButton(const FreeHdEpisode& episode, const QString& label) {
    return {{u"key"_s, episode.key}, {u"label"_s, label}};
}

}  // namespace

QVariant FreeHdDetailState::title() const {
    // A null pointer value reaches QML as null, where an invalid QVariant would be undefined.
    if (!loaded()) return QVariant::fromValue(nullptr);
    const FreeHdDetail& title = detail();
    return QVariantMap{{u"name"_s, title.card.name},
                       {u"originName"_s, title.card.originName},
                       {u"thumb"_s, title.card.thumb.value_or(QString())},
                       {u"poster"_s, title.card.poster.value_or(QString())},
                       {u"description"_s, title.description.trimmed()},
                       {u"genres"_s, title.genres},
                       {u"facts"_s, detailFacts(title)},
                       {u"app4kAlias"_s, title.app4k ? title.app4k->alias : QString()}};
}

QVariant FreeHdDetailState::newest() const {
    if (!loaded() || detail().episodes.isEmpty()) return QVariant::fromValue(nullptr);
    // The main list runs from the oldest episode to the newest, so its last entry is the newest.
    const FreeHdEpisode& episode = detail().episodes.constLast();
    return episodeButton(episode, u"Xem tập mới nhất · "_s + episodeLabel(episode));
}

QVariant FreeHdDetailState::first() const {
    // With a single episode this button would repeat the newest one.
    if (!loaded() || detail().episodes.size() < 2) return QVariant::fromValue(nullptr);
    const FreeHdEpisode& episode = detail().episodes.constFirst();
    const QString label = episode.name == u"1"_s ? u"Xem từ tập 1"_s : u"Xem từ "_s + episodeLabel(episode).toLower();
    return episodeButton(episode, label);
}

QStringList FreeHdDetailState::servers() const {
    QStringList names;
    if (loaded()) {
        for (const FreeHdServer& server : detail().servers) names.append(server.name);
    }
    return names;
}

std::optional<QString> FreeHdDetailState::serverOf() const {
    const QStringList names = servers();
    if (names.isEmpty()) return std::nullopt;
    // A picked name the title does not list falls back to the first server; the pick itself is
    // kept.
    if (pickedServer_ && names.contains(*pickedServer_)) return pickedServer_;
    return names.constFirst();
}

QString FreeHdDetailState::currentServer() const { return serverOf().value_or(QString()); }

QList<FreeHdEpisode> FreeHdDetailState::shownEpisodes() const {
    return loaded() ? episodesForServer(detail(), serverOf()) : QList<FreeHdEpisode>();
}

std::optional<QString> FreeHdDetailState::newestKey() const {
    if (!loaded() || detail().episodes.isEmpty()) return std::nullopt;
    // Taken from the main list, so a server's list without this key shows no marked cell.
    return detail().episodes.constLast().key;
}

QStringList FreeHdDetailState::ranges() const { return rangeLabels(episodeRanges(shownEpisodes())); }

int FreeHdDetailState::rangeIndex() const {
    const QList<FreeHdEpisode> episodes = shownEpisodes();
    return shownRangeIndex(episodeRanges(episodes), episodes, pickedRange_, newestKey());
}

QVariantList FreeHdDetailState::cells() const {
    const QList<FreeHdEpisode> episodes = shownEpisodes();
    return rangeCells(episodeRanges(episodes), rangeIndex(), episodes, newestKey());
}

QString FreeHdDetailState::countText() const {
    if (!loaded()) return {};
    return episodeCountText(detail().episodes.size(), detail().card.totalEpisodes);
}

void FreeHdDetailState::pickServer(const QString& name) {
    pickedServer_ = name;
    // The index belonged to the previous server's ranges; dropping it returns to the range of the
    // newest episode.
    pickedRange_.reset();
    emit changed();
}

void FreeHdDetailState::pickRange(int index) {
    // Stored unchecked: shownRangeIndex() clamps it on each read.
    pickedRange_ = index;
    emit changed();
}

// Passes the pick and not the server in effect: until one is picked the path gets no server,
// though currentServer() already names the first.
QString FreeHdDetailState::watchPath(const QString& key) const { return freeHdWatchPath(watchBase_, key, pickedServer_); }

}  // namespace tavirelo
