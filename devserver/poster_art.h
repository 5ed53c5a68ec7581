// Pictures the stand-in draws itself so that no image file is committed: title posters and banners,
// category tiles and avatars, each a colour gradient chosen by its name with its caption on it.
#pragma once

#include "http_types.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace tavirelo::devserver {

class PosterArt {
public:
    enum class Shape { Poster, Banner, Tile, Avatar };

    // The route pattern of a shape's pictures ("/images/poster/{name}.jpg"...) and one picture's address
    // on the origin the request reached.
    static QString route(Shape shape);
    static QString address(const HttpRequest& request, Shape shape, const QString& name);

    // The picture named `key` as an answer: JPEG (PNG for avatars), drawn once and then kept.
    HttpResponse answer(Shape shape, const QString& key, const QString& caption, const QString& subcaption);

private:
    QByteArray draw(Shape shape, const QString& key, const QString& caption, const QString& subcaption) const;

    QHash<QString, QByteArray> cache_;
};

}  // namespace tavirelo::devserver
