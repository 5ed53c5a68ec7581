// The title page on the TV layout in the routed application against the stand-in, driven by the remote: a
// title without episodes, range tabs that follow the focus, session headings, the hint under the buttons,
// play and favourite for a visitor, the TV VIP dialog with and without payments, the favourite toggle, the
// error view of a failed reload, and the watched part of every signed-in viewer.

#include "../home/home_screen_stand.h"
#include "features/library/favorites_controller.h"
#include "features/movie/title_page_state.h"
#include "toolkit/router/routes.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using test::DevServer;

namespace {

const QString kSeries = u"tien-nghich"_s;  // 90 episodes: two ranges
const QString kSessions = u"pham-nhan-tu-tien"_s;

struct TvTitleStand : test::HomeScreenStand {
    // Signed in as the fixture user when given; payments on.
    explicit TvTitleStand(const char* userId = nullptr) : HomeScreenStand(layout::DeviceKind::tv) {
        if (userId) signedInAs(userId);
        config.features.payments = true;
    }
    ~TvTitleStand() { settleDatabase(); }

    void openTitle(const QString& alias = kSeries) {
        open(Routes::movie(alias), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(find(u"tv-movie-content"_s));
    }
    MovieDetailPageState* page() const {
        QQuickItem* screen = find(u"movie-detail-screen"_s);
        return screen ? screen->findChild<MovieDetailPageState*>(u"movie-detail-state"_s) : nullptr;
    }
    QVariantMap data() const { return page()->viewData().toMap(); }
    QString snack() const { return text(u"kx-snack-bar"_s); }
};

}  // namespace

class TestTvTitlePage : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // No watch or latest button and no tabs: the favourite button takes the focus.
    void aTitleWithoutEpisodes() {
        TvTitleStand stand;
        stand.server().addFault({{"path", u"/api/v1/movies/"_s + kSeries}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"id", "4e14a6f3a00104badf14a2ac"}, {"alias", kSeries},
                                                      {"title", "Tiên Nghịch"}, {"poster", ""}, {"banner", ""},
                                                      {"description", "Sắp chiếu."}, {"episodes", QJsonArray{}}}}});
        stand.openTitle();
        QCOMPARE(stand.text(u"tv-movie-no-episodes"_s), u"Phim chưa có tập"_s);
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-favorite"_s);
        QCOMPARE(stand.find(u"tv-movie-watch"_s), nullptr);
        QCOMPARE(stand.find(u"tv-movie-latest"_s), nullptr);
        QCOMPARE(stand.find(u"tv-range-0"_s), nullptr);
    }

    // A title that is not there offers no retry; a network that fails offers one, and a retry that works
    // shows the title.
    void failedLoads_data() {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("retry");
        QTest::newRow("not there") << u"khong-co-phim-nay"_s << u"Không tìm thấy phim"_s << false;
        QTest::newRow("network") << kSeries << u"Không có kết nối mạng"_s << true;
    }
    void failedLoads() {
        QFETCH(QString, alias);
        QFETCH(QString, title);
        QFETCH(bool, retry);
        TvTitleStand stand;
        if (retry) stand.server().addFault({{"path", u"/api/v1/movies/"_s + alias}, {"kind", "drop"}});
        stand.open(Routes::movie(alias), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"tv-movie-error"_s), 10000);
        QVERIFY(stand.showsText(title));
        QCOMPARE(stand.find(u"kx-retry"_s) != nullptr, retry);
        if (!retry) {
            QVERIFY(stand.showsText(u"Không tìm thấy phim."_s));  // the service's message
            return;
        }
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        stand.server().clearFaults();
        stand.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"tv-movie-content"_s), 10000);
    }

    // A reload that fails after the title was shown shows the error view; its retry brings the title back.
    void aFailedReloadShowsTheErrorView() {
        TvTitleStand stand;
        stand.openTitle();
        stand.server().addFault({{"path", u"/api/v1/movies/"_s + kSeries}, {"kind", "drop"}});
        stand.page()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"tv-movie-error"_s), 10000);
        QVERIFY(stand.showsText(u"Không có kết nối mạng"_s));
        QVERIFY(!stand.find(u"tv-movie-content"_s));
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        stand.server().clearFaults();
        stand.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"tv-movie-content"_s), 10000);
        QVERIFY(!stand.find(u"tv-movie-error"_s));
    }

    // Every signed-in viewer sees how far they watched each episode, with VIP or without.
    void theWatchedPartForEverySignedInViewer_data() {
        QTest::addColumn<QString>("user");
        QTest::newRow("VIP") << QString::fromLatin1(DevServer::vipUserId);
        QTest::newRow("without VIP") << QString::fromLatin1(DevServer::freeUserId);
    }
    void theWatchedPartForEverySignedInViewer() {
        QFETCH(QString, user);
        TvTitleStand stand(qPrintable(user));
        const QJsonObject watched{{"episodeId", "4e14a6f3a00104badf14a2ac-e1"}, {"positionSec", 600}, {"durationSec", 1200},
                                  {"completed", false}, {"updatedAt", "2026-03-01T08:00:00.000Z"}};
        stand.server().addFault({{"path", u"/api/v1/progress"_s}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"items", QJsonArray{watched}}}}});
        stand.openTitle();
        QTRY_VERIFY(stand.find(u"tv-episode-0"_s));
        QTRY_COMPARE(test::HomeScreenStand::shownIn(stand.find(u"tv-episode-0"_s), u"tv-episode-progress"_s), 1);
        QCOMPARE(stand.shownCount(u"tv-episode-progress"_s), 1);  // the other episodes have none
        QCOMPARE(stand.find(u"tv-episode-progress"_s)->width(), stand.find(u"tv-episode-0"_s)->width() / 2);
    }

    // The watch button has the first focus; Right on the first tab shows the second range without select.
    void rangeTabsFollowTheFocus() {
        TvTitleStand stand;
        stand.openTitle();
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        QCOMPARE(stand.text(u"tv-movie-hint"_s), u"Đăng nhập để xem phim"_s);
        QVERIFY(stand.find(u"tv-episode-0"_s));
        stand.find(u"tv-range-0"_s)->forceActiveFocus();
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-range-1"_s);
        QTRY_COMPARE(stand.data().value(u"rangeIndex"_s).toInt(), 1);
        QTRY_VERIFY(stand.find(u"tv-episode-50"_s));
        QCOMPARE(stand.find(u"tv-episode-0"_s), nullptr);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-episode-50"_s);
    }

    // Twenty-three ranges: the tabs scroll so that the focused one stays inside the page.
    void manyTabsScrollToTheFocusedOne() {
        TvTitleStand stand;
        stand.openTitle(u"dao-hai-tac"_s);
        QTRY_VERIFY(stand.find(u"tv-range-0"_s));
        stand.find(u"tv-range-0"_s)->forceActiveFocus();
        for (int i = 0; i < 12; ++i) stand.key(Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-range-12"_s);
        QTRY_COMPARE(stand.data().value(u"rangeIndex"_s).toInt(), 12);
        QQuickItem* tab = stand.find(u"tv-range-12"_s);
        const QRectF shown = tab->mapRectToScene(tab->boundingRect());
        QVERIFY2(shown.right() <= 1280 - 48 + 8, qPrintable(QString::number(shown.right())));
    }

    // A range of one session is headed by its name; episodes without a session after a named one are
    // headed "Tập khác", and a cell without a title is named by its place.
    void sessionsAreHeaded() {
        {
            TvTitleStand stand;
            stand.openTitle(kSessions);
            QTRY_VERIFY(stand.showsText(u"Thiên Nam"_s));
        }
        TvTitleStand stand;
        const QJsonArray episodes{QJsonObject{{"id", "a1"}, {"title", "1"}, {"session", "Phần 1"}},
                                  QJsonObject{{"id", "a2"}, {"title", ""}, {"session", "Phần 1"}},
                                  QJsonObject{{"id", "b1"}, {"title", "Ngoại truyện"}}};
        stand.server().addFault({{"path", u"/api/v1/movies/"_s + kSeries}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"id", "4e14a6f3a00104badf14a2ac"}, {"alias", kSeries},
                                                      {"title", "Tiên Nghịch"}, {"poster", ""}, {"episodes", episodes}}}});
        stand.openTitle();
        QTRY_VERIFY(stand.showsText(u"Phần 1"_s));
        QVERIFY(stand.showsText(u"Tập khác"_s));
        QVERIFY(stand.showsText(u"Tập 1"_s));
        QVERIFY(stand.showsText(u"Tập 2"_s));
        QVERIFY(stand.showsText(u"Ngoại truyện"_s));
    }

    // Download badges need a VIP viewer and the offline switch.
    void downloadBadgesOnlyForVipWithOffline_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("badges");
        QTest::newRow("VIP, offline on") << QString::fromLatin1(DevServer::vipUserId) << true << true;
        QTest::newRow("VIP, offline off") << QString::fromLatin1(DevServer::vipUserId) << false << false;
        QTest::newRow("without VIP, offline on") << QString::fromLatin1(DevServer::freeUserId) << true << false;
    }
    void downloadBadgesOnlyForVipWithOffline() {
        QFETCH(QString, user);
        QFETCH(bool, offline);
        QFETCH(bool, badges);
        TvTitleStand stand(qPrintable(user));
        stand.config.features.offline = offline;
        stand.openTitle();
        QTRY_COMPARE(stand.data().value(u"signedIn"_s).toBool(), true);
        QTRY_VERIFY(stand.find(u"tv-episode-grid"_s));
        QCOMPARE(stand.find(u"tv-episode-grid"_s)->property("badges").toBool(), badges);
    }

    // Select on the second thumb opens the gallery at that image.
    void aThumbOpensTheGallery() {
        TvTitleStand stand;
        stand.openTitle();
        QTRY_VERIFY(stand.find(u"tv-thumb-1"_s));
        QCOMPARE(stand.text(u"tv-gallery-heading"_s), u"Thư viện ảnh · 2 ảnh"_s);
        stand.find(u"tv-thumb-1"_s)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), Routes::movieGallery(kSeries, 1));
    }

    void theHintFollowsTheViewer_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("freeHls");
        QTest::addColumn<QString>("hint");
        QTest::newRow("visitor") << QString() << false << u"Đăng nhập để xem phim"_s;
        QTest::newRow("without VIP") << QString::fromLatin1(DevServer::freeUserId) << false << u"Cần VIP để xem và tải phim"_s;
        QTest::newRow("without VIP, free 1080p") << QString::fromLatin1(DevServer::freeUserId) << true
                                                 << u"Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"_s;
        QTest::newRow("VIP") << QString::fromLatin1(DevServer::vipUserId) << false << QString();
    }
    void theHintFollowsTheViewer() {
        QFETCH(QString, user);
        QFETCH(bool, freeHls);
        QFETCH(QString, hint);
        TvTitleStand stand(user.isEmpty() ? nullptr : qPrintable(user));
        if (freeHls) stand.config.features.all.insert(u"freeHls"_s, true);
        stand.openTitle();
        QTRY_COMPARE(stand.data().value(u"signedIn"_s).toBool(), !user.isEmpty());
        QCOMPARE(stand.text(u"tv-movie-hint"_s), hint);
    }

    // Play and the favourite button send a visitor to sign in, to come back here.
    void aVisitorSignsInFirst_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("watch") << u"tv-movie-watch"_s;
        QTest::newRow("favourite") << u"tv-movie-favorite"_s;
        QTest::newRow("episode") << u"tv-episode-3"_s;
    }
    void aVisitorSignsInFirst() {
        QFETCH(QString, button);
        TvTitleStand stand;
        stand.openTitle();
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        stand.find(button)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap?from=%2Fphim%2Ftien-nghich"_s);
    }

    // A viewer without VIP who plays gets the TV dialog: with payments the price on the buy button, which
    // opens the purchase; without them only "Đóng".
    void theVipDialog_data() {
        QTest::addColumn<bool>("payments");
        QTest::newRow("payments") << true;
        QTest::newRow("no payments") << false;
    }
    void theVipDialog() {
        QFETCH(bool, payments);
        TvTitleStand stand(DevServer::freeUserId);
        stand.config.features.payments = payments;
        if (payments) {
            stand.server().admin("POST", u"/__admin/vip"_s,
                                 {{"plans", QJsonArray{QJsonObject{{"months", 1}, {"amount", 50000}}}}});
        }
        stand.openTitle();
        if (payments) QTRY_COMPARE(stand.data().value(u"vipLabel"_s), QVariant(u"Lên VIP từ 50.000 đ/tháng"_s));
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-vip-dialog"_s) || stand.find(u"tv-vip-title"_s));
        QTRY_COMPARE(stand.focusedName(), payments ? u"tv-vip-buy"_s : u"tv-vip-close"_s);
        QCOMPARE(stand.text(u"tv-vip-message"_s), payments ? u"VIP dùng chung cho điện thoại, TV và máy tính trên cùng tài khoản."_s
                                                           : u"Mua VIP trong app sắp mở"_s);
        if (!payments) {
            QCOMPARE(stand.find(u"tv-vip-buy"_s), nullptr);
            QCOMPARE(stand.find(u"tv-vip-later"_s), nullptr);
            stand.key(Qt::Key_Return);
            QTRY_COMPARE(stand.find(u"tv-vip-title"_s), nullptr);
            QCOMPARE(stand.appRouter->location(), Routes::movie(kSeries));
            return;
        }
        QCOMPARE(stand.find(u"tv-vip-buy"_s)->property("label").toString(), u"Lên VIP từ 50.000 đ/tháng"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/mua-vip?from=movie"_s);
    }

    // A favourite saved from the TV page reloads the favourites list and says so.
    void theFavouriteToggle() {
        TvTitleStand stand(DevServer::freeUserId);
        stand.openTitle();
        const ProviderSubscription list = stand.scope->listen(library::favoritesControllerProvider, [](const auto&) {});
        QTRY_VERIFY(stand.server().requestCount(u"/api/v1/favorites"_s, "GET") > 0);
        const int reads = stand.server().requestCount(u"/api/v1/favorites"_s, "GET");
        QTRY_COMPARE(stand.focusedName(), u"tv-movie-watch"_s);
        stand.find(u"tv-movie-favorite"_s)->forceActiveFocus();
        const bool before = stand.data().value(u"favorite"_s).toBool();
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.snack(), before ? u"Đã bỏ yêu thích"_s : u"Đã thêm vào yêu thích"_s);
        QCOMPARE(stand.data().value(u"favorite"_s).toBool(), !before);
        QTRY_VERIFY(stand.server().requestCount(u"/api/v1/favorites"_s, "GET") > reads);
    }
};

QTEST_MAIN(TestTvTitlePage)
#include "tst_tv_title_page.moc"
