// Signed media addresses: "?exp=<epoch seconds>&sig=<HMAC>" over the path and the expiry, with a secret made
// at start. A /media/ request that carries either part is checked: a wrong or missing signature answers 403
// FORBIDDEN, an expired one 410 LINK_EXPIRED (by the service's clock); a request without either is served as
// before (the player's streams are not signed).
#pragma once

#include "http_types.h"
#include "service_clock.h"

#include <optional>

namespace tavirelo::devserver {

class MediaSigner {
public:
    explicit MediaSigner(const ServiceClock& clock);

    // "?exp=…&sig=…" for the path ("/media/…").
    QString query(const QString& path, qint64 expiresAt) const;
    // The refusal of a signed request whose signature is wrong or expired; none otherwise.
    std::optional<HttpResponse> refusal(const HttpRequest& request) const;

private:
    QString signature(const QString& path, const QString& expiresAt) const;

    const ServiceClock& clock_;
    QByteArray secret_;
};

}  // namespace tavirelo::devserver
