#pragma once

// A declarative URL router: a table of routes (with path parameters and nested routes), a redirect hook
// run before any location is shown, and a page stack that go, push and pop change. RouterView (QML)
// shows the stack: pages of routes marked `inShell` inside one shell view, the others above it.
//
//     Router router({Route{.path = "/", .screen = "HomeScreen", .inShell = true},
//                    Route{.path = "/phim/:alias", .screen = "MovieDetailScreen", .inShell = true,
//                          .arguments = [](const RouteState& s) { return QVariantMap{{"alias", s.param("alias")}}; },
//                          .children = {Route{.path = "anh", .screen = "MovieGalleryScreen", ...}}}},
//                   [](const RouteState& state) -> std::optional<QString> { return std::nullopt; });
//     router.go("/phim/abc/anh");                              // stack: title page, gallery
//     const QVariant picked = co_await router.push("/chon");   // what the pushed page pops with
//     router.pop(42);
//
// Route paths are case-sensitive literals and ":name" parameters, matched against the normalised path
// (route_path.h). A location that matches nothing, or more redirects in a row than the limit, shows the
// error page (screen "RouterErrorPage", full window).

#include "toolkit/router/route_path.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::router {

class RouterPopGuard;

// What a page knows of the location that built it.
struct RouteState {
    QString location;                   // as asked for, path and query
    QString path;                       // the normalised path
    QHash<QString, QString> params;     // path parameters by name, decoded
    QueryItems query;                   // decoded pairs in order

    QString param(const QString& name) const { return params.value(name); }
    // The first value of a query key, or none when the key is absent.
    std::optional<QString> queryValue(const QString& key) const;
    QVariantMap toVariantMap() const;
};

struct Route {
    QString path;     // "/phim/:alias" at the top, "anh" below it
    QString screen;   // the view's QML name
    bool inShell = false;
    // Initial properties of the screen; the router adds "routeState" to them.
    std::function<QVariantMap(const RouteState&)> arguments;
    QList<Route> children;
};

// One page of the stack.
struct RouterPage {
    int key = 0;  // unique within the router's life
    QString screen;
    QVariantMap properties;
    bool inShell = false;
    RouteState state;
};

class PushCompletion : public QObject {
    Q_OBJECT
signals:
    void completed(const QVariant& result);
};

class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY pagesChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY pagesChanged)

public:
    using Redirect = std::function<std::optional<QString>(const RouteState&)>;
    static constexpr int defaultRedirectLimit = 5;

    explicit Router(QList<Route> routes, Redirect redirect = {}, int redirectLimit = defaultRedirectLimit,
                    QObject* parent = nullptr);
    ~Router() override;

    // Replaces the stack by the pages that the location matches (a nested route brings its parents).
    Q_INVOKABLE void go(const QString& location);
    // Adds the location's page on top; completes with the value it pops with (null when it leaves the
    // stack otherwise). `properties` go to the page's view beside the route's own (an object it shows).
    QCoro::Task<QVariant> push(const QString& location, QVariantMap properties = {});
    // For views: push, then call `onResult(value)`.
    Q_INVOKABLE void push(const QString& location, const QJSValue& onResult);
    Q_INVOKABLE void pop(const QVariant& result = {});
    // A pop asked from outside the page (the system's back): refused when a RouterPopGuard is active, which
    // then hears of it; else pop().
    Q_INVOKABLE void maybePop();
    void addPopGuard(RouterPopGuard* guard);
    void removePopGuard(RouterPopGuard* guard);
    // Takes the page of that key out of the stack wherever it stands; its push completes with null. The last
    // page stays.
    Q_INVOKABLE void removePage(int key);
    // Puts the location in place of the top page without growing the history. A top page of the same
    // screen stays as it is (its view is not made again) and only takes the new location.
    Q_INVOKABLE void replace(const QString& location);
    bool canPop() const { return pages_.size() > 1; }
    // Runs the redirect again for the current location (the state it reads changed).
    Q_INVOKABLE void refresh();

    // The location of the top page; empty before the first go.
    QString location() const;
    const QList<RouterPage>& pages() const { return pages_; }
    // For RouterView: each page as {key, screen, properties, inShell, location}.
    Q_INVOKABLE QVariantList pageList() const;

    // The pages a location resolves to (redirects applied), without changing the stack.
    QList<RouterPage> resolve(const QString& location);

signals:
    void pagesChanged();

private:
    struct Resolved {
        QList<RouterPage> pages;
        QString location;
        bool redirected = false;  // the location was redirected, or ended on the error page doing so
    };
    Resolved resolveWithRedirects(const QString& location);
    QList<RouterPage> match(const QString& location);
    RouterPage errorPage(const QString& location, const QString& message);
    void replaceStack(QList<RouterPage> pages);
    void complete(const RouterPage& page, const QVariant& result);

    QList<Route> routes_;
    Redirect redirect_;
    int redirectLimit_;
    QList<RouterPage> pages_;
    QHash<int, std::shared_ptr<PushCompletion>> completions_;
    QList<RouterPopGuard*> popGuards_;  // in the order they came; each takes itself out as it goes
    int nextKey_ = 1;
};

}  // namespace tavirelo::router
