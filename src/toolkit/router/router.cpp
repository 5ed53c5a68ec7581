/*
 * Turns a location into pages and keeps the stack they stand in. A location passes through the
 * redirect hook until that settles, is matched against the route table depth first, and yields one
 * page for each route on the matched chain, or a single error page. Changes to the stack update
 * pages_ first, then emit pagesChanged, and only then complete the pushes of pages that left, so
 * whoever awaited one finds the stack already changed. Page keys tie the stack to completions_,
 * where pending pushes wait.
 */
#include "toolkit/router/router.h"

#include "toolkit/router/router_pop_guard.h"

#include <QtQml/QJSValue>
#include <QCoro/QCoroSignal>

#include <algorithm>

namespace tavirelo::router {

namespace {

// Leaves params empty; they are filled during matching, so the redirect hook, which runs earlier,
// sees none.
RouteState stateOf(const QString& location) {
    const SplitLocation split = splitLocation(location);
    RouteState state;
    state.location = location;
    state.path = normalizePath(split.path);
    state.query = parseQuery(split.query);
    return state;
}

// Matches `route` at `position` of the segments and, when the path goes on, one of its children.
bool matchRoute(const Route& route, const QStringList& segments, qsizetype position, RouteState& state,
                QList<const Route*>& chain) {
    // For "/phim/:alias" with the child "anh", the segments phim, abc, anh match the parent at
    // position 0 and the child at position 2, and chain ends up as parent, child. A route "/" has
    // no segments of its own, so its children are tried at the same position.
    const QStringList own = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (position + own.size() > segments.size()) return false;
    // Kept so that a failed branch leaves no parameters behind for the next sibling or route to
    // inherit.
    const QHash<QString, QString> before = state.params;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const QString& segment = segments.at(position + i);
        if (own.at(i).startsWith(QLatin1Char(':'))) {
            state.params.insert(own.at(i).mid(1), segment);
        } else if (own.at(i) != segment) {
            state.params = before;
            return false;
        }
    }
    chain.append(&route);
    const qsizetype next = position + own.size();
    if (next == segments.size()) return true;
    for (const Route& child : route.children) {
        if (matchRoute(child, segments, next, state, chain)) return true;
    }
    // No child took the rest of the path, so this route fails as well and undoes what it added.
    chain.removeLast();
    state.params = before;
    return false;
}

QJSValue toJs(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return QJSValue(value.toBool());
    case QMetaType::Int: return QJSValue(value.toInt());
    case QMetaType::Double: return QJSValue(value.toDouble());
    case QMetaType::QString: return QJSValue(value.toString());
    // An empty result becomes null in JavaScript; types not listed above arrive as text, so a
    // qlonglong 5 becomes "5".
    default: return value.isNull() ? QJSValue(QJSValue::NullValue) : QJSValue(value.toString());
    }
}

}  // namespace

std::optional<QString> RouteState::queryValue(const QString& key) const {
    for (const auto& [name, value] : query) {
        if (name == key) return value;
    }
    return std::nullopt;
}

QVariantMap RouteState::toVariantMap() const {
    QVariantMap paramMap;
    for (auto it = params.cbegin(); it != params.cend(); ++it) paramMap.insert(it.key(), it.value());
    QVariantMap queryMap;
    for (const auto& [name, value] : query) {
        // The first of repeated keys wins, as in queryValue: "a=1&a=2" gives 1.
        if (!queryMap.contains(name)) queryMap.insert(name, value);
    }
    return {{QStringLiteral("location"), location},
            {QStringLiteral("path"), path},
            {QStringLiteral("params"), paramMap},
            {QStringLiteral("query"), queryMap}};
}

Router::Router(QList<Route> routes, Redirect redirect, int redirectLimit, QObject* parent)
    : QObject(parent), routes_(std::move(routes)), redirect_(std::move(redirect)), redirectLimit_(redirectLimit) {}

Router::~Router() {
    for (const RouterPage& page : std::as_const(pages_)) complete(page, {});
}

QString Router::location() const { return pages_.isEmpty() ? QString() : pages_.constLast().state.location; }

QList<RouterPage> Router::resolve(const QString& location) { return resolveWithRedirects(location).pages; }

Router::Resolved Router::resolveWithRedirects(const QString& location) {
    QString current = location.isEmpty() ? QStringLiteral("/") : location;
    for (int redirects = 0; redirect_; ++redirects) {
        const std::optional<QString> next = redirect_(stateOf(current));
        if (!next || *next == current) break;
        // With a limit of 5, five redirects are followed and a sixth gives the error page, which
        // carries the location first asked for. A hook that returns the current location counts as
        // settled.
        if (redirects >= redirectLimit_) {
            return {{errorPage(location, QStringLiteral("Trang chuyển hướng quá nhiều lần."))}, location, true};
        }
        current = *next;
    }
    return {match(current), current, current != location};
}

QList<RouterPage> Router::match(const QString& location) {
    RouteState state = stateOf(location);
    const QStringList segments = normalizedSegments(splitLocation(location).path);
    QList<const Route*> chain;
    bool found = false;
    // The first match in table order wins, so a ":name" route placed before a literal one of the
    // same shape hides it.
    for (const Route& route : std::as_const(routes_)) {
        if (matchRoute(route, segments, 0, state, chain)) {
            found = true;
            break;
        }
    }
    if (!found) return {errorPage(location, QStringLiteral("Không tìm thấy trang này."))};

    QList<RouterPage> pages;
    qsizetype consumed = 0;
    for (const Route* route : std::as_const(chain)) {
        RouterPage page;
        // Resolving alone uses up keys too, so the keys on the stack may have gaps but do not
        // repeat.
        page.key = nextKey_++;
        page.screen = route->screen;
        page.inShell = route->inShell;
        page.state = state;
        // A page below the top is at its own part of the path: Back to it shows its location, not the top's.
        consumed += route->path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
        if (route != chain.constLast()) {
            QStringList own;
            // The segments are decoded by now and need encoding again to form a location: "a b"
            // goes back as "a%20b".
            for (const QString& segment : segments.first(consumed)) own.append(encodePathComponent(segment));
            page.state.path = QLatin1Char('/') + own.join(QLatin1Char('/'));
            page.state.location = page.state.path;
            page.state.query.clear();
        }
        // The arguments function gets the full state, so a parent page's also sees the query and
        // the child's parameters. "routeState" is inserted afterwards and replaces an entry of
        // that name.
        if (route->arguments) page.properties = route->arguments(state);
        page.properties.insert(QStringLiteral("routeState"), page.state.toVariantMap());
        pages.append(page);
    }
    return pages;
}

RouterPage Router::errorPage(const QString& location, const QString& message) {
    RouterPage page;
    page.key = nextKey_++;
    page.screen = QStringLiteral("RouterErrorPage");
    page.state = stateOf(location);
    page.properties = {{QStringLiteral("routeState"), page.state.toVariantMap()},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(this))}};
    return page;
}

void Router::go(const QString& location) { replaceStack(resolve(location)); }

QCoro::Task<QVariant> Router::push(const QString& location, QVariantMap properties) {
    const QList<RouterPage> resolved = resolve(location);
    // Only the last page is pushed; the parents of a nested route are left out. There is always
    // one, since resolving yields at least the error page.
    RouterPage page = resolved.constLast();
    // The caller's properties replace the route's where the names are the same.
    page.properties.insert(properties);
    // Shared with completions_, so the object outlives its removal from there while the signal is
    // being delivered.
    auto completion = std::make_shared<PushCompletion>();
    completions_.insert(page.key, completion);
    pages_.append(page);
    emit pagesChanged();
    const QVariant result = co_await qCoro(completion.get(), &PushCompletion::completed);
    co_return result;
}

void Router::push(const QString& location, const QJSValue& onResult) {
    auto task = push(location);
    task.then([onResult](const QVariant& result) mutable {
        if (onResult.isCallable()) onResult.call({toJs(result)});
    });
}

void Router::pop(const QVariant& result) {
    if (!canPop()) return;
    const RouterPage top = pages_.takeLast();
    emit pagesChanged();
    complete(top, result);
}

void Router::maybePop() {
    // Searched from the newest guard back; only the first active one is told of the refusal.
    const auto guard = std::find_if(popGuards_.crbegin(), popGuards_.crend(), [](RouterPopGuard* g) { return g->isActive(); });
    if (guard == popGuards_.crend()) {
        pop();
        return;
    }
    emit (*guard)->refused();
}

void Router::addPopGuard(RouterPopGuard* guard) {
    if (!popGuards_.contains(guard)) popGuards_.append(guard);
}

void Router::removePopGuard(RouterPopGuard* guard) {
    popGuards_.removeAll(guard);
}

void Router::removePage(int key) {
    if (!canPop()) return;
    const auto found = std::find_if(pages_.cbegin(), pages_.cend(), [key](const RouterPage& page) { return page.key == key; });
    if (found == pages_.cend()) return;
    // Copied because erasing invalidates the iterator, and the key is still needed to complete the
    // push.
    const RouterPage removed = *found;
    pages_.erase(found);
    emit pagesChanged();
    complete(removed, {});
}

void Router::replace(const QString& location) {
    if (pages_.isEmpty()) {
        go(location);
        return;
    }
    RouterPage page = resolve(location).constLast();
    const RouterPage top = pages_.constLast();
    // Only the query may change under a kept page: other path parameters make it another page.
    const bool samePage = page.screen == top.screen && page.inShell == top.inShell && page.state.params == top.state.params;
    // Keeping the key also keeps a pending push attached: going from "/phim/abc?t=1" to
    // "/phim/abc?t=2" leaves it waiting, while "/phim/xyz" gets a new key and completes it with
    // null.
    if (samePage) page.key = top.key;
    pages_.last() = page;
    emit pagesChanged();
    if (!samePage) complete(top, {});
}

void Router::refresh() {
    if (pages_.isEmpty() || !redirect_) return;
    const Resolved resolved = resolveWithRedirects(location());
    // When nothing redirects, the stack and its keys stay untouched; otherwise the whole stack is
    // replaced, not just the top page.
    if (resolved.redirected) replaceStack(resolved.pages);
}

QVariantList Router::pageList() const {
    QVariantList list;
    for (const RouterPage& page : pages_) {
        list.append(QVariantMap{{QStringLiteral("key"), page.key},
                                {QStringLiteral("screen"), page.screen},
                                {QStringLiteral("properties"), page.properties},
                                {QStringLiteral("inShell"), page.inShell},
                                {QStringLiteral("location"), page.state.location}});
    }
    return list;
}

void Router::replaceStack(QList<RouterPage> pages) {
    const QList<RouterPage> leaving = std::exchange(pages_, std::move(pages));
    emit pagesChanged();
    for (const RouterPage& page : leaving) complete(page, {});
}

void Router::complete(const RouterPage& page, const QVariant& result) {
    // Taking the entry out makes a push complete at most once. Pages that came by go() have no
    // entry and are passed over.
    if (const std::shared_ptr<PushCompletion> completion = completions_.take(page.key)) emit completion->completed(result);
}

}  // namespace tavirelo::router
