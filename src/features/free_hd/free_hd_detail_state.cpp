#include "features/free_hd/free_hd_detail_state.h"

#include "features/free_hd/free_hd_page_data.h"

namespace tavirelo {

using namespace Qt::StringLiterals;

namespace {

QVariantMap episodeButton(const FreeHdEpisode& episode, const QString& label) {
    return {{u"key"_s, episode.key}, {u"label"_s, label}};
}

}  // namespace

void FreeHdDetailState::start() {
    detailListener_ = scope()->listen(
        freeHdDetailProvider(slug_),
        [this](const AsyncValue<FreeHdDetail>& state) {
            detail_ = state;
            emit changed();
        },
        true);
}

QVariant FreeHdDetailState::error() const {
    if (detail_.isLoading() || !detail_.hasError()) return QVariant::fromValue(nullptr);
    return storyErrorValue(detail_.error());
}

QVariant FreeHdDetailState::title() const {
    if (!loaded()) return QVariant::fromValue(nullptr);
    const FreeHdDetail& detail = detail_.value();
    return QVariantMap{{u"name"_s, detail.card.name},
                       {u"originName"_s, detail.card.originName},
                       {u"thumb"_s, detail.card.thumb.value_or(QString())},
                       {u"poster"_s, detail.card.poster.value_or(QString())},
                       {u"description"_s, detail.description.trimmed()},
                       {u"genres"_s, detail.genres},
                       {u"facts"_s, detailFacts(detail)},
                       {u"app4kAlias"_s, detail.app4k ? detail.app4k->alias : QString()}};
}

QVariant FreeHdDetailState::newest() const {
    if (!loaded() || detail_.value().episodes.isEmpty()) return QVariant::fromValue(nullptr);
    const FreeHdEpisode& episode = detail_.value().episodes.constLast();
    return episodeButton(episode, u"Xem tập mới nhất · "_s + episodeLabel(episode));
}

QVariant FreeHdDetailState::first() const {
    if (!loaded() || detail_.value().episodes.size() < 2) return QVariant::fromValue(nullptr);
    const FreeHdEpisode& episode = detail_.value().episodes.constFirst();
    const QString label = episode.name == u"1"_s ? u"Xem từ tập 1"_s : u"Xem từ "_s + episodeLabel(episode).toLower();
    return episodeButton(episode, label);
}

QStringList FreeHdDetailState::servers() const {
    QStringList names;
    if (loaded()) {
        for (const FreeHdServer& server : detail_.value().servers) names.append(server.name);
    }
    return names;
}

std::optional<QString> FreeHdDetailState::serverOf() const {
    const QStringList names = servers();
    if (names.isEmpty()) return std::nullopt;
    if (pickedServer_ && names.contains(*pickedServer_)) return pickedServer_;
    return names.constFirst();
}

QString FreeHdDetailState::currentServer() const { return serverOf().value_or(QString()); }

QList<FreeHdEpisode> FreeHdDetailState::shownEpisodes() const {
    return loaded() ? episodesForServer(detail_.value(), serverOf()) : QList<FreeHdEpisode>();
}

std::optional<QString> FreeHdDetailState::newestKey() const {
    if (!loaded() || detail_.value().episodes.isEmpty()) return std::nullopt;
    return detail_.value().episodes.constLast().key;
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
    return episodeCountText(detail_.value().episodes.size(), detail_.value().card.totalEpisodes);
}

void FreeHdDetailState::pickServer(const QString& name) {
    pickedServer_ = name;
    pickedRange_.reset();
    emit changed();
}

void FreeHdDetailState::pickRange(int index) {
    pickedRange_ = index;
    emit changed();
}

void FreeHdDetailState::retry() { scope()->invalidate(freeHdDetailProvider(slug_)); }

QString FreeHdDetailState::watchPath(const QString& key) const { return freeHdWatchPath(watchBase_, key, pickedServer_); }

}  // namespace tavirelo
