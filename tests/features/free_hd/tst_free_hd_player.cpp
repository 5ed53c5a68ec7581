// The hand-off of a free episode to the desktop player: the request it builds, and the full-screen page that
// opens the sources one after another as they fail, over a recording engine in the routed application.

#include "free_hd_pages_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {

// The number in each address is the source's index, so the addresses the engine opened tell which
// sources were tried. The start index is passed on unchecked, which lets tests hand over -1 or 9.
FreeHdPlayerArgs argsWith(int sources, int start) {
    FreeHdPlayerArgs args{.slug = u"tho-con"_s, .episodeKey = u"7"_s, .title = u"Thỏ Con"_s, .episodeLabel = u"Tập 7"_s};
    // Names run from "Máy A" for index 0; a count of 0 leaves the list empty.
    for (int i = 0; i < sources; ++i)
        args.sources.append({u"Máy %1"_s.arg(QChar(u'A' + i)), FreeHdSourceKind::m3u8, u"https://127.0.0.1/%1.m3u8"_s.arg(i)});
    args.startIndex = start;
    return args;
}

// One launch of the player from the list page. The launcher's task ends when the hand-off does,
// and that sets `closed`. Members are destroyed in reverse order, so `launch` goes before the
// stand whose router and engine it works with.
struct PlayerRun {
    FreeHdPagesStand stand;
    // Shared with the launch's continuation, which may run after this run is gone.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
    // Optional because the task can only be made in the constructor's body, once the stand has
    // opened a page and has a scope to read the launcher from.
    std::optional<QCoro::Task<>> launch;

    explicit PlayerRun(const FreeHdPlayerArgs& args) {
        // The list page must be open first: it is the place the player goes back to.
        stand.open(u"/hoat-hinh"_s, QSize(1280, 720));
        const FreeHdPlayerLauncher launcher = stand.scope->read(freeHdDesktopPlayerLauncherProvider);
        launch = launcher(stand.appRouter, args);
        // Captures the shared pointer by value and not `this`, so a late end writes to a flag that
        // still exists.
        launch->then([closed = closed] { *closed = true; });
    }
    // In the order of opening, with repeats kept, so a source opened twice would show.
    QStringList openedUrls() const {
        QStringList urls;
        for (const player::PlaybackRequest& request : stand.engine.opened) urls.append(request.url);
        return urls;
    }
    // Sends the error as the engine's own event. Callers then let the event loop run, so the page
    // can react.
    void fail() { emit stand.engine.event(player::PlayerEvent(player::PlayerError{u"HTTP_404"_s, u"Không mở được"_s})); }
    // Reads the label the player screen was given, apart from the page state's own. It is empty
    // while the screen is not there, so a QTRY keeps waiting.
    QString screenLabel() const {
        QQuickItem* screen = stand.find(u"win-player-screen"_s);
        return screen ? screen->property("model").value<QObject*>()->property("host").toMap().value(u"serverLabel"_s).toString()
                      : QString();
    }
};

}  // namespace

class TestFreeHdPlayer : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { test::closeKeptDatabases(); }

    void theRequestPlaysFromTheStart() {
        // The index argument decides, not the start index in the arguments: start 0 with index 1
        // gives "Máy B" and 1.m3u8.
        const player::PlaybackRequest request = freeHdPlaybackRequest(argsWith(2, 0), 1);
        QCOMPARE(request.movieId, u"hoat-hinh/tho-con"_s);
        QCOMPARE(request.episodeId, u"7"_s);
        QCOMPARE(request.sourceId, u"Máy B"_s);
        QCOMPARE(request.kind, player::SourceKind::hls);
        QCOMPARE(request.url, u"https://127.0.0.1/1.m3u8"_s);
        QCOMPARE(request.title, u"Thỏ Con"_s);
        QCOMPARE(request.episodeTitle, u"Tập 7"_s);
        QCOMPARE(request.resumeSec, 0);
        QCOMPARE(request.skipIntroSec, 0);
        QCOMPARE(request.variant, u"Full HD"_s);
        QVERIFY(request.headers.isEmpty());
        QVERIFY(!request.autoplayNext);
        QVERIFY(!request.subtitleUrl && !request.thumbnails && !request.nextEpisodeTitle);
        QCOMPARE(request.gestures.seekStepSec(), 10);
        QVERIFY(request.gestures.gestureVolume && request.gestures.gestureBrightness && request.gestures.gestureHoldSpeed);
    }

    // Each failure while the page shows opens the next source, never one before it; the label follows.
    void failuresMoveForward_data() {
        // `opened` lists the source indexes expected in order; `failures` is how many errors are
        // sent after the first opening.
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QList<int>>("opened");
        QTest::newRow("first fails, then the second") << 3 << 0 << 2 << QList<int>{0, 1, 2};
        // The third error hits the last source, so the list stays at three and does not start
        // over.
        QTest::newRow("after the last, nothing") << 3 << 0 << 3 << QList<int>{0, 1, 2};
        QTest::newRow("a single source") << 1 << 0 << 1 << QList<int>{0};
        QTest::newRow("negative start: the first") << 3 << -1 << 0 << QList<int>{0};
        // Start 9 of 3 sources becomes index 2; its one failure finds nothing after it.
        QTest::newRow("start beyond: the last") << 3 << 9 << 1 << QList<int>{2};
    }
    void failuresMoveForward() {
        QFETCH(int, sources);
        QFETCH(int, start);
        QFETCH(int, failures);
        QFETCH(QList<int>, opened);
        const FreeHdPlayerArgs args = argsWith(sources, start);
        PlayerRun run(args);
        // The first source must be open before an error can count against it.
        QTRY_COMPARE(run.stand.engine.opened.size(), 1);
        for (int i = 0; i < failures; ++i) {
            run.fail();
            // Lets the page handle this error before the next is sent, so each counts against its
            // own source.
            QCoreApplication::processEvents();
        }
        QStringList expected;
        for (int index : opened) expected.append(args.sources.at(index).url);
        QTRY_COMPARE(run.openedUrls(), expected);
        // The label names the source opened last and stays there when that one fails too.
        const QString label = freeHdSourceName() + u" · "_s + args.sources.at(opened.last()).server;
        QCOMPARE(run.stand.player()->sourceLabel(), label);
        QTRY_COMPARE(run.screenLabel(), label);
        // Running out of sources does not close the page; only leaving it does.
        QVERIFY(!*run.closed);
    }

    // Leaving ends the hand-off; an error the engine reports late opens nothing.
    void aLateErrorAfterLeavingOpensNothing() {
        PlayerRun run(argsWith(3, 0));
        QTRY_COMPARE(run.stand.engine.opened.size(), 1);
        run.stand.appRouter->pop();
        QTRY_VERIFY(*run.closed);
        run.fail();
        // Nothing is expected to happen, so there is no condition to wait for, only a short time
        // in which a wrong opening could show.
        QTest::qWait(50);
        QCOMPARE(run.stand.engine.opened.size(), 1);
    }

    // Nothing to play: the page goes back at once and the engine is never asked.
    void anEmptyListOpensNothing() {
        PlayerRun run(argsWith(0, 0));
        QTRY_VERIFY(*run.closed);
        QCOMPARE(run.stand.appRouter->location(), u"/hoat-hinh"_s);
        run.fail();
        QTest::qWait(50);
        QVERIFY(run.stand.engine.opened.isEmpty());
    }
};

QTEST_MAIN(TestFreeHdPlayer)
#include "tst_free_hd_player.moc"
