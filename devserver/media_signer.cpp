/*
 * Makes and checks the signed part of a media address. query and refusal both go through
 * signature, so a link is accepted when the path and the expiry text of the request are exactly
 * those that were signed.
 */
#include "media_signer.h"

#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>

namespace tavirelo::devserver {

MediaSigner::MediaSigner(const ServiceClock& clock) : clock_(clock) {
    // The array gets its size first because generate fills an existing range. Links made before a
    // restart stop matching.
    secret_.resize(32);
    QRandomGenerator::system()->generate(secret_.begin(), secret_.end());
}

QString MediaSigner::signature(const QString& path, const QString& expiresAt) const {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash((path + expiresAt).toUtf8(), secret_, QCryptographicHash::Sha256).toHex().left(32));
}

QString MediaSigner::query(const QString& path, qint64 expiresAt) const {
    const QString expiry = QString::number(expiresAt);
    return QStringLiteral("?exp=%1&sig=%2").arg(expiry, signature(path, expiry));
}

std::optional<HttpResponse> MediaSigner::refusal(const HttpRequest& request) const {
    const QString expiry = queryText(request, "exp");
    const QString given = queryText(request, "sig");
    if (expiry.isEmpty() && given.isEmpty()) return std::nullopt;
    // The signature is checked before the expiry, so a changed exp answers 403, not 410.
    if (!sameSecret(given.toLatin1(), signature(request.path, expiry).toLatin1()))
        return apiError(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Chữ ký link tải không hợp lệ."));
    bool ok = false;
    const qint64 expiresAt = expiry.toLongLong(&ok);
    // A link still works in the second it expires.
    if (!ok || expiresAt < clock_.now().toSecsSinceEpoch())
        return apiError(410, QStringLiteral("LINK_EXPIRED"), QStringLiteral("Link tải đã hết hạn."));
    return std::nullopt;
}

}  // namespace tavirelo::devserver
