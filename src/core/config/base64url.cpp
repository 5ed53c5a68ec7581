/*
 * Decodes base64url text in three steps: padding is stripped, the remaining characters and length
 * are checked, and the padding is rebuilt for a strict decoder.
 */
#include "core/config/base64url.h"

#include <algorithm>

namespace tavirelo::config {

std::optional<QByteArray> decodeBase64Url(const QString& text) {
    QString body = text;
    if (body.endsWith(QLatin1String("==")))
        body.chop(2);
    else if (body.endsWith(QLatin1Char('=')))
        body.chop(1);
    const bool alphabetOnly = std::all_of(body.cbegin(), body.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
    if (body.isEmpty() || !alphabetOnly || body.size() % 4 == 1)
        return std::nullopt;
    // Puts back the padding the length calls for: "QUI" has three characters, becomes "QUI=" and
    // decodes to the two bytes "AB".
    while (body.size() % 4 != 0)
        body.append(QLatin1Char('='));
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        body.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

}  // namespace tavirelo::config
