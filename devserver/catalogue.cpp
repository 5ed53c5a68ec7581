#include "catalogue.h"

#include "fixtures.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

constexpr qsizetype homeListLength = 12;

QDateTime updatedAt(const QJsonObject& title) {
    return QDateTime::fromString(title.value(QStringLiteral("updatedAt")).toString(), Qt::ISODate);
}

qint64 views(const QJsonObject& title) {
    return title.value(QStringLiteral("views")).toInteger();
}

QList<QJsonObject> sorted(QList<QJsonObject> titles, bool (*before)(const QJsonObject&, const QJsonObject&)) {
    std::stable_sort(titles.begin(), titles.end(), before);
    return titles.mid(0, homeListLength);
}

bool moreViews(const QJsonObject& a, const QJsonObject& b) {
    return views(a) > views(b);
}
bool newer(const QJsonObject& a, const QJsonObject& b) {
    return updatedAt(a) > updatedAt(b);
}

}  // namespace

Catalogue::Catalogue(PosterArt& art) : art_(art) {
    for (const QJsonValue& value : loadFixture(QStringLiteral("titles.json")).array())
        titles_.append(value.toObject());
    for (const QJsonValue& value : loadFixture(QStringLiteral("categories.json")).array())
        categories_.append(value.toObject());
}

void Catalogue::registerRoutes(Router& api) {
    api.get(QStringLiteral("/api/v1/home"), [this](const HttpRequest& request) { return home(request); });
    api.get(QStringLiteral("/api/v1/categories"), [this](const HttpRequest& request) { return categories(request); });
    const auto titlePicture = [this](PosterArt::Shape shape) {
        return [this, shape](const HttpRequest& request) {
            const QJsonObject* found = title(request.params[0]);
            if (!found)
                return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
            return art_.answer(shape, found->value(QStringLiteral("alias")).toString(),
                               found->value(QStringLiteral("title")).toString(),
                               found->value(QStringLiteral("titleEn")).toString());
        };
    };
    api.get(PosterArt::route(PosterArt::Shape::Poster), titlePicture(PosterArt::Shape::Poster));
    api.get(PosterArt::route(PosterArt::Shape::Banner), titlePicture(PosterArt::Shape::Banner));
    api.get(PosterArt::route(PosterArt::Shape::Tile), [this](const HttpRequest& request) {
        for (const QJsonObject& category : categories_) {
            if (category.value(QStringLiteral("alias")).toString() == request.params[0])
                return art_.answer(PosterArt::Shape::Tile, request.params[0],
                                   category.value(QStringLiteral("title")).toString(), {});
        }
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
    });
}

const QJsonObject* Catalogue::title(const QString& alias) const {
    const auto found = std::find_if(titles_.cbegin(), titles_.cend(), [&](const QJsonObject& title) {
        return title.value(QStringLiteral("alias")).toString() == alias;
    });
    return found == titles_.cend() ? nullptr : &*found;
}

QJsonObject Catalogue::card(const QJsonObject& title, const HttpRequest& request) const {
    const QString alias = title.value(QStringLiteral("alias")).toString();
    QJsonObject card;
    for (const char* key : {"id", "alias", "title", "titleEn", "titleCn"})
        card.insert(QLatin1String(key), title.value(QLatin1String(key)));
    card.insert(QStringLiteral("poster"), PosterArt::address(request, PosterArt::Shape::Poster, alias));
    for (const char* key : {"year", "status", "type", "score", "views", "totalEpisodes", "episodeCount", "episodeText",
                            "hot", "schedule", "country"}) {
        card.insert(QLatin1String(key), title.value(QLatin1String(key)));
    }
    card.insert(QStringLiteral("updatedAt"), isoTime(updatedAt(title)));
    return card;
}

QJsonArray Catalogue::cards(const QList<QJsonObject>& titles, const HttpRequest& request) const {
    QJsonArray list;
    for (const QJsonObject& title : titles)
        list.append(card(title, request));
    return list;
}

HttpResponse Catalogue::home(const HttpRequest& request) const {
    QList<QJsonObject> hot;
    QList<QJsonObject> airing;
    for (const QJsonObject& title : titles_) {
        if (title.value(QStringLiteral("hot")).toBool())
            hot.append(title);
        if (title.value(QStringLiteral("status")).toInt() == 0)
            airing.append(title);
    }
    return HttpResponse::json({{QStringLiteral("hot"), cards(sorted(hot, moreViews), request)},
                               {QStringLiteral("latest"), cards(sorted(titles_, newer), request)},
                               {QStringLiteral("popular"), cards(sorted(titles_, moreViews), request)},
                               {QStringLiteral("airing"), cards(sorted(airing, newer), request)}});
}

HttpResponse Catalogue::categories(const HttpRequest& request) const {
    QJsonArray items;
    for (const QJsonObject& category : categories_) {
        const QString alias = category.value(QStringLiteral("alias")).toString();
        const auto count = std::count_if(titles_.cbegin(), titles_.cend(), [&](const QJsonObject& title) {
            return title.value(QStringLiteral("categories")).toArray().contains(alias);
        });
        items.append(QJsonObject{{QStringLiteral("id"), category.value(QStringLiteral("id"))},
                                 {QStringLiteral("title"), category.value(QStringLiteral("title"))},
                                 {QStringLiteral("alias"), alias},
                                 {QStringLiteral("image"), PosterArt::address(request, PosterArt::Shape::Tile, alias)},
                                 {QStringLiteral("count"), qint64(count)}});
    }
    return HttpResponse::json({{QStringLiteral("items"), items}});
}

}  // namespace tavirelo::devserver
