/*
 * Builds the final address from base, path and query pairs, and encodes form text.
 */
#include "core/network/http_request.h"

#include <QtCore/QRegularExpression>

namespace tavirelo::network {

QByteArray formEncode(const QString& text) {
    // Spaces are left alone here and become plus signs next, while a literal plus is escaped: "a
    // b+c" gives "a+b%2Bc".
    QByteArray encoded = text.toUtf8().toPercentEncoding(" *", {});
    encoded.replace(' ', '+');
    return encoded;
}

QUrl HttpRequest::url() const {
    const QString address = path.startsWith(QLatin1String("http")) ? path : baseUrl + path;
    // A slash doubled by the join collapses; the one after "scheme:" stays.
    static const QRegularExpression doubledSlash(QStringLiteral("(?<!:)/{2,}"));
    const qsizetype queryStart = address.indexOf(QLatin1Char('?'));
    // Only the part before the query is collapsed: "/api/" with "/v1?x=a//b" gives
    // "/api/v1?x=a//b". Without a query queryStart is -1, and left then returns the whole address.
    QString joined = address.left(queryStart);
    joined.replace(doubledSlash, QStringLiteral("/"));
    if (queryStart >= 0) joined += address.mid(queryStart);

    QByteArray encoded = QUrl(joined).toEncoded();
    if (!query.isEmpty()) {
        QByteArrayList pairs;
        pairs.reserve(query.size());
        for (const auto& [name, value] : query) pairs.append(formEncode(name) + '=' + formEncode(value));
        encoded += (encoded.contains('?') ? '&' : '?') + pairs.join('&');
    }
    return QUrl::fromEncoded(encoded);
}

}  // namespace tavirelo::network
