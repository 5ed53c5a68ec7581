// The free catalogue of fixtures/free_hd.json, followed by numbered collections up to 60 records, without
// sign-in: GET /api/v1/hoat-hinh (q: a case-insensitive part of the name or original name; page; limit; the
// answer's items, page, limit, total), /api/v1/hoat-hinh/{slug} (the title with its servers and episodes;
// a fixture's "servers" give episode counts, episodes named 1, 2, …) and /api/v1/hoat-hinh/{slug}/{key} (the
// episode, its neighbours and its sources: an HLS playlist on the main host and one on the mirror host for
// each server, a plain-http one the app must drop, and a web player page on the outside source's player
// host), with the posters they point at under /images/hoat-hinh/. Two records lack a slug or a name, one
// title's source failed to list its episodes, as the real source sometimes does. Unknown titles answer
// NOT_FOUND, unknown episodes EPISODE_NOT_FOUND. Test control: POST /__admin/free-hd {"off": bool} answers
// every call with the switch-off error HOAT_HINH_TAT, {"empty": bool} gives a catalogue without titles,
// {"addNewest": n} puts n new collections in front, so the later pages shift as the real source's do.
#pragma once

#include "endpoints.h"
#include "poster_art.h"
#include "router.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <optional>

namespace tavirelo::devserver {

class FreeHd {
public:
    FreeHd(PosterArt& art, const Endpoints& endpoints);
    void registerRoutes(Router& api, Router& admin);

private:
    HttpResponse list(const HttpRequest& request) const;
    HttpResponse detail(const HttpRequest& request) const;
    HttpResponse episode(const HttpRequest& request) const;
    HttpResponse control(const HttpRequest& request);
    std::optional<HttpResponse> refusal() const;
    // The added collections, newest first, then the fixtures and the numbered collections.
    QList<QJsonObject> catalogue() const;
    std::optional<QJsonObject> titleOf(const QString& slug) const;
    QJsonObject card(const QJsonObject& title, const HttpRequest& request) const;
    QJsonObject collection(int number) const;

    PosterArt& art_;
    const Endpoints& endpoints_;
    QList<QJsonObject> titles_;
    int newest_ = 0;  // collections added in front by the admin
    bool off_ = false;
    bool empty_ = false;
};

}  // namespace tavirelo::devserver
