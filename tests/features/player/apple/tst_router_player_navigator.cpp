// The router as the navigator of presenting engines: a pushed route is the player's full-window page with the
// route as its property; the route counts as shown while its page is in the stack, and once the page has left
// it, by whatever way, its onFinished runs once.
#include "features/player/apple/router_player_navigator.h"
#include "toolkit/router/router.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

QList<router::Route> table() {
    return {router::Route{.path = u"/"_s, .screen = u"Home"_s, .inShell = true},
            router::Route{.path = u"/chon"_s, .screen = u"Picker"_s},
            router::Route{.path = PresentedPlayerRoute::kPath, .screen = PresentedPlayerRoute::kScreen}};
}

std::shared_ptr<PresentedPlayerRoute> newRoute() { return std::make_shared<PresentedPlayerRoute>(WinPlayerScreenInputs()); }

}  // namespace

class TestRouterPlayerNavigator : public QObject {
    Q_OBJECT

private slots:
    void thePageShowsTheRoute() {
        router::Router router(table());
        router.go(u"/"_s);
        RouterPlayerNavigator navigator(&router);
        const auto route = newRoute();
        navigator.push(route, {});
        const router::RouterPage& page = router.pages().constLast();
        QCOMPARE(page.screen, PresentedPlayerRoute::kScreen);
        QCOMPARE(page.properties.value(u"route"_s).value<QObject*>(), route.get());
        QVERIFY(navigator.isActive(*route));
        QVERIFY(navigator.isCurrent(*route));

        const QCoro::Task<QVariant> above = router.push(u"/chon"_s);  // another page over the player
        QVERIFY(navigator.isActive(*route));
        QVERIFY(!navigator.isCurrent(*route));
        QVERIFY(!navigator.isActive(*newRoute()));
    }

    void leavingTheStackFinishesOnce_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("popped") << u"pop"_s;
        QTest::newRow("removed from under another page") << u"remove"_s;
        QTest::newRow("replaced") << u"replace"_s;
        QTest::newRow("another stack") << u"go"_s;
        QTest::newRow("the router gone") << u"router gone"_s;
    }
    void leavingTheStackFinishesOnce() {
        QFETCH(QString, way);
        auto router = std::make_unique<router::Router>(table());
        router->go(u"/"_s);
        RouterPlayerNavigator navigator(router.get());
        const auto route = newRoute();
        int finished = 0;
        navigator.push(route, [&] { ++finished; });
        if (way == u"pop"_s) {
            navigator.pop();
        } else if (way == u"remove"_s) {
            const QCoro::Task<QVariant> above = router->push(u"/chon"_s);
            navigator.removeRoute(*route);
            QCOMPARE(router->location(), u"/chon"_s);  // the page above stays
        } else if (way == u"replace"_s) {
            router->replace(u"/chon"_s);
        } else if (way == u"go"_s) {
            router->go(u"/"_s);
        } else {
            router.reset();
        }
        QVERIFY(!navigator.isActive(*route));  // at once, though its push completes a turn later
        QVERIFY(!navigator.isCurrent(*route));
        QTRY_COMPARE(finished, 1);
        navigator.pop();  // nothing more to finish
        if (router) router->go(u"/"_s);
        QTest::qWait(20);
        QCOMPARE(finished, 1);
    }
};

QTEST_GUILESS_MAIN(TestRouterPlayerNavigator)
#include "tst_router_player_navigator.moc"
