// The router core: path normalising, matching with parameters and nested routes, redirects and their
// limit, and the page stack under go, push, pop and removal.

#include "toolkit/router/router.h"
#include "toolkit/router/router_pop_guard.h"

#include <QtTest/QtTest>
#include <QCoro/QCoroTask>

using namespace tavirelo::router;
using namespace Qt::StringLiterals;

namespace {

// Drives a Router over one small route table and reads the outcome from its page list, its
// location and the tasks that push() returns. The path and query helpers are also checked on their
// own, without a router. Each routing test builds its own Router, so no page stack carries over
// from one to the next. The result of a pushed page may arrive through the event loop, so the
// tests collect it in an optional and wait for that to fill.
QVariantMap aliasArgs(const RouteState& state) { return {{u"alias"_s, state.param(u"alias"_s)}}; }

// aliasArgs stands on both the movie route and its child, so Gallery gets the alias from its
// parent's segment. Under /truyen the literal cua-toi is listed before :slug, which would fit the
// same segment.
QList<Route> table() {
    return {
        Route{.path = u"/"_s, .screen = u"Home"_s, .inShell = true},
        Route{.path = u"/phim/:alias"_s,
              .screen = u"Movie"_s,
              .inShell = true,
              .arguments = aliasArgs,
              .children = {Route{.path = u"anh"_s, .screen = u"Gallery"_s, .inShell = true, .arguments = aliasArgs}}},
        Route{.path = u"/truyen"_s,
              .screen = u"Stories"_s,
              .children = {Route{.path = u"cua-toi"_s, .screen = u"Library"_s},
                           Route{.path = u":slug"_s, .screen = u"Story"_s}}},
        Route{.path = u"/chon"_s, .screen = u"Picker"_s},
    };
}

// Bottom page first and top page last, the order in which pages() holds them.
QStringList screens(const Router& router) {
    QStringList names;
    for (const RouterPage& page : router.pages()) names << page.screen;
    return names;
}

}  // namespace

class TestRouter : public QObject {
    Q_OBJECT
private slots:
    void normalisesPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("root") << u""_s << u"/"_s;
        QTest::newRow("trailing slash") << u"/tai-khoan/"_s << u"/tai-khoan"_s;
        QTest::newRow("doubled slashes") << u"//tai-khoan//x"_s << u"/tai-khoan/x"_s;
        // "." is dropped and ".." takes b away, which leaves a and tai-khoan.
        QTest::newRow("dot segments") << u"/a/./b/../tai-khoan"_s << u"/a/tai-khoan"_s;
        // At the root ".." has nothing to take away and is dropped instead of failing the path.
        QTest::newRow("above root") << u"/../../tai-khoan"_s << u"/tai-khoan"_s;
        QTest::newRow("encoded letters") << u"/t%61i-kho%C3%A1n"_s << u"/tai-khoán"_s;
        // %2e%2E decodes to "..", in either case of the hex digits, and takes x away. Dot segments
        // are thus judged after decoding.
        QTest::newRow("encoded dots") << u"/x/%2e%2E/tai-khoan"_s << u"/tai-khoan"_s;
        // The joined string shows the decoded slash and can't tell one segment a/b from two. The
        // segment list keeps that difference.
        QTest::newRow("encoded slash stays") << u"/phim/a%2Fb"_s << u"/phim/a/b"_s;
    }
    void normalisesPaths() {
        QFETCH(QString, path);
        QFETCH(QString, normalised);
        QCOMPARE(normalizePath(path), normalised);
    }

    void encodedSlashStaysInItsSegment() {
        QCOMPARE(normalizedSegments(u"/phim/a%2Fb"_s), (QStringList{u"phim"_s, u"a/b"_s}));
        Router router(table());
        // The route matches because a/b counts as one segment for :alias. As two segments, b would
        // have to match the child anh and the error page would show.
        router.go(u"/phim/a%2Fb"_s);
        QCOMPARE(screens(router), (QStringList{u"Movie"_s}));
        QCOMPARE(router.pages().constLast().properties.value(u"alias"_s).toString(), u"a/b"_s);
    }

    void readsQueries() {
        // "+" reads as a space and %26 as "&" once the items are split, so the first value is "a
        // b&c" and not two items.
        const QueryItems items = parseQuery(u"q=a+b%26c&empty=&bare&q=2"_s);
        // The repeated q stays as an item of its own: q, empty, bare and q.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(0), qMakePair(u"q"_s, u"a b&c"_s));
        RouteState state;
        state.query = items;
        // For a repeated name the first value is given, not the later 2.
        QCOMPARE(state.queryValue(u"q"_s), std::optional<QString>(u"a b&c"_s));
        QCOMPARE(state.queryValue(u"empty"_s), std::optional<QString>(u""_s));
        // A name without "=" reads as an empty value, like "empty=". A name that is absent gives
        // nullopt.
        QCOMPARE(state.queryValue(u"bare"_s), std::optional<QString>(u""_s));
        QCOMPARE(state.queryValue(u"none"_s), std::nullopt);
        // The query ends at "#", so the fragment doesn't leak into the last value.
        QCOMPARE(splitLocation(u"/a?b=1#frag"_s).query, u"b=1"_s);
    }

    void matchesNestedRoutesAsAStack() {
        Router router(table());
        // go() builds one page for each matched level: Movie for /phim/x, then Gallery for anh on
        // top of it.
        router.go(u"/phim/x/anh?i=3"_s);
        QCOMPARE(screens(router), (QStringList{u"Movie"_s, u"Gallery"_s}));
        QCOMPARE(router.location(), u"/phim/x/anh?i=3"_s);
        QVERIFY(router.canPop());
        const QVariantMap state = router.pages().constLast().properties.value(u"routeState"_s).toMap();
        QCOMPARE(state.value(u"query"_s).toMap().value(u"i"_s).toString(), u"3"_s);
        // The page below is at its own path, without the top's query.
        QCOMPARE(router.pages().constFirst().properties.value(u"routeState"_s).toMap().value(u"location"_s).toString(), u"/phim/x"_s);
        // The location follows the new top page, so ?i=3 goes away with Gallery.
        router.pop();
        QCOMPARE(router.location(), u"/phim/x"_s);
        // The location of the page below must come back in encoded form, with ê as %C3%AA and the
        // space as %20, so that it can be given to go() again.
        router.go(u"/phim/t%C3%AAn%20phim/anh"_s);
        router.pop();
        QCOMPARE(router.location(), u"/phim/t%C3%AAn%20phim"_s);

        // Both children fit this path. The literal one wins, and abc below falls to :slug.
        router.go(u"/truyen/cua-toi"_s);
        QCOMPARE(screens(router), (QStringList{u"Stories"_s, u"Library"_s}));
        router.go(u"/truyen/abc"_s);
        QCOMPARE(screens(router), (QStringList{u"Stories"_s, u"Story"_s}));
        // An empty location means "/". With Home as the single page there is nothing to pop.
        router.go(QString());
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
        QVERIFY(!router.canPop());
    }

    // The top page takes the new location in place: the same screen keeps its page, another replaces it.
    void replaceKeepsTheHistory() {
        Router router(table());
        router.go(u"/phim/x/anh?i=1"_s);
        // The key identifies a page: equal keys mean that the page was kept, a new key that
        // another took its place.
        const int key = router.pages().constLast().key;
        router.replace(u"/phim/x/anh?i=2"_s);
        QCOMPARE(screens(router), (QStringList{u"Movie"_s, u"Gallery"_s}));
        QCOMPARE(router.location(), u"/phim/x/anh?i=2"_s);
        QCOMPARE(router.pages().constLast().key, key);
        // Movie stays below although /chon is no child of it: replace() touches the top entry and
        // doesn't rebuild the stack as go() does.
        router.replace(u"/chon"_s);
        QCOMPARE(screens(router), (QStringList{u"Movie"_s, u"Picker"_s}));
        QVERIFY(router.pages().constLast().key != key);
    }

    // A page is kept only for the same screen with the same path parameters; otherwise a new page takes the
    // place and the one pushed before completes with null.
    void replaceKeepsThePageOfTheSameParameters_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("alias");
        QTest::newRow("query changes") << u"/phim/x/anh?i=2"_s << true << u"x"_s;
        QTest::newRow("parameter changes") << u"/phim/y/anh?i=1"_s << false << u"y"_s;
    }
    void replaceKeepsThePageOfTheSameParameters() {
        QFETCH(QString, location);
        QFETCH(bool, kept);
        QFETCH(QString, alias);
        Router router(table());
        router.go(u"/"_s);
        // Empty while the pushed page is still open. A null QVariant inside it means that the page
        // completed without a value.
        std::optional<QVariant> result;
        auto task = router.push(u"/phim/x/anh?i=1"_s);
        task.then([&](const QVariant& value) { result = value; });
        const int key = router.pages().constLast().key;
        router.replace(location);
        QCOMPARE(screens(router), (QStringList{u"Home"_s, u"Gallery"_s}));
        QCOMPARE(router.pages().constLast().properties.value(u"alias"_s).toString(), alias);
        QCOMPARE(router.pages().constLast().key == key, kept);
        if (kept) {
            // A completion may need a turn of the event loop, so one is given before checking that
            // none came.
            QCoreApplication::processEvents();
            QVERIFY(!result);
        } else {
            QTRY_VERIFY(result.has_value());
            QVERIFY(result->isNull());
        }
    }

    void unknownPathsShowTheErrorPage_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown") << u"/khong-co"_s;
        // Literal segments compare by case; /phim/x would match.
        QTest::newRow("case differs") << u"/Phim/x"_s;
        // anh has no children, so y is left over. The whole match then fails instead of stopping
        // at Gallery.
        QTest::newRow("too deep") << u"/phim/x/anh/y"_s;
        // /phim has no segment for :alias, and the parameter is not filled with an empty one.
        QTest::newRow("parameter missing") << u"/phim"_s;
    }
    void unknownPathsShowTheErrorPage() {
        QFETCH(QString, location);
        Router router(table());
        router.go(location);
        QCOMPARE(screens(router), (QStringList{u"RouterErrorPage"_s}));
        QCOMPARE(router.pages().constFirst().properties.value(u"message"_s).toString(), u"Không tìm thấy trang này."_s);
    }

    void redirectsUpToTheLimit() {
        // "/r<n>" redirects to "/r<n-1>", "/r0" to "/".
        Router router(table(), [](const RouteState& state) -> std::optional<QString> {
            // nullopt lets the location stand and ends the chain of redirects.
            if (!state.path.startsWith(u"/r"_s)) return std::nullopt;
            // mid(2) skips "/r", so "/r4" gives 4.
            const int n = state.path.mid(2).toInt();
            return n == 0 ? u"/"_s : u"/r"_s + QString::number(n - 1);
        });
        // The chain is /r4, /r3, /r2, /r1, /r0, "/", and the last step is still allowed.
        router.go(u"/r4"_s);  // five redirects
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
        router.go(u"/r5"_s);  // six
        QCOMPARE(screens(router), (QStringList{u"RouterErrorPage"_s}));
        // The error page keeps the location that was asked for, not the one where the chain
        // stopped.
        QCOMPARE(router.location(), u"/r5"_s);
    }

    void refreshRunsTheRedirectWithoutOtherNavigation() {
        // The redirect captures both by reference, so the test can change its answer and restart
        // the count between refreshes.
        bool blocked = false;
        int runs = 0;
        Router router(table(), [&](const RouteState& state) -> std::optional<QString> {
            ++runs;
            if (blocked && state.path == u"/chon"_s) return u"/"_s;
            return std::nullopt;
        });
        router.go(u"/chon"_s);
        // Made after go(), so the change of that navigation isn't counted.
        QSignalSpy changes(&router, &Router::pagesChanged);
        router.refresh();
        // The redirect ran again but led to the same place, so the pages are left alone and
        // nothing is announced.
        QCOMPARE(changes.size(), 0);
        blocked = true;
        // Drops the runs of go() and of the first refresh from the count.
        runs = 0;
        router.refresh();
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(runs, 2);  // the current location, then the target
    }

    void pushCompletesWithThePoppedValue() {
        Router router(table());
        router.go(u"/"_s);
        std::optional<QVariant> result;
        auto task = router.push(u"/chon"_s);
        task.then([&](const QVariant& value) { result = value; });
        QCOMPARE(screens(router), (QStringList{u"Home"_s, u"Picker"_s}));
        QVERIFY(!result);
        // The argument travels to the task of the popped page.
        router.pop(42);
        // Spins the event loop until the continuation has run, since it needn't run inside pop().
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toInt(), 42);
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
        router.pop(1);  // the last page stays
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
    }

    // A pushed page gets the given properties beside its own; a page taken from under another completes
    // with null and the pages above it stay; the last page is never taken.
    void pushedPropertiesAndRemovedPages() {
        Router router(table());
        router.go(u"/"_s);
        std::optional<QVariant> result;
        auto task = router.push(u"/phim/x"_s, QVariantMap{{u"extra"_s, 7}});
        task.then([&](const QVariant& value) { result = value; });
        // A copy, so its key can still be used after the page list has changed.
        const RouterPage movie = router.pages().constLast();
        QCOMPARE(movie.properties.value(u"extra"_s), QVariant(7));
        QCOMPARE(movie.properties.value(u"alias"_s), QVariant(u"x"_s));
        QVERIFY(movie.properties.contains(u"routeState"_s));
        auto above = router.push(u"/chon"_s);

        router.removePage(movie.key);
        QCOMPARE(screens(router), (QStringList{u"Home"_s, u"Picker"_s}));
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->isNull());
        router.pop();
        // Home is the single page by now, and removePage() leaves it just as pop() does.
        router.removePage(router.pages().constFirst().key);
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
    }

    void pushedPageReplacedByGoCompletesWithNull() {
        Router router(table());
        router.go(u"/"_s);
        std::optional<QVariant> result;
        auto task = router.push(u"/phim/x/anh"_s);
        task.then([&](const QVariant& value) { result = value; });
        QCOMPARE(screens(router), (QStringList{u"Home"_s, u"Gallery"_s}));  // only the leaf is pushed
        // go() puts a new stack in place of the old one. The page that was pushed goes with it,
        // and its task ends with null instead of waiting for a pop that can't come.
        router.go(u"/chon"_s);
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->isNull());
    }

    // A pop asked from outside goes through unless a guard is active; the newest active guard hears of the
    // refusal; a guard gone or moved to no router guards nothing.
    void guardsRefusePopsFromOutside() {
        Router router(table());
        router.go(u"/"_s);
        auto picker = router.push(u"/chon"_s);
        RouterPopGuard older;
        // Held by pointer so that the guard can be destroyed in the middle of the test.
        auto newer = std::make_unique<RouterPopGuard>();
        QSignalSpy olderRefused(&older, &RouterPopGuard::refused);
        QSignalSpy newerRefused(newer.get(), &RouterPopGuard::refused);
        older.setRouter(&router);
        newer->setRouter(&router);
        older.setProperty("active", true);
        newer->setProperty("active", true);
        // Both guards are active, and newer was attached and activated last, so it alone hears the
        // refusal.
        router.maybePop();
        QCOMPARE(newerRefused.count(), 1);
        QCOMPARE(olderRefused.count(), 0);
        // Destroying a guard takes it off the router, so the next refusal reaches older.
        newer.reset();
        router.maybePop();
        QCOMPARE(olderRefused.count(), 1);
        QCOMPARE(screens(router), (QStringList{u"Home"_s, u"Picker"_s}));
        older.setRouter(nullptr);
        // No guard is left on the router, so Picker goes, and older, though still active, hears
        // nothing more.
        router.maybePop();
        QCOMPARE(screens(router), (QStringList{u"Home"_s}));
        QCOMPARE(olderRefused.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
