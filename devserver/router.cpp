/*
 * Compiles each path pattern into an anchored regular expression and tries the routes in the order
 * they were added; the first one that fits both path and method answers. A path that fits under
 * other methods only ends in 405.
 */
#include "router.h"

#include <QtCore/QUrl>

namespace tavirelo::devserver {

void Router::add(const QByteArray& method, const QString& pattern, RouteHandler handler) {
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\*?)[A-Za-z]+\})"));
    QString regex = QStringLiteral("^");
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const auto match = it.next();
        // Literal text is escaped, so the dot of "blob.bin" matches nothing but a dot.
        regex += QRegularExpression::escape(pattern.mid(done, match.capturedStart() - done));
        regex += match.capturedLength(1) > 0 ? QStringLiteral("(.+)") : QStringLiteral("([^/]+)");
        done = match.capturedEnd();
    }
    regex += QRegularExpression::escape(pattern.mid(done)) + QLatin1Char('$');
    routes_.push_back({method, QRegularExpression(regex), std::move(handler)});
}

HttpResponse Router::dispatch(HttpRequest request) const {
    const QByteArray method = request.method == "HEAD" ? QByteArrayLiteral("GET") : request.method;
    QByteArrayList allowed;
    for (const Route& route : routes_) {
        // Matching runs on the raw path, so an encoded slash stays inside its segment and is
        // decoded only afterwards.
        const auto match = route.pattern.match(request.rawPath);
        if (!match.hasMatch())
            continue;
        if (route.method != method) {
            // A later route may still have the right method, so the search goes on.
            allowed.append(route.method);
            continue;
        }
        request.params.clear();
        for (const QString& value : match.capturedTexts().mid(1))
            request.params.append(QUrl::fromPercentEncoding(value.toLatin1()));
        return route.handler(request);
    }
    if (!allowed.isEmpty()) {
        HttpResponse response =
            apiError(405, QStringLiteral("METHOD_NOT_ALLOWED"), QStringLiteral("Phương thức không được hỗ trợ."));
        response.setHeader("Allow", allowed.join(", "));
        return response;
    }
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy."));
}

}  // namespace tavirelo::devserver
