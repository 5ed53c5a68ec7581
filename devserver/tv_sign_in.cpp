#include "tv_sign_in.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QRandomGenerator>

namespace tavirelo::devserver {

namespace {

constexpr char codeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

QString randomCode() {
    QString code;
    for (int i = 0; i < 8; ++i) {
        if (i == 4)
            code += QLatin1Char('-');
        code += QLatin1Char(codeAlphabet[QRandomGenerator::system()->bounded(int(sizeof codeAlphabet - 1))]);
    }
    return code;
}

}  // namespace

TvSignIn::TvSignIn(const Accounts& accounts) : accounts_(accounts) {
    const QJsonObject seeds = loadFixture(QStringLiteral("tv_devices.json")).object();
    for (auto tv = seeds.begin(); tv != seeds.end(); ++tv) {
        const QJsonObject device = tv.value().toObject();
        tvs_.insert(tv.key(), {device.value(QStringLiteral("id")).toString(), device.value(QStringLiteral("name")).toString()});
    }
}

void TvSignIn::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/tv/approve"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return approve(request, caller); }));
    admin.post(QStringLiteral("/__admin/tv/codes"), [this](const HttpRequest& request) { return makeCode(request); });
}

HttpResponse TvSignIn::makeCode(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    QString code;
    do {
        code = randomCode();
    } while (codes_.contains(code));
    const QDateTime expiresAt = QDateTime::currentDateTimeUtc().addSecs(body.value(QStringLiteral("ttlSec")).toInteger(300));
    const QString name = body.value(QStringLiteral("name")).toString(QStringLiteral("Android TV"));
    codes_.insert(code, {name, expiresAt});
    return HttpResponse::json({{QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("expiresAt"), isoTime(expiresAt)}});
}

HttpResponse TvSignIn::approve(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    const auto pending = codes_.constFind(body.value(QStringLiteral("code")).toString());
    if (pending == codes_.cend() || pending->expiresAt <= QDateTime::currentDateTimeUtc())
        return apiError(404, QStringLiteral("CODE_NOT_FOUND"), QStringLiteral("Mã không đúng hoặc đã hết hạn"));
    const QString userId = caller.user->id();
    if (tvs_.contains(userId) && !body.value(QStringLiteral("replaceDevice")).toBool()) {
        return apiError(409, QStringLiteral("DEVICE_LIMIT"), QStringLiteral("Tài khoản đã đăng nhập trên TV %1.").arg(tvs_.value(userId).name),
                        {{QStringLiteral("tv"), QJsonObject{{QStringLiteral("name"), tvs_.value(userId).name}}}});
    }
    const Tv tv{QStringLiteral("6652c0de%1").arg(++tvCount_ + 1, 16, 16, QLatin1Char('0')), pending->tvName};
    codes_.erase(pending);
    tvs_.insert(userId, tv);
    return HttpResponse::json({{QStringLiteral("ok"), true},
                               {QStringLiteral("tv"), QJsonObject{{QStringLiteral("id"), tv.id}, {QStringLiteral("name"), tv.name}}}});
}

}  // namespace tavirelo::devserver
