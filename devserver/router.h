// Maps a method and a path pattern to the function that answers it. Patterns are literal paths with
// {name} placeholders for one path segment and a final {*name} for the rest of the path, for example
// "/api/v1/movies/{alias}" or "/media/{*file}"; the matched values arrive in HttpRequest::params.
#pragma once

#include "http_types.h"

#include <QtCore/QRegularExpression>

#include <functional>
#include <vector>

namespace tavirelo::devserver {

using RouteHandler = std::function<HttpResponse(const HttpRequest&)>;

class Router {
public:
    void get(const QString& pattern, RouteHandler handler) { add("GET", pattern, std::move(handler)); }
    void post(const QString& pattern, RouteHandler handler) { add("POST", pattern, std::move(handler)); }
    void del(const QString& pattern, RouteHandler handler) { add("DELETE", pattern, std::move(handler)); }
    void add(const QByteArray& method, const QString& pattern, RouteHandler handler);

    // The answer of the matching route; 404 when no pattern matches, 405 when only other methods do.
    // HEAD is answered by the GET route.
    HttpResponse dispatch(HttpRequest request) const;

private:
    struct Route {
        QByteArray method;
        QRegularExpression pattern;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
};

}  // namespace tavirelo::devserver
