// The mini window over the home page of the routed application under Xvfb, signed in against the stand-in,
// showing the view of a real libmpv engine that plays the stand-in's stream; and the picture moving from the
// title page's player into the mini window.

#include "../watch_screen_stand.h"
#include "toolkit/router/routes.h"
#include "core/player/mpv_player_engine.h"
#include "core/player/variant_choice_store.h"
#include "dark_pixels.h"
#include "data/catalog/catalog_providers.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "screenshot.h"
#include "task_wait.h"

#include <QtQml/QQmlComponent>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::WatchScreenStand;
using test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;
const QString kSeries = u"tien-nghich"_s;

// What the window shows of an item.
QImage pictureOf(QQuickWindow& window, const QQuickItem& item) {
    return window.grabWindow().copy(item.mapRectToScene(item.boundingRect()).toAlignedRect());
}

}  // namespace

class TestSharedPlayerHostGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void miniWindowOverTheHomePage() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
            stand.open(u"/"_s, {1280, 720});
            QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
            // The playback is this test's, in its own engine: the watch layer holds nothing.
            QQuickItem* host = stand.find(u"shared-player-host"_s);
            QVERIFY(host);
            QQmlComponent empty(stand.view->engine());
            empty.setData("import QtQuick\nItem {}", QUrl());
            host->setProperty("watchPage", QVariant::fromValue(&empty));

            PlaybackRequest request;
            request.movieId = u"tien-nghich"_s;
            request.episodeId = u"tap-1"_s;
            request.kind = SourceKind::hls;
            request.url = stand.session.s.server.httpsBase().toString() + u"/media/hls/master.m3u8"_s;
            request.title = u"Tiên Nghịch"_s;
            request.episodeTitle = u"Tập 1"_s;
            waitForTask(engine.open(request));
            SharedPlayerController* controller = stand.scope->notifier(sharedPlayerControllerProvider);
            stand.scope->read(sharedPlaybackViewProvider)
                ->set(SharedPlaybackView{.phase = SharedPhase::playing,
                                         .title = u"Tiên Nghịch · Tập 1"_s,
                                         .engine = &engine,
                                         .canRetry = true,
                                         .onClose = [controller] { controller->close(); }});
            controller->play(u"tien-nghich"_s, u"tap-1"_s);
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);

            QQuickItem* mini = stand.find(u"shared-mini"_s);
            QVERIFY(mini);
            const QRectF rect = mini->mapRectToScene(mini->boundingRect());
            QCOMPARE(rect, QRectF(1280 - 16 - 360, 720 - 16 - 202.5, 360, 202.5));
            QTest::qWait(300);  // the home page's images settle
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"shared_mini_window"_s).isEmpty());
            stand.scope->read(sharedPlaybackViewProvider)->set(std::nullopt);
            controller->close();
        }
        waitForTask(engine.dispose());
    }

    // The title page's player plays; leaving the page hands the picture to the mini window, where it moves.
    void theMiniWindowTakesThePictureFromTheTitlePage() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
            stand.extraOverrides.push_back(sharedPlayerEngineProvider.overrideWithValue(&engine));
            stand.open(Routes::movie(kSeries), {1280, 720});
            QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
            // The stream rather than the large original file, slow to decode in software on a busy machine.
            waitForTask(stand.scope->read(variantChoiceStoreProvider)
                            ->write(stand.titleId(kSeries), VariantChoice{.kind = SourceKind::hls}));
            SharedPlayerController* controller = stand.scope->notifier(sharedPlayerControllerProvider);
            controller->play(kSeries, stand.firstEpisode(kSeries)[u"id"].toString());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QQuickItem* inline_ = stand.find(u"shared-player-frame"_s);
            QVERIFY(inline_);
            QTRY_VERIFY_WITH_TIMEOUT(test::darkShare(pictureOf(*stand.view, *inline_), 0, int(inline_->height())) < 0.7,
                                     kPlayTimeoutMs);

            stand.appRouter->go(u"/"_s);
            QTRY_VERIFY(stand.find(u"shared-mini"_s));
            QQuickItem* mini = stand.find(u"shared-mini"_s);
            QImage first;
            QTRY_VERIFY_WITH_TIMEOUT((first = pictureOf(*stand.view, *mini), test::darkShare(first, 0, first.height()) < 0.7),
                                     5000);
            QTRY_VERIFY_WITH_TIMEOUT(pictureOf(*stand.view, *mini) != first, 5000);  // it moves
            QQuickItem* progress = stand.find(u"shared-mini-progress"_s);
            const double width = progress->width();
            QTRY_VERIFY_WITH_TIMEOUT(progress->width() > width, 5000);  // and so does its progress line
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"shared_mini_after_title_page"_s).isEmpty());
            controller->close();
        }
        waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestSharedPlayerHostGui)
#include "tst_shared_player_host_gui.moc"
