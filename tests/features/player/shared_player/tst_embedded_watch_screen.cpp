// The watch page as the in-page player's host builds it, against the stand-in over real sockets, in a
// recording engine: what it publishes for the frames and when, the host's inputs that restart it and those
// that do not, the session's ends it shows itself, and how it lets go of the shared session (closed from a
// frame, stopped for another player, the watch route waiting for it).

#include "data/session/signed_in_provider.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "task_wait.h"
#include "../watch_screen_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

const QString kSeries = u"dau-pha-thuong-khung"_s;  // HLS variants and the 4K file
const QString kFilesOnly = u"dai-ngu-hai-duong"_s;   // files only: a viewer without VIP needs VIP
const QString kStatsPath = u"/api/v1/stats/playback"_s;  // the last request of a session's end

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

struct EmbeddedStand : test::WatchScreenStand {
    QStringList published;  // the phases the frames were given, "none" when the view went

    explicit EmbeddedStand(const QString& email = kVipEmail, const QString& password = kVipPassword)
        : WatchScreenStand(email, password) {
        extraOverrides.push_back(sharedPlayerEngineProvider.overrideWithValue(&engine));
        // The application's shell holds the in-page player's host, which builds the page.
        open(u"/"_s, {1280, 720});
        QObject::connect(views(), &SharedPlaybackViews::changed, views(), [this] {
            published.append(views()->value() ? toString(views()->value()->phase) : u"none"_s);
        });
    }

    SharedPlayerController* controller() const { return scope->notifier(sharedPlayerControllerProvider); }
    SharedPlaybackViews* views() const { return scope->read(sharedPlaybackViewProvider); }
    // The host's embedded page (the watch route's page is another).
    QQuickItem* page() const { return findItem(findItem(view->contentItem(), u"shared-watch"_s), u"watch-screen"_s); }
    WatchScreenModel* embedded() const {
        QQuickItem* item = page();
        return item ? item->findChild<WatchScreenModel*>(u"watch-screen-model"_s) : nullptr;
    }
    int stats() { return session.s.server.requestCount(kStatsPath); }
    bool waitForPublished(const QString& phase) {
        return QTest::qWaitFor([&] { return views()->value() && toString(views()->value()->phase) == phase; }, 15000);
    }
    // Gives queued work a few turns of the loop.
    static void spin() {
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    }
};

QString episodeAt(EmbeddedStand& stand, const QString& alias, int index) {
    QNetworkAccessManager net;
    const QJsonObject page =
        test::sendAndWait(net, stand.session.s.server.request(u"/api/v1/movies/"_s + alias)).json();
    return page[u"episodes"][index][u"id"].toString();
}

}  // namespace

class TestEmbeddedWatchScreen : public QObject {
    Q_OBJECT

private slots:
    // The page shows nothing of its own; the frames get "loading", then the playing engine with the title
    // and the variants.
    void publishesLoadingThenPlaying() {
        EmbeddedStand stand;
        stand.controller()->play(kSeries, episodeAt(stand, kSeries, 0));
        QVERIFY(stand.waitForPublished(u"playing"_s));
        QCOMPARE(stand.published, QStringList({u"loading"_s, u"playing"_s}));
        const SharedPlaybackView view = *stand.views()->value();
        QCOMPARE(view.engine.data(), &stand.engine);
        QVERIFY2(view.title.contains(u" · "_s), qPrintable(view.title));
        QVERIFY(view.canRetry);
        QVERIFY(!view.variants.isEmpty());
        QCOMPARE(view.variantId, std::optional(u"auto"_s));
        QCOMPARE(view.upNext.isNull(), false);
        QCOMPARE(stand.plays(), 1);
        QCOMPARE(stand.engine.opened.size(), 1);
        QVERIFY(!stand.page()->isVisible());
        QVERIFY(!findItem(stand.page(), u"win-player-screen"_s));
        QCOMPARE(stand.appRouter->location(), u"/"_s);
    }

    // Full screen and back is a change of placement only: the same session goes on, the player screen comes
    // and goes, and an equal view is not published again.
    void fullScreenAndBackKeepsTheSession() {
        EmbeddedStand stand;
        stand.controller()->play(kSeries, episodeAt(stand, kSeries, 0));
        QVERIFY(stand.waitForPublished(u"playing"_s));
        PlaybackSession* session = stand.embedded()->session();
        const int publishes = stand.published.size();

        stand.controller()->enterFullscreen();
        QTRY_VERIFY_WITH_TIMEOUT(findItem(stand.page(), u"win-player-screen"_s), 15000);
        QVERIFY(stand.page()->isVisible());
        QQuickItem* screen = findItem(stand.page(), u"win-player-screen"_s);
        auto* player = screen->findChild<WinPlayerScreenModel*>(u"win-player-screen-model"_s);
        QVERIFY(player && player->fullscreen());
        player->minimize();  // back, Esc and the full-screen button of the in-page player
        QTRY_VERIFY(!stand.controller()->fullscreen());
        QTRY_VERIFY(!findItem(stand.page(), u"win-player-screen"_s));
        QVERIFY(!stand.page()->isVisible());

        stand.spin();
        QCOMPARE(stand.published.size(), publishes);
        QCOMPARE(stand.embedded()->session(), session);
        QCOMPARE(stand.plays(), 1);
        QCOMPARE(stand.engine.opened.size(), 1);
    }

    // The host's inputs: the page's own episode move and a replay of what plays change nothing; another
    // episode, or a replay once the watch stopped short of playing, starts again.
    void newInputs_data() {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("target");  // episode index of the move; the first episode plays before it
        QTest::addColumn<bool>("restarts");
        QTest::newRow("episode moved by the page") << true << kSeries << u"episodeChanged"_s << 1 << false;
        QTest::newRow("replay of the playing episode") << true << kSeries << u"play"_s << 0 << false;
        QTest::newRow("play of another episode") << true << kSeries << u"play"_s << 1 << true;
        QTest::newRow("replay after a VIP refusal") << false << kFilesOnly << u"play"_s << 0 << true;
    }
    void newInputs() {
        QFETCH(bool, vip);
        QFETCH(QString, alias);
        QFETCH(QString, move);
        QFETCH(int, target);
        QFETCH(bool, restarts);
        EmbeddedStand stand(vip ? EmbeddedStand::kVipEmail : EmbeddedStand::kFreeEmail,
                            vip ? EmbeddedStand::kVipPassword : EmbeddedStand::kFreePassword);
        // On the title's page the player is inline: a VIP refusal stays there (in the mini window it closes).
        stand.appRouter->go(u"/phim/"_s + alias);
        stand.controller()->play(alias, episodeAt(stand, alias, 0));
        QVERIFY(stand.waitForPublished(vip ? u"playing"_s : u"vip"_s));
        const QStringList before = stand.published;
        const int plays = stand.plays();

        const QString targetId = episodeAt(stand, alias, target);
        if (move == u"play") stand.controller()->play(alias, targetId);
        else stand.controller()->episodeChanged(targetId);
        stand.spin();
        if (restarts) {
            QTRY_COMPARE_WITH_TIMEOUT(stand.published.size(), before.size() + 2, 15000);
            QCOMPARE(stand.published.mid(before.size()), QStringList({u"loading"_s, before.last()}));
            QCOMPARE(stand.plays(), plays + 1);
            QCOMPARE(stand.lastPlay()[u"episodeId"].toString(), targetId);
        } else {
            QCOMPARE(stand.published, before);
            QCOMPARE(stand.plays(), plays);
            QCOMPARE(stand.embedded()->phaseName(), u"playing"_s);
        }
    }

    // What the frames get besides playing: the VIP text with the purchase, a failure with its text and
    // whether it may be tried again.
    void publishesWhatKeepsItFromPlaying_data() {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("canRetry");
        QTest::newRow("VIP needed") << false << kFilesOnly << u"vip"_s << u"Bản 4K dành cho thành viên VIP."_s << true;
        QTest::newRow("no such episode") << true << kSeries << u"failed"_s << u"Tập này không còn trong phim."_s << false;
    }
    void publishesWhatKeepsItFromPlaying() {
        QFETCH(bool, vip);
        QFETCH(QString, alias);
        QFETCH(QString, phase);
        QFETCH(QString, message);
        QFETCH(bool, canRetry);
        EmbeddedStand stand(vip ? EmbeddedStand::kVipEmail : EmbeddedStand::kFreeEmail,
                            vip ? EmbeddedStand::kVipPassword : EmbeddedStand::kFreePassword);
        stand.controller()->play(alias, vip ? u"khong-co-tap-nay"_s : episodeAt(stand, alias, 0));
        QVERIFY(stand.waitForPublished(phase));
        const SharedPlaybackView view = *stand.views()->value();
        QCOMPARE(view.message, std::optional(message));
        QCOMPARE(view.canRetry, canRetry);
        QCOMPARE(bool(view.onBuyVip), phase == u"vip" && stand.embedded()->paymentsEnabled());
        QVERIFY(!view.engine);
        QVERIFY(view.variants.isEmpty());
    }

    // Out of full screen the page has no player screen, so it shows a session's end itself; in full screen
    // the player screen shows it first and the page waits for it to close.
    void aTakeOverEndsInlinePlayback_data() {
        QTest::addColumn<bool>("fullscreen");
        QTest::newRow("inline") << false;
        QTest::newRow("full screen") << true;
    }
    void aTakeOverEndsInlinePlayback() {
        QFETCH(bool, fullscreen);
        EmbeddedStand stand;
        stand.controller()->play(kSeries, episodeAt(stand, kSeries, 0));
        QVERIFY(stand.waitForPublished(u"playing"_s));
        if (fullscreen) {
            stand.controller()->enterFullscreen();
            QTRY_VERIFY(findItem(stand.page(), u"win-player-screen"_s));
        }
        const std::optional<QString> mine = stand.scope->read(auth::signedInProvider)->deviceRowId;
        QVERIFY(mine && stand.takeOverPushes);
        stand.takeOverPushes->add(realtime::PlayTakenOverEvent{*mine, u"row-of-another-device"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!stand.embedded()->session()->isActive(), 15000);
        stand.spin();
        if (fullscreen) {
            QCOMPARE(stand.embedded()->phaseName(), u"playing"_s);
            return;
        }
        QVERIFY(stand.waitForPublished(u"stopped"_s));
        QCOMPARE(stand.views()->value()->message,
                 std::optional(u"Tài khoản đang xem phim trên thiết bị khác nên phim đã dừng."_s));
        QVERIFY(stand.controller()->active());  // the frame offers to watch again or close
    }

    // In full screen back leaves full screen; out of it the page's exit closes the shared player.
    void backAndExit() {
        EmbeddedStand stand;
        stand.controller()->play(kSeries, u"khong-co-tap-nay"_s);
        QVERIFY(stand.waitForPublished(u"failed"_s));
        stand.controller()->enterFullscreen();
        QTRY_VERIFY(stand.embedded()->fullscreen());
        QVERIFY(stand.page()->isVisible());
        stand.embedded()->back();
        QVERIFY(!stand.controller()->fullscreen());
        QVERIFY(stand.controller()->active());
        stand.embedded()->exit();
        QVERIFY(!stand.controller()->active());
        QTRY_VERIFY(!stand.page());
        QCOMPARE(stand.appRouter->location(), u"/"_s);
    }

    // The frame's close: the engine stops, the session closes, the shared state goes and so does the view.
    void closingFromAFrame() {
        EmbeddedStand stand;
        stand.controller()->play(kSeries, episodeAt(stand, kSeries, 0));
        QVERIFY(stand.waitForPublished(u"playing"_s));
        stand.views()->value()->onClose();
        QTRY_VERIFY_WITH_TIMEOUT(!stand.controller()->active(), 15000);
        QCOMPARE(stand.engine.count(u"stop"_s), 1);
        QCOMPARE(stand.stats(), 1);
        QTRY_COMPARE(stand.published.last(), u"none"_s);
        QTRY_VERIFY(!stand.page());
    }

    // Another player's stop returns once the shared session has ended at the service, and the frames lose
    // the view.
    void stoppingForAnotherPlayerReleasesTheSession() {
        EmbeddedStand stand;
        stand.controller()->play(kSeries, episodeAt(stand, kSeries, 0));
        QVERIFY(stand.waitForPublished(u"playing"_s));
        QCOMPARE(stand.stats(), 0);
        test::waitForTask(stand.controller()->stopForOtherPlayer());
        QCOMPARE(stand.stats(), 1);
        QVERIFY(!stand.controller()->active());
        QTRY_COMPARE(stand.published.last(), u"none"_s);
        QVERIFY(!stand.views()->value());
    }

    // The watch route asks for its grant only once the shared session has ended at the service: held here
    // by a slow answer to the session's last request.
    void theWatchRouteWaitsForTheSharedPlayer() {
        EmbeddedStand stand;
        const QString episode = episodeAt(stand, kSeries, 0);
        stand.controller()->play(kSeries, episode);
        QVERIFY(stand.waitForPublished(u"playing"_s));
        stand.session.s.server.addFault({{"path", kStatsPath}, {"kind", "delay"}, {"delayMs", 800}});
        stand.openWatch(kSeries, episode);
        QTRY_COMPARE_WITH_TIMEOUT(stand.stats(), 1, 15000);
        QVERIFY(!stand.controller()->active());
        QCOMPARE(stand.plays(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(stand.plays(), 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"playing"_s, 15000);
        QVERIFY(!stand.page());
    }
};

QTEST_MAIN(TestEmbeddedWatchScreen)
#include "tst_embedded_watch_screen.moc"
