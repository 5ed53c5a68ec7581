// The free catalogue's TV views in the routed application with the TV layout, driven by key events: the
// list's next pages and its silent failed page, the title's servers, ranges and count, and the watch view's
// opening by itself, its sources, the metered question and the move to the next episode.

#include "free_hd_pages_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {

const QSize kTv{1280, 720};
const QString kTitle = u"tho-con-phieu-luu"_s;
const QString kMemoryTitle = u"meo-may"_s;

QString watchPath(const QString& query) { return u"/hoat-hinh/tho-con-phieu-luu/xem"_s + query; }

FreeHdSource m3u8(const QString& server, const QString& name = u"a"_s) {
    return {server, FreeHdSourceKind::m3u8, u"https://127.0.0.1/%1.m3u8"_s.arg(name)};
}
FreeHdSource embed(const QString& server) {
    return {server, FreeHdSourceKind::embed, u"https://trinh-phat.example/embed/1"_s};
}

// A title of the test's own: servers of the given sizes (none: only the main list of `main` episodes), each
// episode playing the given sources, with its neighbours as previous and next.
FreeHdDetail memoryTitle(FreeHdPagesStand& stand, const QList<int>& servers, int main,
                         const QList<FreeHdSource>& sources = {m3u8(u"S"_s)}, std::optional<qint64> total = {}) {
    FreeHdDetail detail;
    detail.card.slug = kMemoryTitle;
    detail.card.name = u"Mèo Mây"_s;
    detail.card.totalEpisodes = total;
    detail.episodes = test::numberedEpisodes(main);
    for (int i = 0; i < servers.size(); ++i)
        detail.servers.append({QString(QChar(u'A' + i)), test::numberedEpisodes(servers.at(i))});
    stand.memory.details.insert(kMemoryTitle, detail);
    const int last = std::max(main, servers.isEmpty() ? 0 : *std::max_element(servers.cbegin(), servers.cend()));
    for (const FreeHdEpisode& episode : test::numberedEpisodes(last)) {
        const int n = episode.key.toInt();
        FreeHdPlay play{.episode = episode, .sources = sources};
        if (n > 1) play.prev = QString::number(n - 1);
        if (n < last) play.next = QString::number(n + 1);
        stand.memory.plays.insert(episode.key, play);
    }
    stand.useMemory();
    return detail;
}

QObject* list(const FreeHdPagesStand& stand) {
    return stand.view->rootObject()->findChild<QObject*>(u"tv-free-hd-results"_s);
}

// Waits until the grid has stopped scrolling to its current card.
void waitUntilAtRest(QQuickItem* grid) {
    qreal last = std::numeric_limits<qreal>::quiet_NaN();
    QTRY_VERIFY_WITH_TIMEOUT(std::exchange(last, grid->property("contentY").toReal()) == last || (QTest::qWait(100), false),
                             5000);
}

int tiles(const FreeHdPagesStand& stand) {
    QQuickItem* grid = stand.find(u"tv-free-hd-episodes"_s);
    return grid ? grid->property("count").toInt() : 0;
}

}  // namespace

class TestTvFreeHdViews : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { test::closeKeptDatabases(); }

    // The first card has the focus; cards within the last 8 ask for the next page as they are built. A
    // failed page leaves the cards without a word and is asked again when such a card is built again; after
    // the last page nothing more is asked.
    void theListGrowsNearItsEnd() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        stand.openList(kTv);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-free-hd-card-"_s));
        QQuickItem* grid = stand.find(u"tv-free-hd-grid"_s);
        QTRY_COMPARE(grid->property("count").toInt(), 24);
        QCOMPARE(stand.requests(), 1);

        // The page fails while the grid scrolls: each card of the last 8 built on the way asks again, and
        // once the grid rests nothing more is asked and nothing is said.
        stand.server().addFault({{"path", FreeHdPagesStand::kList}, {"kind", "status"}, {"status", 400}});
        stand.key(Qt::Key_Down, 4);
        QTRY_VERIFY(stand.requests() >= 2);
        waitUntilAtRest(grid);
        QTRY_VERIFY(!list(stand)->property("loadingMore").toBool());
        const int asked = stand.requests();
        QTest::qWait(300);
        QCOMPARE(stand.requests(), asked);
        QCOMPARE(grid->property("count").toInt(), 24);
        QVERIFY(!stand.find(u"tv-error-state"_s));
        QVERIFY(stand.focusedName().startsWith(u"tv-free-hd-card-"_s));

        // Back at the top no card of the last 8 is built; coming down again asks once more.
        stand.server().clearFaults();
        stand.key(Qt::Key_Up, 4);
        waitUntilAtRest(grid);
        QCOMPARE(stand.requests(), asked);
        stand.key(Qt::Key_Down, 4);
        QTRY_COMPARE(grid->property("count").toInt(), 48);
        QCOMPARE(stand.requests(), asked + 1);
        QCOMPARE(stand.lastQuery(), QStringList({u"page=2"_s, u"limit=24"_s}));

        stand.key(Qt::Key_Down, 8);
        QTRY_COMPARE(grid->property("count").toInt(), 60);
        stand.key(Qt::Key_Down, 6);
        QTest::qWait(100);
        QCOMPARE(stand.requests(), asked + 2);
    }

    void aCardOpensItsTitle() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        stand.openList(kTv);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-free-hd-card-"_s));
        const QString slug = stand.focusedName().mid(QStringLiteral("tv-free-hd-card-").size());
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/hoat-hinh/"_s + slug);
        QTRY_COMPARE(stand.focusedName(), u"tv-free-hd-newest"_s);
    }

    void theTitleColumn_data() {
        QTest::addColumn<QList<int>>("servers");
        QTest::addColumn<int>("main");
        QTest::addColumn<qint64>("total");  // -1: unknown
        QTest::addColumn<bool>("serverRow");
        QTest::addColumn<int>("ranges");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("first");  // the first tile
        QTest::addColumn<QString>("newest");
        QTest::newRow("49 episodes") << QList<int>{} << 49 << qint64(-1) << false << 1 << 49 << u"49 tập"_s << u"1"_s
                                     << u"49"_s;
        QTest::newRow("servers all empty: the main list") << QList<int>{0, 0} << 10 << qint64(12) << false << 1 << 10
                                                          << u"10/12 tập"_s << u"1"_s << u"10"_s;
        QTest::newRow("a total below the length") << QList<int>{} << 30 << qint64(24) << false << 1 << 30
                                                  << u"30/24 tập"_s << u"1"_s << u"30"_s;
        QTest::newRow("the first filled server, its last range") << QList<int>{0, 120, 60} << 5 << qint64(-1) << true
                                                                 << 3 << 20 << u"120 tập"_s << u"101"_s << u"120"_s;
    }
    void theTitleColumn() {
        QFETCH(QList<int>, servers);
        QFETCH(int, main);
        QFETCH(qint64, total);
        QFETCH(bool, serverRow);
        QFETCH(int, ranges);
        QFETCH(int, shown);
        QFETCH(QString, count);
        QFETCH(QString, first);
        QFETCH(QString, newest);
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        memoryTitle(stand, servers, main, {m3u8(u"S"_s)}, total >= 0 ? std::optional<qint64>(total) : std::nullopt);
        stand.open(u"/hoat-hinh/"_s + kMemoryTitle, kTv);
        QTRY_COMPARE(tiles(stand), shown);
        QCOMPARE(bool(stand.find(u"tv-free-hd-servers"_s)), serverRow);
        QCOMPARE(bool(stand.find(u"tv-free-hd-ranges"_s)), ranges >= 2);
        QCOMPARE(stand.text(u"tv-free-hd-count"_s), count);
        QVERIFY(stand.find(u"tv-free-hd-episode-"_s + first));
        QTRY_COMPARE(stand.focusedName(), u"tv-free-hd-newest"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/hoat-hinh/meo-may/xem?tap="_s + newest);
    }

    // With the remote: a range chosen on one server, then another server shows that server's newest range.
    void anotherServerShowsItsLastRange() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        memoryTitle(stand, {120, 80}, 0);
        stand.open(u"/hoat-hinh/"_s + kMemoryTitle, kTv);
        QTRY_COMPARE(tiles(stand), 20);
        QTRY_COMPARE(stand.focusedName(), u"tv-free-hd-newest"_s);
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-server-A"_s);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-range-0"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(tiles(stand), 50);
        // Up in the grid moves a row; from the first row it goes back to the chips.
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-episode-1"_s);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-episode-7"_s);
        stand.key(Qt::Key_Up);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-episode-1"_s);
        stand.key(Qt::Key_Up);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-range-0"_s);
        stand.key(Qt::Key_Up);
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-server-B"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(tiles(stand), 30);
        QVERIFY(stand.find(u"tv-free-hd-episode-80"_s));
        QVERIFY(stand.find(u"tv-free-hd-range-1"_s)->property("selected").toBool());
    }

    // Without "tap" the newest episode of the list opens by itself, once, under the section's key: the
    // player keeps its stored state by the request's title id, which a bare slug could share with a title
    // of the main catalogue.
    void theNewestEpisodeOpensByItself() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        stand.open(watchPath(QString()), kTv);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        const player::PlaybackRequest& request = stand.engine.opened.at(0);
        QCOMPARE(request.movieId, u"hoat-hinh/"_s + kTitle);
        QCOMPARE(request.episodeId, u"120"_s);
        QCOMPARE(request.episodeTitle, u"Tập 120"_s);
        QCOMPARE(request.title, u"Thỏ Con Phiêu Lưu"_s);
        QCOMPARE(request.variant, QString());
        QCOMPARE(QUrl(request.url).path(), u"/media/hls/da-go.m3u8"_s);
        QTRY_COMPARE(stand.text(u"tv-free-hd-frame-text"_s), u"ĐANG PHÁT · NHẤN BACK ĐỂ QUAY LẠI"_s);
        QCOMPARE(stand.focusedName(), u"tv-free-hd-prev"_s);
        QCOMPARE(stand.text(u"tv-free-hd-aside-range"_s), u"101–120"_s);
        QTest::qWait(100);
        QCOMPARE(stand.engine.opened.size(), 1);
        QCOMPARE(stand.asked(kTitle + u"/120"_s), 1);
    }

    // A server of web-player sources only cannot play here, and what played before stops; Up in the frame moves
    // to the next server.
    void anEmbedOnlyServer_data() {
        QTest::addColumn<bool>("twoServers");
        QTest::newRow("one server") << false;
        QTest::newRow("two servers: Up moves on") << true;
    }
    void anEmbedOnlyServer() {
        QFETCH(bool, twoServers);
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        const QList<FreeHdSource> sources =
            twoServers ? QList<FreeHdSource>{m3u8(u"HLS"_s), embed(u"Web"_s)} : QList<FreeHdSource>{embed(u"Web"_s)};
        memoryTitle(stand, {}, 3, sources);
        stand.open(u"/hoat-hinh/meo-may/xem?tap=2"_s, kTv);
        QTRY_VERIFY(stand.tvWatch() && stand.tvWatch()->property("hasAnswer").toBool());
        if (twoServers) {
            QTRY_COMPARE(stand.engine.opened.size(), 1);
            stand.find(u"tv-free-hd-frame"_s)->forceActiveFocus();
            stand.key(Qt::Key_Up);
        }
        const QString more = twoServers ? u"\nNhấn ▲ để thử máy chủ khác."_s : QString();
        QTRY_COMPARE(stand.text(u"tv-free-hd-frame-text"_s), u"Nguồn này chỉ xem được trên điện thoại/máy tính."_s + more);
        QCOMPARE(stand.engine.opened.size(), twoServers ? 1 : 0);
        QTRY_COMPARE(stand.engine.count(u"stop"_s), twoServers ? 1 : 0);
        if (twoServers) {
            stand.key(Qt::Key_Up);
            QTRY_COMPARE(stand.engine.opened.size(), 2);
            QCOMPARE(stand.engine.opened.at(1).sourceId, u"HLS"_s);
        }
    }

    // Declining the question stops with its message; OK asks again and a watch answer plays.
    void declinedOnAMeteredNetwork() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        stand.session.network.info = netquality::NetworkInfo{netquality::NetKind::cellular, true};
        memoryTitle(stand, {}, 3);
        stand.open(u"/hoat-hinh/meo-may/xem?tap=2"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-metered-cancel"_s));
        QVERIFY(!stand.find(u"tv-metered-later"_s));
        stand.click(u"tv-metered-cancel"_s);
        QTRY_COMPARE(stand.text(u"tv-free-hd-frame-text"_s),
                     u"Đã dừng vì TV đang dùng mạng tính phí.\nNhấn OK để thử lại."_s);
        QVERIFY(stand.engine.opened.isEmpty());
        stand.find(u"tv-free-hd-frame"_s)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-metered-watch"_s));
        stand.click(u"tv-metered-watch"_s);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        QTRY_COMPARE(stand.text(u"tv-free-hd-frame-text"_s), u"ĐANG PHÁT · NHẤN BACK ĐỂ QUAY LẠI"_s);
    }

    // The end of an episode opens the next one; the last one's end does nothing more.
    void theEndMovesOn_data() {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<int>("opens");
        QTest::newRow("an episode with a next one") << u"2"_s << 2;
        QTest::newRow("the last episode") << u"3"_s << 1;
    }
    void theEndMovesOn() {
        QFETCH(QString, tap);
        QFETCH(int, opens);
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        memoryTitle(stand, {}, 3);
        stand.open(u"/hoat-hinh/meo-may/xem?tap="_s + tap, kTv);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        emit stand.engine.event(player::PlayerEvent(player::PlayerStateChanged{player::PlayerState::ended}));
        QTRY_COMPARE(stand.engine.opened.size(), opens);
        QTest::qWait(100);
        QCOMPARE(stand.engine.opened.size(), opens);
        QCOMPARE(stand.tvWatch()->currentKey(), opens == 2 ? u"3"_s : tap);
        QCOMPARE(stand.engine.opened.constLast().episodeId, opens == 2 ? u"3"_s : tap);
    }

    // Leaving the view stops what plays; nothing it hears afterwards opens another episode.
    void leavingStopsThePlayback() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        memoryTitle(stand, {}, 3);
        stand.open(u"/hoat-hinh/meo-may/xem?tap=2"_s, kTv);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        stand.appRouter->pop();
        QTRY_VERIFY(!stand.find(u"tv-free-hd-watch"_s));
        QTRY_COMPARE(stand.engine.count(u"stop"_s), 1);
        emit stand.engine.event(player::PlayerEvent(player::PlayerStateChanged{player::PlayerState::ended}));
        QTest::qWait(100);
        QCOMPARE(stand.engine.opened.size(), 1);
    }

    // After a playback error OK opens the same source again; the reload chip fetches the answer first.
    void afterAnError() {
        FreeHdPagesStand stand(layout::DeviceKind::tv);
        memoryTitle(stand, {}, 3);
        stand.open(u"/hoat-hinh/meo-may/xem?tap=2"_s, kTv);
        QTRY_COMPARE(stand.engine.opened.size(), 1);
        emit stand.engine.event(player::PlayerEvent(player::PlayerError{u"HTTP_404"_s, QString()}));
        QTRY_COMPARE(stand.text(u"tv-free-hd-frame-text"_s),
                     u"Không phát được nguồn này. Hãy thử máy chủ khác.\nNhấn OK để thử lại."_s);
        QCOMPARE(stand.engine.opened.size(), 1);
        stand.find(u"tv-free-hd-frame"_s)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.engine.opened.size(), 2);
        QCOMPARE(stand.engine.opened.at(1).url, stand.engine.opened.at(0).url);
        QCOMPARE(stand.memory.asked.count(u"episode meo-may 2"_s), 1);
        stand.click(u"tv-free-hd-reload"_s);
        QTRY_COMPARE(stand.engine.opened.size(), 3);
        QCOMPARE(stand.memory.asked.count(u"episode meo-may 2"_s), 2);
    }
};

QTEST_MAIN(TestTvFreeHdViews)
#include "tst_tv_free_hd_views.moc"
