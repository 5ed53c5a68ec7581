/*
 * Loads the titles once and answers lookups over them. Two hash tables map ids and aliases to
 * positions in one list, and an episode id is split into title and number before its range is
 * checked. The pointers handed out lead into that list, which only the constructor fills.
 */
#include "title_refs.h"

#include "episodes.h"
#include "fixtures.h"
#include "poster_art.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

TitleRefs::TitleRefs() {
    for (const QJsonValue& value : loadFixture(QStringLiteral("titles.json")).array()) {
        const QJsonObject title = value.toObject();
        // size() is read before the append, so it is the index this title is about to get. A
        // repeated id or alias would lead to the later title.
        byId_.insert(idOf(title), titles_.size());
        byAlias_.insert(title.value(QStringLiteral("alias")).toString(), titles_.size());
        titles_.append(title);
    }
}

const QJsonObject* TitleRefs::byId(const QString& id) const {
    const auto found = byId_.constFind(id);
    return found == byId_.cend() ? nullptr : &titles_[found.value()];
}

const QJsonObject* TitleRefs::byAlias(const QString& alias) const {
    const auto found = byAlias_.constFind(alias);
    return found == byAlias_.cend() ? nullptr : &titles_[found.value()];
}

QJsonObject TitleRefs::movieRef(const QJsonObject& title, const HttpRequest& request) {
    const QString alias = title.value(QStringLiteral("alias")).toString();
    return {{QStringLiteral("id"), idOf(title)},
            {QStringLiteral("alias"), alias},
            {QStringLiteral("title"), title.value(QStringLiteral("title"))},
            {QStringLiteral("poster"), PosterArt::address(request, PosterArt::Shape::Poster, alias)}};
}

int TitleRefs::episodeCount(const QJsonObject& title) {
    // Sums over all sessions: counts of 12 and 10 give 22, a title without sessions 0.
    int count = 0;
    for (const QJsonValue& session : title.value(QStringLiteral("episodeSessions")).toArray())
        count += session.toObject().value(QStringLiteral("count")).toInt();
    return count;
}

std::optional<EpisodeRef> TitleRefs::episode(const QString& episodeId, const HttpRequest& request) const {
    // The last "-e" counts, so "x-e-e12" splits into title "x-e" and number 12.
    const qsizetype marker = episodeId.lastIndexOf(QStringLiteral("-e"));
    if (marker < 0)
        return std::nullopt;
    const QJsonObject* title = byId(episodeId.left(marker));
    bool numeric = false;
    const int number = episodeId.mid(marker + 2).toInt(&numeric);
    if (!title || !numeric)
        return std::nullopt;
    return episode(*title, number, request);
}

std::optional<EpisodeRef> TitleRefs::episode(const QJsonObject& title, int number, const HttpRequest& request) const {
    // Numbers start at 1: with 12 episodes, 1 to 12 pass and become indexes 0 to 11.
    if (number < 1 || number > episodeCount(title))
        return std::nullopt;
    const QJsonArray episodes = titleEpisodes(title, request);
    const QJsonObject episode = episodes[number - 1].toObject();
    const double duration = episode.value(QStringLiteral("sources")).toArray().first().toObject().value(QStringLiteral("durationSec")).toDouble();
    // The result keeps the title's address, so the title must outlive it.
    return EpisodeRef{&title, episode, duration};
}

}  // namespace tavirelo::devserver
