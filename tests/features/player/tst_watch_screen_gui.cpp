// The watch page in the routed application under Xvfb, signed in against the stand-in, pushed over the home
// page, playing the stand-in's stream in the real libmpv engine: the player while playing, the VIP refusal
// the service gives on the next start, and the up-next card at the end of the episode; and a stream with its
// subtitle in the app's style.

#include "core/player/mpv_player_engine.h"
#include "core/player/playback_guards.h"
#include "core/player/variant_choice_store.h"
#include "screenshot.h"
#include "task_wait.h"
#include "watch_screen_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::WatchScreenStand;
using test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;
const QString kSeries = u"tien-nghich"_s;

}  // namespace

class TestWatchScreenGui : public QObject {
    Q_OBJECT

private slots:
    void playsRefusesAndOffersTheNextEpisode() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword, &engine);
            stand.open(u"/"_s, {1280, 720});
            QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
            // The stream rather than the large original file, whose software decoding under Xvfb is slow on a
            // busy machine.
            waitForTask(stand.scope->read(variantChoiceStoreProvider)
                            ->write(stand.titleId(kSeries), VariantChoice{.kind = SourceKind::hls}));
            stand.openWatch(kSeries, stand.firstEpisode(kSeries)[u"id"].toString());
            // The page slides in over the home page and is seen once the slide ends.
            QQuickItem* page = stand.find(u"watch-screen"_s);
            QVERIFY(page);
            QTRY_VERIFY(!page->parentItem()->property("busy").toBool());
            QCOMPARE(page->opacity(), 1.0);
            const auto shoot = [&](const QString& name) {
                QTest::qWait(300);  // the page's slide and the player's fades end
                QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
            };

            QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"playing"_s, kPlayTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);
            QVERIFY(stand.player()->controlsShown());
            shoot(u"watch_playing"_s);

            // The quality list opens above its field, inside the window, with its rows inside it.
            QQuickItem* quality = stand.find(u"quality-select"_s);
            QVERIFY(quality);
            QTest::mouseClick(stand.view.get(), Qt::LeftButton, {},
                              quality->mapToScene(quality->boundingRect().center()).toPoint());
            QObject* list = quality->findChild<QObject*>(u"quality-select-list"_s);
            QTRY_VERIFY(list->property("opened").toBool());
            auto* frame = list->property("background").value<QQuickItem*>();
            // Its rows are laid out at the first polish after it opens; the frame takes their height then.
            QTRY_VERIFY(frame->height() > 32);
            const QRectF box = frame->mapRectToScene(frame->boundingRect());
            QVERIFY(QRectF(0, 0, 1280, 720).contains(box));
            QVERIFY(box.bottom() <= quality->mapToScene({0, 0}).y());
            // Sizes in the rows carry the decimal comma.
            QStringList rows;
            for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
                if (!row->objectName().startsWith(u"select-option-"_s)) continue;
                QVERIFY(box.contains(row->mapRectToScene(row->boundingRect())));
                rows.append(row->objectName());
            }
            const QString all = rows.join(u'\n');
            QVERIFY2(all.contains(QRegularExpression(u"\\d,\\d+ GB"_s)) && !all.contains(QRegularExpression(u"\\d\\.\\d"_s)),
                     qPrintable(all));
            shoot(u"watch_quality_list"_s);
            QTest::keyClick(stand.view.get(), Qt::Key_Escape);
            QTRY_VERIFY(!list->property("opened").toBool());

            const double duration = engine.status().durationSec;
            QVERIFY(duration > 2);
            waitForTask(engine.seekTo(duration - 1));
            waitForTask(engine.resume());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::ended, kPlayTimeoutMs);
            QTRY_VERIFY(stand.find(u"up-next-card"_s));
            shoot(u"watch_up_next"_s);

            stand.session.s.server.admin("POST", u"/__admin/playback/refusals"_s,
                                         {{"userId", test::DevServer::vipUserId}, {"code", "VIP_REQUIRED"}, {"times", 1}});
            stand.model()->retry();
            QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"vip"_s, kPlayTimeoutMs);
            shoot(u"watch_vip_refusal"_s);
        }
        waitForTask(engine.dispose());
    }

    // A viewer without VIP watches the stream: its subtitle opens as a file in the app's own style.
    void aStreamPlaysWithRestyledSubtitles() {
        MpvPlayerEngine engine(MpvEngineOptions{.audioOutput = u"null"_s});
        {
            WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword, &engine);
            stand.open(u"/xem?phim="_s + kSeries + u"&tap="_s + stand.firstEpisode(kSeries)[u"id"].toString(), {1280, 720});
            QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::playing, kPlayTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.status().positionSec >= 1, kPlayTimeoutMs);
            waitForTask(engine.pause());
            QTRY_COMPARE_WITH_TIMEOUT(engine.status().state, PlayerState::paused, kPlayTimeoutMs);
            waitForTask(engine.seekTo(2.8));  // within the episode's first spoken line
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.status().positionSec - 2.8) < 0.3, kPlayTimeoutMs);
            const std::optional<PlaybackRequest> playing = engine.status().request;
            QVERIFY(playing && playing->kind == SourceKind::hls && playing->subtitleStyled);
            QVERIFY(isAppSubtitleFile(*playing->subtitleUrl, {appSubtitleFolder()}));
            QTest::qWait(300);  // the player's fades end
            QVERIFY(!test::saveScreenshot(stand.view.get(), u"watch_restyled_subtitles"_s).isEmpty());
        }
        waitForTask(engine.dispose());
    }
};

QTEST_MAIN(TestWatchScreenGui)
#include "tst_watch_screen_gui.moc"
