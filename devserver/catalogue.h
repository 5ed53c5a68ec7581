// The catalogue: titles and categories of fixtures/titles.json and fixtures/categories.json, served as
// GET /api/v1/home and /api/v1/categories, with the posters, banners and category tiles they point at.
#pragma once

#include "poster_art.h"
#include "router.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

class Catalogue {
public:
    explicit Catalogue(PosterArt& art);
    void registerRoutes(Router& api);

private:
    // The title card as every list carries it; image addresses on the origin the request reached.
    QJsonObject card(const QJsonObject& title, const HttpRequest& request) const;
    QJsonArray cards(const QList<QJsonObject>& titles, const HttpRequest& request) const;
    HttpResponse home(const HttpRequest& request) const;
    HttpResponse categories(const HttpRequest& request) const;
    const QJsonObject* title(const QString& alias) const;

    PosterArt& art_;
    QList<QJsonObject> titles_;
    QList<QJsonObject> categories_;
};

}  // namespace tavirelo::devserver
