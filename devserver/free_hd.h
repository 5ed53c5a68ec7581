// The free catalogue of fixtures/free_hd.json: GET /api/v1/hoat-hinh (one page: items, page, limit, total;
// without sign-in) with the posters it points at under /images/hoat-hinh/. Two records lack a slug or a
// name, as the real source sometimes sends. Test control: POST /__admin/free-hd {"off": bool} answers every
// list with the switch-off error HOAT_HINH_TAT, {"empty": bool} gives a catalogue without titles.
#pragma once

#include "poster_art.h"
#include "router.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>

namespace tavirelo::devserver {

class FreeHd {
public:
    explicit FreeHd(PosterArt& art);
    void registerRoutes(Router& api, Router& admin);

private:
    HttpResponse list(const HttpRequest& request) const;
    HttpResponse control(const HttpRequest& request);

    PosterArt& art_;
    QList<QJsonObject> titles_;
    bool off_ = false;
    bool empty_ = false;
};

}  // namespace tavirelo::devserver
