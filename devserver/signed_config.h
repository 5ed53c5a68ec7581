// The signed configuration: GET /api/v1/config and the static source /config/config.signed.json answer
// the Ed25519-signed envelope around a payload built from fixtures/config.json, whose apiBase is the
// stand-in itself. The admin endpoint switches what they answer (see ConfigMode).
#pragma once

#include "ed25519_key.h"
#include "endpoints.h"
#include "router.h"

namespace tavirelo::devserver {

class SignedConfig {
public:
    SignedConfig(Ed25519Key key, QString keyId, const Endpoints& endpoints, QDateTime startedAt);
    void registerRoutes(Router& api, Router& admin);

private:
    HttpResponse answer(const HttpRequest& request, int hop) const;
    QJsonObject payload(const QDateTime& now) const;
    QByteArray envelope(const QDateTime& now) const;
    HttpResponse setMode(const HttpRequest& request);
    QJsonObject modeJson() const;

    Ed25519Key key_;
    Ed25519Key strangerKey_;  // signs the "badSignature" envelopes
    QString keyId_;
    const Endpoints& endpoints_;
    QDateTime startedAt_;
    QJsonObject template_;

    // "normal", "expired", "rolledBack", "badSignature", "unknownKey", "noContent" (204), "notModified" (304),
    // "redirect" (a chain of `redirects` 302 answers before the envelope) or "slow" (`delayMs` before it).
    QString mode_ = QStringLiteral("normal");
    int redirects_ = 2;
    int delayMs_ = 15000;
    QJsonObject payloadOverrides_;  // top-level payload keys replaced in every mode
};

}  // namespace tavirelo::devserver
