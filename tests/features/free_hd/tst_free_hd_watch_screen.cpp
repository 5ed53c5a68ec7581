// The free watch page in the routed application: the episode and server of the address, the frame's cases,
// the address on episode and server changes, reload, the hand-off to the player with its fallback against
// the stand-in's sources, the web page in the browser, the episode list's heading and place, and the way
// back from a failed page.

#include "free_hd_pages_stand.h"


using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {

const QString kTitle = u"tho-con-phieu-luu"_s;

QString watchPath(const QString& query) { return u"/hoat-hinh/tho-con-phieu-luu/xem"_s + query; }

FreeHdSource embed(const QString& server, const QString& host) {
    return {server, FreeHdSourceKind::embed, u"https://%1/embed/1"_s.arg(host)};
}

// A title of the test's own with `count` numbered episodes, each playing the given sources.
void fillMemory(FreeHdPagesStand& stand, int count, const QList<FreeHdSource>& sources) {
    FreeHdDetail detail;
    detail.card.slug = kTitle;
    detail.card.name = u"Thỏ Con"_s;
    detail.episodes = test::numberedEpisodes(count);
    stand.memory.details.insert(kTitle, detail);
    for (const FreeHdEpisode& episode : detail.episodes)
        stand.memory.plays.insert(episode.key, FreeHdPlay{.episode = episode, .sources = sources});
    stand.useMemory();
}

}  // namespace

class TestFreeHdWatchScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { test::closeKeptDatabases(); }

    // Without "tap" the newest episode of the main list is fetched; nothing plays before a tap.
    void theNewestEpisodeWaitsForATap() {
        FreeHdPagesStand stand;
        stand.open(watchPath(QString()), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        QCOMPARE(stand.asked(kTitle + u"/120"_s), 1);
        QCOMPARE(stand.watch()->episodeLabel(), u"Tập 120"_s);
        QCOMPARE(stand.appRouter->location(), watchPath(QString()));
        QVERIFY(stand.engine.opened.isEmpty());
    }

    void theServerOfTheAddress_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("index");
        QTest::newRow("web player only: its embed") << u"Trình phát web"_s << u"browser"_s << u"Trình phát web"_s << 6;
        QTest::newRow("unknown: the first source") << u"Không có"_s << u"play"_s << u"Vietsub #1"_s << 0;
        QTest::newRow("named: its first m3u8") << u"Thuyết minh #1"_s << u"play"_s << u"Thuyết minh #1"_s << 3;
    }
    void theServerOfTheAddress() {
        QFETCH(QString, server);
        QFETCH(QString, frame);
        QFETCH(QString, shown);
        QFETCH(int, index);
        FreeHdPagesStand stand;
        stand.open(freeHdWatchPath(watchPath(QString()), u"2"_s, server), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), frame);
        QCOMPARE(stand.watch()->currentIndex(), index);
        QCOMPARE(stand.watch()->currentServer(), shown);
        QTRY_VERIFY(stand.find(u"free-hd-server-"_s + shown)->property("selected").toBool());
    }

    // The chosen server stays in the address of the next episode; choosing one leaves the address alone.
    void theAddressFollowsEpisodesNotServers() {
        FreeHdPagesStand stand;
        const QString base = watchPath(QString());
        stand.open(freeHdWatchPath(base, u"2"_s, u"Thuyết minh #1"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        stand.click(u"free-hd-next"_s);
        QTRY_COMPARE(stand.watch()->episodeLabel(), u"Tập 3"_s);
        QCOMPARE(stand.appRouter->location(), freeHdWatchPath(base, u"3"_s, u"Thuyết minh #1"_s));
        QCOMPARE(stand.appRouter->pages().size(), 3);  // list, title, watch: the history did not grow
        // The chips stand where the new episode's servers put them.
        QTRY_COMPARE(stand.watch()->currentServer(), u"Thuyết minh #1"_s);
        stand.click(u"free-hd-server-Vietsub #1"_s);
        QTRY_COMPARE(stand.watch()->currentServer(), u"Vietsub #1"_s);
        QCOMPARE(stand.appRouter->location(), freeHdWatchPath(base, u"3"_s, u"Thuyết minh #1"_s));
    }

    void reloadFetchesTheEpisodeAgain() {
        FreeHdPagesStand stand;
        stand.open(watchPath(u"?tap=2"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        QCOMPARE(stand.asked(kTitle + u"/2"_s), 1);
        stand.click(u"free-hd-reload"_s);
        QTRY_COMPARE(stand.asked(kTitle + u"/2"_s), 2);
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
    }

    // A tap hands the m3u8 sources to the player page; the stand-in's first one is gone, so its failure
    // opens the next; closing the page comes back to the watch page as it was.
    void aTapPlaysAndTheNextSourceFollowsAFailure() {
        FreeHdPagesStand stand;
        stand.open(watchPath(u"?tap=2"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        stand.click(u"free-hd-frame-tile"_s);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        QCOMPARE(QUrl(stand.engine.opened.at(0).url).path(), u"/media/hls/da-go.m3u8"_s);
        QCOMPARE(stand.engine.opened.at(0).title, u"Thỏ Con Phiêu Lưu"_s);
        emit stand.engine.event(player::PlayerEvent(player::PlayerError{u"HTTP_404"_s, u"Không tìm thấy"_s}));
        QTRY_COMPARE(stand.engine.opened.size(), 2);
        QCOMPARE(QUrl(stand.engine.opened.at(1).url).host(), u"127.0.0.1"_s);
        QCOMPARE(QUrl(stand.engine.opened.at(1).url).path(), u"/media/hls/master.m3u8"_s);
        stand.appRouter->pop();
        QTRY_VERIFY(stand.find(u"free-hd-frame-tile"_s));
        QCOMPARE(stand.appRouter->location(), watchPath(u"?tap=2"_s));
    }

    // An embed off the allowed hosts is no source at all.
    void noPlayableSource() {
        FreeHdPagesStand stand;
        fillMemory(stand, 3, {embed(u"Ngoài"_s, u"trang-la.example"_s)});
        stand.open(watchPath(u"?tap=2"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"none"_s);
        QCOMPARE(stand.text(u"free-hd-frame-message"_s), u"Không phát được tập này. Thử máy chủ khác hoặc tải lại."_s);
        QVERIFY(!stand.find(u"free-hd-servers"_s));
        QVERIFY(!stand.find(u"free-hd-frame-retry"_s));
    }

    // The web page lives under the configured base's origin; that host is the only one allowed.
    void theBrowserOpensTheServicePage_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no browser") << false;
    }
    void theBrowserOpensTheServicePage() {
        QFETCH(bool, opens);
        FreeHdPagesStand stand;
        fillMemory(stand, 3, {embed(u"Web"_s, u"trinh-phat-hoat-hinh.example"_s)});
        stand.config.apiBase = u"https://api.example.test/api"_s;
        QList<QUrl> launched;
        stand.extraOverrides.push_back(freeHdUrlLauncherProvider.overrideWithValue(
            links::UrlLauncher([&launched, opens](QUrl url) -> QCoro::Task<bool> {
                launched.append(url);
                co_return opens;
            })));
        stand.open(watchPath(u"?tap=2"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"browser"_s);
        stand.click(u"free-hd-frame-tile"_s);
        QTRY_COMPARE(launched, QList<QUrl>{QUrl(u"https://api.example.test/hoat-hinh-full-hd/tho-con-phieu-luu/2"_s)});
        if (opens) {
            QTest::qWait(50);
            QVERIFY(!stand.find(u"kx-snack-bar"_s));
        } else {
            QTRY_COMPARE(stand.text(u"kx-snack-bar"_s), u"Không mở được trình duyệt."_s);
        }
    }

    void theWebOriginDropsThePath_data() {
        QTest::addColumn<QString>("apiBase");
        QTest::addColumn<QString>("origin");
        QTest::newRow("path dropped") << u"https://api.example.test/api"_s << u"https://api.example.test"_s;
        QTest::newRow("port kept") << u"https://api.example.test:8443/api/v1"_s << u"https://api.example.test:8443"_s;
    }
    void theWebOriginDropsThePath() {
        QFETCH(QString, apiBase);
        QFETCH(QString, origin);
        QCOMPARE(freeHdWebOrigin(apiBase), origin);
        QCOMPARE(QUrl(freeHdWebOrigin(std::nullopt)).path(), QString());
    }

    // The phone heading names the shown range ("Tập " before it unless the list is one episode); from 1024 px
    // the desktop's list stands at the right of the player, 360 wide.
    void theEpisodeList_data() {
        QTest::addColumn<int>("episodes");
        QTest::addColumn<QString>("heading");
        QTest::newRow("51 episodes, the second range") << 51 << u"Tập 51"_s;
        QTest::newRow("one episode") << 1 << u"1"_s;
    }
    void theEpisodeList() {
        QFETCH(int, episodes);
        QFETCH(QString, heading);
        FreeHdPagesStand stand(layout::DeviceKind::handheld);
        fillMemory(stand, episodes, {{u"S"_s, FreeHdSourceKind::m3u8, u"https://127.0.0.1/a.m3u8"_s}});
        stand.open(watchPath(QString()), QSize(400, 860));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        QTRY_COMPARE(stand.text(u"free-hd-episode-aside"_s), heading);
        QCOMPARE(stand.text(u"free-hd-episode-heading"_s), u"Tập khác"_s);
    }
    // Whatever failed (the section switched off, a title that is not there), the header with its back button
    // stands above the error view, below 720 px too, and goes back to the title's page.
    void aWayBackFromEveryError_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("desktop, no such title") << QSize(1280, 800) << u"khong-co"_s << false;
        QTest::newRow("phone, no such title") << QSize(400, 800) << u"khong-co"_s << false;
        QTest::newRow("desktop, switched off") << QSize(1280, 800) << kTitle << true;
        QTest::newRow("phone, switched off") << QSize(400, 800) << kTitle << true;
    }
    void aWayBackFromEveryError() {
        QFETCH(QSize, size);
        QFETCH(QString, slug);
        QFETCH(bool, switchedOff);
        FreeHdPagesStand stand(size.width() < 720 ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.config.features.hoatHinh = !switchedOff;
        stand.open(u"/hoat-hinh/"_s + slug + u"/xem"_s, size);
        QTRY_VERIFY(stand.find(u"free-hd-error"_s));
        QVERIFY(!stand.find(u"free-hd-watch-scroll"_s));
        QVERIFY(stand.find(u"free-hd-back"_s));
        QVERIFY(stand.rectOf(u"free-hd-watch-header"_s).bottom() <= stand.rectOf(u"free-hd-error"_s).top());
        stand.click(u"free-hd-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/hoat-hinh/"_s + slug);
    }

    void theDesktopListStandsAtTheRight() {
        FreeHdPagesStand stand;
        stand.open(watchPath(u"?tap=2"_s), QSize(1280, 800));
        QTRY_COMPARE(stand.watch()->frame(), u"play"_s);
        QTRY_VERIFY(stand.find(u"free-hd-watch-episodes"_s));
        const QRectF panel = stand.rectOf(u"free-hd-watch-episodes"_s);
        const QRectF frame = stand.rectOf(u"free-hd-frame"_s);
        QCOMPARE(panel.width(), 360.0);
        QVERIFY(panel.left() > frame.right());
        QCOMPARE(stand.text(u"free-hd-episode-aside"_s), u"120/120 tập"_s);
    }
};

QTEST_MAIN(TestFreeHdWatchScreen)
#include "tst_free_hd_watch_screen.moc"
