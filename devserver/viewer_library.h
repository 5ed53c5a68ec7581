// The viewer's own catalogue data, per signed-in user: the watch history (GET /api/v1/history, DELETE
// /api/v1/history and /api/v1/history/{movieId}), favourites (GET and POST /api/v1/favorites, DELETE
// /api/v1/favorites/{movieId}), playback progress per episode (PUT /api/v1/progress, GET
// /api/v1/progress?movieId=) and likes (POST /api/v1/likes, a toggle). Seeded from
// fixtures/viewer_library.json; a progress report also moves the title to the top of the history.
// Admin: POST /__admin/likes {"stillLiked": true} makes the next like answer with the state unchanged,
// {"tuviGained": N} makes it earn N points; each call replaces the earlier modes.
#pragma once

#include "accounts.h"
#include "title_refs.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tavirelo::devserver {

class ViewerLibrary {
public:
    ViewerLibrary(Accounts& accounts, const TitleRefs& titles);
    void registerRoutes(Router& api, Router& admin);

    // Whether the user likes the title (the title page says so to a signed-in viewer).
    bool likes(const QString& userId, const QString& titleId) const;
    // Where the user stopped in the episode, unless they finished it (a play grant resumes there).
    qint64 resumeSec(const QString& userId, const QString& episodeId) const;

private:
    struct HistoryEntry {
        QString titleId;
        int episode = 1;
        qint64 positionSec = 0;
        bool completed = false;
        QDateTime watchedAt;
        QString deviceType;
        QString deviceRowId;  // the session's device that watched; empty for seeded entries
    };
    struct Favorite {
        QString titleId;
        QDateTime addedAt;
    };
    struct Progress {
        QString titleId;
        qint64 positionSec = 0;
        qint64 durationSec = 0;
        bool completed = false;
        QDateTime updatedAt;
    };
    struct Viewer {
        QList<HistoryEntry> history;  // newest first, one entry a title
        QList<Favorite> favorites;    // newest first
        QHash<QString, Progress> progress;  // by episode id
        QSet<QString> likes;
        QSet<QString> rewardedLikes;  // titles whose first like earned a point
    };

    HttpResponse history(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse removeHistory(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse clearHistory(const Accounts::Caller& caller);
    HttpResponse favorites(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse addFavorite(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse removeFavorite(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse putProgress(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse movieProgress(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse toggleLike(const HttpRequest& request, const Accounts::Caller& caller);

    QJsonObject historyItem(const HistoryEntry& entry, const HttpRequest& request, const Accounts::Caller& caller) const;
    // The title named by the body's "movieId", or the 400/404 answer.
    const QJsonObject* titleOfBody(const HttpRequest& request, std::optional<HttpResponse>& refusal) const;

    Accounts& accounts_;
    const TitleRefs& titles_;
    QHash<QString, Viewer> viewers_;       // by user id
    QHash<QString, qint64> likeChanges_;  // by title id: likes added or taken back since the fixture's count
    // The next like's answer as the admin set it.
    bool nextLikeUnchanged_ = false;
    std::optional<qint64> nextLikePoints_;
};

}  // namespace tavirelo::devserver
