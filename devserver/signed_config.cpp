/*
 * Answers requests for the client configuration with a signed envelope, or with one of several
 * deliberately awkward replies. Each request goes through answer(), which returns a bare status or
 * a redirect, or has envelope() serialise and sign what payload() builds at that moment. The
 * current mode, with its numbers and overrides, is shared state: setMode() replaces it and the
 * answering methods read it.
 */
#include "signed_config.h"

#include "fixtures.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

namespace {

// setMode() accepts these names and no others. A name added here also needs a branch in answer(),
// payload() or envelope(), or it behaves like "normal".
const QStringList modes{QStringLiteral("normal"),       QStringLiteral("expired"),    QStringLiteral("rolledBack"),
                        QStringLiteral("badSignature"), QStringLiteral("unknownKey"), QStringLiteral("noContent"),
                        QStringLiteral("notModified"),  QStringLiteral("redirect"),   QStringLiteral("slow")};

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

}  // namespace

// The endpoints are kept by reference because StandInService fills in their ports in start(),
// after this object is built.
SignedConfig::SignedConfig(Ed25519Key key, QString keyId, const Endpoints& endpoints, QDateTime startedAt)
    : key_(std::move(key)),
      strangerKey_(Ed25519Key::generate()),
      keyId_(std::move(keyId)),
      endpoints_(endpoints),
      startedAt_(std::move(startedAt)),
      template_(loadFixture(QStringLiteral("config.json")).object()) {}

void SignedConfig::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/api/v1/config"), [this](const HttpRequest& request) { return answer(request, 0); });
    api.get(QStringLiteral("/config/config.signed.json"),
            [this](const HttpRequest& request) { return answer(request, 0); });
    // A hop that is not a number reads as 0, the start of the chain.
    api.get(QStringLiteral("/config/hop/{n}"),
            [this](const HttpRequest& request) { return answer(request, request.params[0].toInt()); });
    admin.get(QStringLiteral("/__admin/config"), [this](const HttpRequest&) { return HttpResponse::json(modeJson()); });
    admin.post(QStringLiteral("/__admin/config"), [this](const HttpRequest& request) { return setMode(request); });
}

HttpResponse SignedConfig::answer(const HttpRequest& request, int hop) const {
    if (mode_ == u"noContent") {
        HttpResponse response;
        response.status = 204;
        return response;
    }
    if (mode_ == u"notModified") {
        HttpResponse response;
        response.status = 304;
        return response;
    }
    // With redirects_ at 2, hop 0 points to /config/hop/1 and that to /config/hop/2, where 2 < 2
    // fails and the envelope is sent.
    if (mode_ == u"redirect" && hop < redirects_) {
        HttpResponse response = HttpResponse::bytes({}, "text/plain");
        response.status = 302;
        response.setHeader("Location", (request.origin() + QStringLiteral("/config/hop/%1").arg(hop + 1)).toUtf8());
        return response;
    }
    HttpResponse response =
        HttpResponse::bytes(envelope(QDateTime::currentDateTimeUtc()), "application/json; charset=utf-8");
    if (mode_ == u"slow")
        response.delayMs = delayMs_;
    return response;
}

QJsonObject SignedConfig::payload(const QDateTime& now) const {
    QJsonObject payload = template_;
    QDateTime issuedAt = now;
    QDateTime expiresAt = now.addDays(7);
    // Still a seven-day span, shifted so that it ended a day ago.
    if (mode_ == u"expired") {
        issuedAt = now.addDays(-8);
        expiresAt = now.addDays(-1);
    } else if (mode_ == u"rolledBack") {  // issued before anything this run has served
        // expiresAt stays seven days ahead, so this payload is old without being expired.
        issuedAt = startedAt_.addDays(-1);
    }
    payload.insert(QStringLiteral("v"), 1);
    payload.insert(QStringLiteral("issuedAt"), isoTime(issuedAt));
    payload.insert(QStringLiteral("expiresAt"), isoTime(expiresAt));
    payload.insert(QStringLiteral("apiBase"), endpoints_.httpsOrigin());
    payload.insert(QStringLiteral("fallbackApiBases"), QJsonArray{endpoints_.httpsOrigin(mirrorHost)});
    // Applied last, so an override can replace even the times and apiBase set above.
    for (auto it = payloadOverrides_.begin(); it != payloadOverrides_.end(); ++it)
        payload.insert(it.key(), it.value());
    return payload;
}

QByteArray SignedConfig::envelope(const QDateTime& now) const {
    // The signature covers these exact bytes, and the same bytes are encoded as the payload, so a
    // client can verify what it decodes without serialising the JSON again.
    const QByteArray payloadBytes = QJsonDocument(payload(now)).toJson(QJsonDocument::Compact);
    // The "badSignature" envelope still names keyId_, so the mismatch shows up when the signature
    // is verified. "unknownKey" is the reverse: the usual key signs, under another id.
    const Ed25519Key& signer = mode_ == u"badSignature" ? strangerKey_ : key_;
    const QJsonObject envelope{
        {QStringLiteral("alg"), QStringLiteral("Ed25519")},
        {QStringLiteral("keyId"), mode_ == u"unknownKey" ? QStringLiteral("0123456789abcdef") : keyId_},
        {QStringLiteral("payload"), QString::fromLatin1(base64Url(payloadBytes))},
        {QStringLiteral("signature"), QString::fromLatin1(base64Url(signer.sign(payloadBytes)))}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

HttpResponse SignedConfig::setMode(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    const QString mode = body.value(QStringLiteral("mode")).toString(QStringLiteral("normal"));
    // Checked before anything is stored, so a refused request leaves the current mode as it was.
    if (!modes.contains(mode))
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("mode must be one of ") + modes.join(u", "));
    mode_ = mode;
    // An accepted post replaces the whole state: {"mode":"slow"} alone also puts redirects back to
    // 2 and drops earlier payload overrides.
    redirects_ = body.value(QStringLiteral("redirects")).toInt(2);
    delayMs_ = body.value(QStringLiteral("delayMs")).toInt(15000);
    payloadOverrides_ = body.value(QStringLiteral("payload")).toObject();
    return HttpResponse::json(modeJson());
}

QJsonObject SignedConfig::modeJson() const {
    return {{QStringLiteral("mode"), mode_},
            {QStringLiteral("redirects"), redirects_},
            {QStringLiteral("delayMs"), delayMs_},
            {QStringLiteral("payload"), payloadOverrides_}};
}

}  // namespace tavirelo::devserver
