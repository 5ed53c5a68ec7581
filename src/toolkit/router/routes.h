#pragma once

// Every in-app location that carries an id is spelt here, so that no screen writes such a path by hand,
// and the navigation shells classify a location through navIdFor. It lives beside the router, below the app,
// so that screens spell their locations here too.
//
//     router->go(Routes::movie(alias));                       // "/phim/<alias>"
//     router->push(Routes::movieGallery(alias, 3));           // "/phim/<alias>/anh?i=3"
//
// Path segments are percent-encoded as address components, query values by the rules of HTML forms.

#include "toolkit/router/route_path.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

struct Routes {
    // Nav id → path of the shells' top-level destinations, in order.
    static const QList<QPair<QString, QString>>& navPaths();
    // The path of a nav id, or none.
    static std::optional<QString> navPath(const QString& navId);
    // Pages reached from the account page that keep "account" selected.
    static const QStringList& accountSubPages();

    static QString movie(const QString& alias);
    static QString watchEpisode(const QString& alias, const QString& episodeId);
    static QString movieGallery(const QString& alias, int index = 0);
    static QString movieComments(const QString& alias, const std::optional<QString>& thread = std::nullopt,
                                 const std::optional<QString>& highlight = std::nullopt);
    static QString story(const QString& slug);
    static QString storyChapter(const QString& slug, int chapter);
    static QString storiesOfAuthor(const QString& authorSlug);
    // "/truyen/cua-toi", on the favourites tab when asked.
    static QString storyLibrary(bool favorites = false);
    static QString freeHdDetail(const QString& slug);
    static QString freeHdWatch(const QString& slug);
    // The search page with its query "q" (also when empty).
    static QString search(const QString& text);

    // The path part of a location (its query and fragment dropped); "/" when it is empty.
    static QString pathOf(const QString& location);
    // A title page ("/phim/<alias>" with at most one trailing slash), not its gallery or comments.
    static bool isMovieDetail(const QString& path);
    // Whether `path` is the title page of `alias`: one trailing "/" allowed, the alias percent-encoded or
    // not. Its sub-pages are not; a malformed escape names another title.
    static bool isMoviePageOf(QString path, const QString& alias);
    // The destination a path without its query belongs to; "home" when no other applies.
    static QString navIdFor(const QString& path);

};

// The builders for views: `RouteBuilders.movie(alias)`.
class RouteBuilders : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString movie(const QString& alias) const { return Routes::movie(alias); }
    Q_INVOKABLE QString watchEpisode(const QString& alias, const QString& episodeId) const {
        return Routes::watchEpisode(alias, episodeId);
    }
    Q_INVOKABLE QString movieGallery(const QString& alias, int index = 0) const {
        return Routes::movieGallery(alias, index);
    }
    Q_INVOKABLE QString movieComments(const QString& alias, const QString& thread = {},
                                      const QString& highlight = {}) const {
        return Routes::movieComments(alias, thread, highlight);
    }
    Q_INVOKABLE QString story(const QString& slug) const { return Routes::story(slug); }
    Q_INVOKABLE QString storyChapter(const QString& slug, int chapter) const {
        return Routes::storyChapter(slug, chapter);
    }
    Q_INVOKABLE QString storiesOfAuthor(const QString& author) const { return Routes::storiesOfAuthor(author); }
    Q_INVOKABLE QString storyLibrary(bool favorites = false) const { return Routes::storyLibrary(favorites); }
    Q_INVOKABLE QString freeHdDetail(const QString& slug) const { return Routes::freeHdDetail(slug); }
    Q_INVOKABLE QString freeHdWatch(const QString& slug) const { return Routes::freeHdWatch(slug); }
    Q_INVOKABLE QString search(const QString& text) const {
        return Routes::search(text);
    }
    Q_INVOKABLE QString pathOf(const QString& location) const { return Routes::pathOf(location); }
    Q_INVOKABLE bool isMovieDetail(const QString& path) const { return Routes::isMovieDetail(path); }
    Q_INVOKABLE bool isMoviePageOf(const QString& path, const QString& alias) const {
        return Routes::isMoviePageOf(path, alias);
    }
    Q_INVOKABLE QString navIdFor(const QString& path) const { return Routes::navIdFor(path); }
    // The path of a nav id, or the empty text.
    Q_INVOKABLE QString navPath(const QString& navId) const { return Routes::navPath(navId).value_or(QString()); }
};

}  // namespace tavirelo
