// The TV home in the routed application against the stand-in, moved through by the remote: a visitor's
// invitation row, a feed without a hero, an empty catalogue, the fund's card and its percent, the stored
// copy's band that loads again when a network comes back, and focus put back on the same card when the home
// is shown again.

#include "download_engine_scope.h"
#include "home_screen_stand.h"
#include "toolkit/router/routes.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::HomeScreenStand;

namespace {

const QSize kTv{1280, 720};

struct TvHomeStand : HomeScreenStand {
    TvHomeStand() : HomeScreenStand(layout::DeviceKind::tv) {}

    // Opens "/" and waits until the page (or its empty state) is shown.
    void openTvHome(const QString& shown = u"tv-home-list"_s) {
        open(u"/"_s, kTv);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY2(find(shown), qPrintable(feedState()));
    }
};

}  // namespace

class TestTvHome : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // The hero's watch button takes the first focus; the row below is "Xem tiếp" with the one invitation,
    // and select on it opens the sign-in. A visitor's history is never asked for.
    void aVisitorIsInvitedToSignIn() {
        TvHomeStand stand;
        stand.openTvHome();
        QTRY_COMPARE(stand.focusedName(), u"tv-hero-watch"_s);
        QVERIFY(stand.find(u"tv-home-hero-block"_s));
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-sign-in-invite"_s);
        QCOMPARE(stand.find(u"tv-row-items-continue"_s)->property("count").toInt(), 1);
        QCOMPARE(stand.text(u"tv-row-title"_s), u"Xem tiếp"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        QCOMPARE(stand.server().requestCount(u"/api/v1/history"_s), 0);
    }

    // Without a hot or latest title that has an alias there is no hero: the first row leads and takes the
    // first focus.
    void noHeroWithoutAnAlias() {
        TvHomeStand stand;
        const QJsonObject nameless{{"id", "x1"}, {"title", "Phim chưa có bí danh"}, {"poster", ""}};
        const QJsonObject named{{"id", "p1"}, {"alias", "tien-nghich"}, {"title", "Tiên Nghịch"}, {"poster", ""}};
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"hot", QJsonArray{nameless}}, {"latest", QJsonArray{}},
                                                      {"popular", QJsonArray{named}}, {"airing", QJsonArray{}}}}});
        stand.openTvHome();
        QCOMPARE(stand.find(u"tv-home-hero-block"_s), nullptr);  // finds shown items only
        QCOMPARE(stand.find(u"tv-home-hero"_s), nullptr);
        QTRY_COMPARE(stand.focusedName(), u"tv-sign-in-invite"_s);
        stand.key(Qt::Key_Up);
        QCOMPARE(stand.focusedName(), u"tv-sign-in-invite"_s);
    }

    // The four catalogue lists empty: the empty state, though the viewer has a history; "Tải lại" asks again.
    void anEmptyCatalogueShowsTheEmptyState() {
        TvHomeStand stand;
        stand.signedInAs(DevServer::longHistoryUserId);
        stand.server().admin("POST", u"/__admin/catalogue"_s, {{"emptyHome", true}});
        stand.openTvHome(u"tv-home-empty"_s);
        QVERIFY(stand.showsText(u"Chưa có phim"_s));
        QVERIFY(stand.showsText(u"Thử tải lại sau ít phút."_s));
        QCOMPARE(stand.find(u"tv-row-continue"_s), nullptr);
        QTRY_COMPARE(stand.focusedName(), u"kx-empty-action"_s);
        const int asked = stand.server().requestCount(HomeScreenStand::kHome);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), asked + 1);
    }

    void theFundCard_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("amountEnd");
        QTest::addColumn<double>("bar");
        QTest::newRow("closed, 37.25") << false << 37.25 << u"Quỹ đã đủ mục tiêu. Đa tạ hạo hữu"_s << u"(37.3%)"_s << 0.3725;
        QTest::newRow("open, 40") << true << 40.0 << u"Cùng xây dựng tông môn TAVIRELO · 12 lượt đóng góp"_s << u"(40%)"_s << 0.4;
        QTest::newRow("open, 130") << true << 130.0 << u"Cùng xây dựng tông môn TAVIRELO · 12 lượt đóng góp"_s << u"(130%)"_s << 1.0;
    }
    // The card sits under the first row (order 1.5) and opens the donation page.
    void theFundCard() {
        QFETCH(bool, open);
        QFETCH(double, percent);
        QFETCH(QString, state);
        QFETCH(QString, amountEnd);
        QFETCH(double, bar);
        TvHomeStand stand;
        DonateProgress fund;
        fund.open = open;
        fund.percent = percent;
        fund.donors = 12;
        fund.raisedVnd = 3725000;
        fund.goalVnd = 10000000;
        stand.extraOverrides.push_back(donateProgressProvider.overrideWithValue(fund));
        stand.openTvHome();
        QTRY_VERIFY(stand.find(u"tv-donate-card"_s));
        QCOMPARE(stand.text(u"tv-donate-state"_s), state);
        QVERIFY2(stand.text(u"tv-donate-amount"_s).endsWith(amountEnd), qPrintable(stand.text(u"tv-donate-amount"_s)));
        QCOMPARE(stand.find(u"tv-donate-bar"_s)->property("shownValue").toDouble(), bar);
        QTRY_COMPARE(stand.focusedName(), u"tv-hero-watch"_s);
        stand.key(Qt::Key_Down);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-donate-card"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/donate"_s);
    }

    // Served from the stored copy, the band shows; a network that comes back (not one that goes) loads the
    // feed again.
    void theStaleBandReloadsWhenANetworkReturns() {
        TvHomeStand stand;
        test::SwitchedNetworkKind network;
        stand.extraOverrides.push_back(offline::networkKindProvider.overrideWithValue(
            static_cast<offline::NetworkKindProvider*>(&network)));
        stand.openTvHome();
        QCOMPARE(stand.find(u"tv-stale-band"_s), nullptr);
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "status"}, {"status", 503}});
        stand.scope->invalidate(homeProvider);
        QTRY_VERIFY(stand.find(u"tv-stale-band"_s));
        QTRY_VERIFY(!stand.scope->read(homeProvider).isLoading());
        const int asked = stand.server().requestCount(HomeScreenStand::kHome);
        network.report(offline::NetworkKind::none);
        QTest::qWait(100);
        QCOMPARE(stand.server().requestCount(HomeScreenStand::kHome), asked);
        network.report(offline::NetworkKind::wifi);
        QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), asked + 1);
        QVERIFY(stand.find(u"tv-home-list"_s));
    }

    // Home again after a title page opened on the third card of "Nổi bật": the home built anew focuses that
    // card.
    void focusComesBackToTheSameCard() {
        TvHomeStand stand;
        stand.openTvHome();
        QTRY_COMPARE(stand.focusedName(), u"tv-hero-watch"_s);
        stand.key(Qt::Key_Down);
        stand.key(Qt::Key_Down);
        stand.key(Qt::Key_Down);
        QVERIFY2(stand.focusedName().startsWith(u"tv-poster-"_s), qPrintable(stand.focusedName()));
        stand.key(Qt::Key_Right);
        stand.key(Qt::Key_Right);
        const QString third = stand.focusedName();
        const QString alias = third.mid(QStringLiteral("tv-poster-").size());
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), Routes::movie(alias));
        stand.appRouter->go(u"/"_s);
        QTRY_VERIFY(stand.find(u"tv-home-list"_s));
        QTRY_COMPARE(stand.focusedName(), third);
    }
};

QTEST_MAIN(TestTvHome)
#include "tst_tv_home.moc"
