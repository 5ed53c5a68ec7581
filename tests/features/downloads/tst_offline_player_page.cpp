// A finished episode's "play" on the phone downloads page opens the offline player's page on the app's router;
// leaving that page by any means ends the playback once and brings the downloads page back.
#include "offline_player_page_stand.h"

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace Qt::StringLiterals;

// Works on the real page and router through the stand, which also keeps the inner engine and
// counts the closed events.
class TestOfflinePlayerPage : public QObject {
    Q_OBJECT

private slots:
    void theAppRoutesThePlayersPage() {
        router::Router router(appRoutes());
        router.go(player::PresentedPlayerRoute::kPath);
        QCOMPARE(router.pages().constLast().screen, player::PresentedPlayerRoute::kScreen);
        // The player's page lies outside the app's shell, so the shell's own parts are not shown
        // around it.
        QVERIFY(!router.pages().constLast().inShell);
    }

    // The three ways reach the end of playback differently: a click inside the page, a pop of the
    // router, and a replacement that never goes through back.
    void leavingThePageEndsThePlaybackOnce_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("its back button") << u"back"_s;
        QTest::newRow("the router's back") << u"pop"_s;
        QTest::newRow("the location replaced") << u"replace"_s;
    }
    void leavingThePageEndsThePlaybackOnce() {
        QFETCH(QString, way);
        test::OfflinePlayerPageStand stand;
        stand.play();
        QCOMPARE(stand.router.location(), player::PresentedPlayerRoute::kPath);
        QCOMPARE(stand.player()->openRecordId(), stand.record.id());
        QVERIFY(stand.inner);
        QTRY_COMPARE(stand.inner->count(u"open"_s), 1);
        QCOMPARE(stand.inner->opened.constFirst().url, QUrl::fromLocalFile(*stand.record.filePath()).toString());

        // The only position sent, so the 95 found in the record at the end must have been saved by
        // leaving.
        emit stand.inner->event(player::PlayerPosition{95, 1440});
        if (way == u"back"_s) {
            stand.click(u"player-back"_s);
        } else if (way == u"pop"_s) {
            stand.router.pop();
        } else {
            stand.router.replace(test::OfflinePlayerPageStand::kDownloads);
        }
        QTRY_COMPARE(stand.player()->openRecordId(), std::nullopt);
        QVERIFY(stand.settled());
        QVERIFY(!stand.shown(u"win-player-screen"_s));
        // Leaving can end playback both from the page and from the router; whichever comes first,
        // a single closed event may result.
        QCOMPARE(stand.closedEvents, 1);
        QTRY_VERIFY(!stand.presented);  // disposed and deleted with its page's engine
        QVERIFY(!stand.inner);
        const std::optional<offline::OfflineItem> saved = test::waitForTask(stand.engine.store().get(stand.record.id()));
        QCOMPARE(saved->meta.value(u"positionSec"_s).toDouble(), 95.0);
        QCOMPARE(stand.router.location(), test::OfflinePlayerPageStand::kDownloads);
        QVERIFY(stand.shown(u"downloads-play-"_s + stand.record.id()));
    }
};

// The stand shows real pages and clicks on them, so this needs a GUI application.
QTEST_MAIN(TestOfflinePlayerPage)
#include "tst_offline_player_page.moc"
