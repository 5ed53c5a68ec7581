#include "free_hd.h"

#include "fixtures.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>

namespace tavirelo::devserver {

namespace {

constexpr int defaultLimit = 24;

}  // namespace

FreeHd::FreeHd(PosterArt& art) : art_(art) {
    for (const QJsonValue& value : loadFixture(QStringLiteral("free_hd.json")).array())
        titles_.append(value.toObject());
}

void FreeHd::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/api/v1/hoat-hinh"), [this](const HttpRequest& request) { return list(request); });
    api.get(QStringLiteral("/images/hoat-hinh/{name}.jpg"), [this](const HttpRequest& request) {
        for (const QJsonObject& title : titles_) {
            if (title.value(QStringLiteral("slug")).toString() == request.params[0])
                return art_.answer(PosterArt::Shape::Poster, QStringLiteral("hoat-hinh/") + request.params[0],
                                   title.value(QStringLiteral("name")).toString(),
                                   title.value(QStringLiteral("originName")).toString());
        }
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
    });
    admin.post(QStringLiteral("/__admin/free-hd"), [this](const HttpRequest& request) { return control(request); });
}

HttpResponse FreeHd::list(const HttpRequest& request) const {
    if (off_)
        return apiError(403, QStringLiteral("HOAT_HINH_TAT"), QStringLiteral("Kho hoạt hình đang tạm đóng."));
    const QList<QJsonObject> shown = empty_ ? QList<QJsonObject>() : titles_;
    const int limit = queryNumber(request, "limit", defaultLimit, 1, 100);
    const int page = queryNumber(request, "page", 1, 1, 1000);
    QJsonArray items;
    for (const QJsonObject& title : shown.mid(qsizetype(page - 1) * limit, limit)) {
        QJsonObject item = title;
        const QString slug = title.value(QStringLiteral("slug")).toString();
        if (!slug.isEmpty()) {
            const QString poster = request.origin() + QStringLiteral("/images/hoat-hinh/")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(slug)) + QStringLiteral(".jpg");
            item.insert(QStringLiteral("poster"), poster);
            item.insert(QStringLiteral("thumb"), poster);
        }
        items.append(item);
    }
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), qint64(shown.size())}});
}

HttpResponse FreeHd::control(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    off_ = body.value(QStringLiteral("off")).toBool(off_);
    empty_ = body.value(QStringLiteral("empty")).toBool(empty_);
    return HttpResponse::json({{QStringLiteral("off"), off_}, {QStringLiteral("empty"), empty_}});
}

}  // namespace tavirelo::devserver
