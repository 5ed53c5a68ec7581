// The titles of fixtures/titles.json as the viewer's data points at them: by id, as the short reference
// {id, alias, title, poster} that history, favourites and notifications carry, and their episodes by the
// ids of the title pages ("<title id>-e<number>").
#pragma once

#include "http_types.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <optional>

namespace tavirelo::devserver {

struct EpisodeRef {
    const QJsonObject* title = nullptr;
    QJsonObject episode;  // as the title page lists it
    double durationSec = 0;
};

class TitleRefs {
public:
    TitleRefs();

    const QJsonObject* byId(const QString& id) const;
    const QJsonObject* byAlias(const QString& alias) const;
    static QString idOf(const QJsonObject& title) { return title.value(QStringLiteral("id")).toString(); }
    // {id, alias, title, poster}, the poster on the origin the request reached.
    static QJsonObject movieRef(const QJsonObject& title, const HttpRequest& request);
    // How many episodes the title page lists.
    static int episodeCount(const QJsonObject& title);
    // The episode with that id, or none when no title has it.
    std::optional<EpisodeRef> episode(const QString& episodeId, const HttpRequest& request) const;
    std::optional<EpisodeRef> episode(const QJsonObject& title, int number, const HttpRequest& request) const;

private:
    QList<QJsonObject> titles_;
    QHash<QString, qsizetype> byId_;
    QHash<QString, qsizetype> byAlias_;
};

}  // namespace tavirelo::devserver
