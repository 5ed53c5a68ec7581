// The engine that presents its own player page, on a fake navigator with fake desktop engines: when it presents
// and when it opens in place, the one closed event of each presentation however the page goes, the release, and
// the refusals.

#include "fake_desktop_engine.h"
#include "fake_navigator.h"
#include "features/player/apple/presented_mpv_engine.h"
#include "task_wait.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::FakeDesktopEngine;
using tavirelo::test::FakeNavigator;
using tavirelo::test::waitForTask;
using namespace Qt::StringLiterals;

namespace {

// Only the resume position varies between requests. It shows up again in the closed event when the
// player has reported no position.
PlaybackRequest requestAt(int resumeSec) {
    PlaybackRequest request;
    request.movieId = u"m1"_s;
    request.episodeId = u"m1-e1"_s;
    request.url = u"https://cdn.example.vn/m1/e1.mkv"_s;
    request.resumeSec = resumeSec;
    return request;
}

// The engine under test, with each engine it made kept in sight and each event it reported written down.
struct Fixture {
    // The members the engine's callbacks use are declared before the engine. Members are destroyed
    // in reverse order, so the engine goes first and its callbacks don't outlive what they point
    // to.
    FakeNavigator navigator;
    // Read on each call of the navigator callback, so a test can take the navigator away after the
    // engine is built.
    bool hasNavigator = true;
    // A QPointer turns null when its engine is deleted, which lets a test see the release without
    // owning the engine.
    QList<QPointer<FakeDesktopEngine>> made;
    QStringList heard;
    PresentedMpvEngine engine{{.navigator = [this]() -> PlayerNavigator* { return hasNavigator ? &navigator : nullptr; },
                               .offline = true,
                               .makeEngine = [this] {
                                   auto inner = std::make_unique<FakeDesktopEngine>();
                                   // Noted before ownership passes to the caller.
                                   made.append(inner.get());
                                   return inner;
                               }}};

    Fixture() {
        // Events are written down as short texts in order of arrival, so one comparison covers
        // their kind, order, number and values. Any other event is noted as other and would break
        // an exact comparison.
        QObject::connect(&engine, &PlayerEngine::event, &engine, [this](const PlayerEvent& event) {
            if (const auto* closed = std::get_if<PlayerClosed>(&event))
                heard << u"closed %1/%2"_s.arg(closed->positionSec).arg(closed->durationSec);
            else if (const auto* position = std::get_if<PlayerPosition>(&event))
                heard << u"position %1"_s.arg(position->positionSec);
            else
                heard << u"other"_s;
        });
    }
    // The engine made last; null when none was made or when that one has been deleted.
    FakeDesktopEngine* inner() const { return made.isEmpty() ? nullptr : made.last().data(); }
    // Valid only while the player's route is on top: with an empty stack there is no route to
    // read, and under another page this would give that page's inputs. Tests that close later copy
    // onClose first.
    const WinPlayerScreenInputs& screen() const { return navigator.top()->inputs(); }
};

// Runs the task to its end and turns a PlayerStateError into its message. A task that ends
// normally gives none, so a missing refusal shows up as a failed comparison.
QString refusalOf(QCoro::Task<> task) {
    try {
        waitForTask(std::move(task));
    } catch (const PlayerStateError& error) {
        return error.message();
    }
    return u"none"_s;
}

}  // namespace

class TestPresentedMpvEngine : public QObject {
    Q_OBJECT

private slots:
    void theFirstOpenPresentsTheNextOpensInPlace() {
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        QCOMPARE(f.navigator.log, QStringList{u"push"_s});
        QCOMPARE(f.made.size(), 1);
        // The screen opens the request itself.
        QCOMPARE(f.inner()->count(u"open"_s), 0);
        const WinPlayerScreenInputs& screen = f.screen();
        // The page gets the engine that the factory just made, not the presenting one.
        QCOMPARE(screen.engine.data(), f.inner());
        QCOMPARE(screen.request, requestAt(40));
        QVERIFY(screen.openOnStart);
        QVERIFY(screen.offline);
        QCOMPARE(screen.serverLabel, u"NAS (trực tiếp)"_s);
        QVERIFY(screen.networkKind == netquality::NetKind::other);
        QVERIFY(screen.fullscreen);
        QVERIFY(!screen.startFullscreen);
        QCOMPARE(screen.hideAfter, std::chrono::milliseconds(3000));
        QVERIFY(screen.variants.isEmpty() && screen.episodes.isEmpty() && !screen.onSelectVariant &&
                !screen.onNextEpisode && !screen.onSwitchMirror && !screen.canStyleSubtitles && !screen.upNext);

        // The page is still on the stack, so this request goes straight to the inner engine: no
        // second push, no second engine, and the first open that the inner engine sees.
        waitForTask(f.engine.open(requestAt(0)));
        QCOMPARE(f.navigator.log, QStringList{u"push"_s});
        QCOMPARE(f.made.size(), 1);
        QCOMPARE(f.inner()->count(u"open"_s), 1);

        waitForTask(f.engine.pause());
        waitForTask(f.engine.replaceUrl(u"https://hcm.example.vn/m1/e1.mkv"_s, 12));
        waitForTask(f.engine.stop(u"Hết"_s));
        // The single open in the record belongs to the second request. The later calls are passed
        // on in order, with the address and position of replaceUrl unchanged.
        QCOMPARE(f.inner()->calls, (QStringList{u"open"_s, u"pause"_s, u"replaceUrl https://hcm.example.vn/m1/e1.mkv 12"_s,
                                                u"stop"_s}));
    }

    // The screen's close closes the inner engine, whose own closed event is the one that goes out.
    void theScreensCloseGivesTheInnerClosedEventOnly() {
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        emit f.inner()->event(PlayerPosition{50, 1200});
        emit f.inner()->event(PlayerClosed{51, 1200});
        // The inner closed event has already gone out by now, so this close only pops the page. A
        // second closed event here would report the end of one viewing twice.
        f.screen().onClose();
        QCOMPARE(f.navigator.log, (QStringList{u"push"_s, u"pop"_s}));
        QVERIFY(f.navigator.stack.isEmpty());
        QCOMPARE(f.heard, (QStringList{u"position 50"_s, u"closed 51/1200"_s}));
    }

    void aSystemPopGivesOneClosedEventWithTheLastReport_data() {
        QTest::addColumn<QList<double>>("positions");  // position, duration pairs
        QTest::addColumn<QString>("closed");
        // With no position reported, the request's resume position of 40 stands in, and the
        // duration is 0.
        QTest::newRow("nothing reported: the resume position") << QList<double>{} << u"closed 40/0"_s;
        QTest::newRow("the last position and duration") << QList<double>{45, 1200, 47.5, 1200} << u"closed 47.5/1200"_s;
        // The second report has duration 0. Its position, 46, is taken, but the 1200 from the
        // first report stays.
        QTest::newRow("an unknown duration keeps the last known")
            << QList<double>{45, 1200, 46, 0} << u"closed 46/1200"_s;
    }
    void aSystemPopGivesOneClosedEventWithTheLastReport() {
        QFETCH(QList<double>, positions);
        QFETCH(QString, closed);
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        // Reads the flat list two values at a time; an empty list sends no report.
        for (qsizetype i = 0; i + 1 < positions.size(); i += 2)
            emit f.inner()->event(PlayerPosition{positions[i], positions[i + 1]});
        // Copied while the route still exists: after the back gesture the stack is empty and there
        // is no screen to take it from.
        const std::function<void()> close = f.screen().onClose;
        f.navigator.systemBack();
        QCOMPARE(f.heard.last(), closed);
        // A late close of the gone page adds nothing.
        close();
        QCOMPARE(f.heard.filter(u"closed"_s), QStringList{closed});
        // The back gesture writes nothing to the log, so a single push shows that the engine
        // didn't try to pop a page that had already gone.
        QCOMPARE(f.navigator.log, QStringList{u"push"_s});
    }

    // Covered by another page, the player is taken out from under it.
    void theScreensCloseUnderAnotherPageRemovesTheRoute() {
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        const std::function<void()> close = f.screen().onClose;
        f.navigator.pushOther();
        close();
        // A pop would take away the page on top, which isn't the player's, so the route is removed
        // by identity instead.
        QCOMPARE(f.navigator.log, (QStringList{u"push"_s, u"remove"_s}));
        QCOMPARE(f.navigator.stack.size(), 1);
        // The inner engine reported nothing, so the closed event is made from the resume position.
        // The second close below adds no other.
        QCOMPARE(f.heard, QStringList{u"closed 40/0"_s});
        close();
        QCOMPARE(f.heard.size(), 1);
    }

    // An ended presentation's engine is released, and the next open presents anew with a new one.
    void anotherPresentationReleasesTheEarlierEngine() {
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        f.navigator.systemBack();
        QPointer<FakeDesktopEngine> first = f.inner();
        // Going back ends the presentation but leaves its engine alive; it is released by the next
        // open.
        QVERIFY(first);
        waitForTask(f.engine.open(requestAt(10)));
        QCOMPARE(first->calls, QStringList{u"dispose"_s});
        // No event loop runs here to carry out a deferred delete, so the pending ones are sent by
        // hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(f.made.size(), 2);
        QCOMPARE(f.navigator.log, (QStringList{u"push"_s, u"push"_s}));
        QCOMPARE(f.screen().engine.data(), f.inner());

        // The new presentation has its own closed event.
        emit f.inner()->event(PlayerPosition{12, 0});
        f.navigator.systemBack();
        // The second presentation starts from its own values: it closes at 12, the position
        // reported to it, with nothing carried over from the first.
        QCOMPARE(f.heard, (QStringList{u"closed 40/0"_s, u"position 12"_s, u"closed 12/0"_s}));
    }

    void disposeWhilePresentedRemovesTheRouteSilently() {
        Fixture f;
        waitForTask(f.engine.open(requestAt(40)));
        waitForTask(f.engine.dispose());
        // The player's page is on top here, so it is popped, not removed.
        QCOMPARE(f.navigator.log, (QStringList{u"push"_s, u"pop"_s}));
        QVERIFY(f.navigator.stack.isEmpty());
        QCOMPARE(f.inner()->calls, QStringList{u"dispose"_s});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.inner());
        // Taking the page away finishes its route, which would otherwise report a closed event.
        // Nobody is told when the owner disposes the engine.
        QVERIFY(f.heard.isEmpty());
        QCOMPARE(refusalOf(f.engine.open(requestAt(0))), u"Engine đã giải phóng"_s);
        // After the release only open is refused; pause and a second dispose end quietly, and no
        // new engine is made.
        waitForTask(f.engine.pause());
        waitForTask(f.engine.dispose());
        QCOMPARE(f.made.size(), 1);
    }

    void noNavigatorNoPresentation() {
        Fixture f;
        f.hasNavigator = false;
        QCOMPARE(refusalOf(f.engine.open(requestAt(40))), u"Chưa có navigator để mở trình phát"_s);
        // The navigator is looked up before an engine is made, so a refused open leaves nothing to
        // release.
        QVERIFY(f.made.isEmpty());
        // With no inner engine there is nothing to pass these calls to, and they must end without
        // an error.
        waitForTask(f.engine.pause());
        waitForTask(f.engine.stop());
    }
};

// The navigator and the engines are fakes, so no window is needed.
QTEST_GUILESS_MAIN(TestPresentedMpvEngine)
#include "tst_presented_mpv_engine.moc"
