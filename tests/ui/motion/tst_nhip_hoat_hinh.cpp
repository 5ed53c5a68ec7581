// The animation beat on a virtual clock, alone and as the seek bar's beat in a QML view (which takes its
// clock and timers from the engine's provider scope).

#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/motion/nhip_hoat_hinh.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <cmath>

using namespace std::chrono_literals;
using namespace tavirelo;
using tavirelo::ui::NhipHoatHinh;

namespace {

// How far apart two phases are on the circle (0.99 and 0.01 are 0.02 apart).
double circularDistance(double a, double b) {
    // For phases within 0..1 the result lies within 0..0.5: 0.3 and 0.9 give min(0.6, 0.4) = 0.4,
    // the shorter way round.
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

}  // namespace

// Each function passes one VirtualClock both as the clock and as the timer factory. Time moves
// only in advance(), so the expected phases follow from the milliseconds advanced and not from the
// speed of the machine.
class TestNhipHoatHinh : public QObject {
    Q_OBJECT

private slots:
    void phaseRunsOverThePeriod() {
        VirtualClock clock;
        NhipHoatHinh beat(2400ms, clock, clock);
        QSignalSpy changes(&beat, &NhipHoatHinh::phaseChanged);
        beat.chay();
        clock.advance(32ms);
        QCOMPARE(beat.phase(), 0.0);  // the first tick comes 33 ms after the start
        QCOMPARE(changes.count(), 0);
        // Brings the total to 1200 ms, half of the period. The phase moves in ticks and may lag by
        // almost one of them, 33 / 2400 = 0.014, which the tolerance of 0.02 covers.
        clock.advance(1200ms - 32ms);
        QVERIFY2(std::abs(beat.phase() - 0.5) < 0.02, qPrintable(QString::number(beat.phase())));
        clock.advance(1200ms);
        // After a full period the last tick may lie just before the wrap (0.99) or after it (0.0),
        // so a plain difference would not do.
        QVERIFY2(circularDistance(beat.phase(), 0) < 0.02, qPrintable(QString::number(beat.phase())));
        // At one tick per 33 ms a period of 2400 ms holds 72; 70 leaves a little slack.
        QVERIFY(changes.count() >= 70);
    }

    void runningTwiceStartsOneTimerAndStoppingAStoppedBeatDoesNothing() {
        VirtualClock clock;
        NhipHoatHinh beat(2400ms, clock, clock);
        beat.dung();
        QVERIFY(!beat.running());
        beat.chay();
        beat.chay();
        // The second start must find the beat running and leave its timer alone.
        QCOMPARE(clock.activeTimers(), 1);
        QVERIFY(beat.running());
    }

    void restartedBeatContinuesWhereItStopped() {
        VirtualClock clock;
        NhipHoatHinh beat(2400ms, clock, clock);
        beat.chay();
        clock.advance(600ms);
        beat.dung();
        const double stopped = beat.phase();
        QVERIFY(std::abs(stopped - 0.25) < 0.02);
        // Over two periods of standstill. If that time counted, the phase would move on by 5000 /
        // 2400, which is 0.083 past a whole turn.
        clock.advance(5s);
        QCOMPARE(beat.phase(), stopped);
        beat.chay();
        clock.advance(33ms);
        // 600 ms before the stop and 33 ms after it make 633 / 2400 = 0.264. Resuming from the
        // last tick at 594 ms gives 0.261, still within 0.005.
        QVERIFY2(std::abs(beat.phase() - (633.0 / 2400)) < 0.005, qPrintable(QString::number(beat.phase())));
    }

    void noTickAfterStopOrDispose() {
        VirtualClock clock;
        NhipHoatHinh beat(2400ms, clock, clock);
        QSignalSpy changes(&beat, &NhipHoatHinh::phaseChanged);
        beat.chay();
        clock.advance(100ms);
        beat.dung();
        const int seen = changes.count();
        clock.advance(1s);
        QCOMPARE(changes.count(), seen);
        // Stopping has to give the timer back, not merely ignore its ticks.
        QCOMPARE(clock.activeTimers(), 0);

        beat.chay();
        clock.advance(100ms);
        beat.dispose();
        beat.chay();  // refused once disposed
        // Read after dispose() and the refused start, so that only later ticks could change the
        // count.
        const int atDispose = changes.count();
        clock.advance(1s);
        QCOMPARE(changes.count(), atDispose);
        QCOMPARE(clock.activeTimers(), 0);
    }

    // The seek bar's beat runs on the scope's clock while playing; pausing freezes the phase and playing again
    // continues from it; reduced animations stop it.
    void seekBarBeatFollowsPlayingOnTheScopesClock() {
        VirtualClock clock;
        // Both providers lead to the same clock. The scope is attached before the component is
        // created, because the bar takes its clock and timers from the engine's scope.
        ProviderScope scope({clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                             timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock))});
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        scope.attachTo(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tavirelo\nKiemTimeline { width: 600; height: 22; value: 0.4 }",
                          QUrl(QStringLiteral("qrc:/test/Bar.qml")));
        std::unique_ptr<QObject> bar(component.create());
        QVERIFY2(bar, qPrintable(component.errorString()));
        auto* sword = bar->findChild<QQuickItem*>(QStringLiteral("kiem-sword"));
        QVERIFY(sword);

        // Not playing yet, so a second on the clock leaves the phase at 0.
        clock.advance(1s);
        QCOMPARE(bar->property("phase").toDouble(), 0.0);
        bar->setProperty("playing", true);
        clock.advance(600ms);
        const double paused = bar->property("phase").toDouble();
        QVERIFY(std::abs(paused - 0.25) < 0.02);
        QCOMPARE(sword->property("phase").toDouble(), paused);

        bar->setProperty("playing", false);
        clock.advance(3s);
        QCOMPARE(bar->property("phase").toDouble(), paused);
        bar->setProperty("playing", true);
        clock.advance(300ms);
        // 600 ms and 300 ms of playing make 900 / 2400 = 0.375; the 3 s of pause are not counted.
        QVERIFY(std::abs(bar->property("phase").toDouble() - 0.375) < 0.02);

        // The singleton belongs to this engine, so the bar sees the change made here.
        QObject* accessibility =
            engine.singletonInstance<QObject*>(qmlTypeId("Tavirelo", 1, 0, "KxAccessibility"));
        QVERIFY(accessibility);
        accessibility->setProperty("reduceMotion", true);
        const double reduced = bar->property("phase").toDouble();
        clock.advance(1s);
        QCOMPARE(bar->property("phase").toDouble(), reduced);
        // The bar is still set to playing, yet reduced motion leaves no timer behind.
        QCOMPARE(clock.activeTimers(), 0);
        accessibility->setProperty("reduceMotion", false);
    }
};

QTEST_MAIN(TestNhipHoatHinh)
#include "tst_nhip_hoat_hinh.moc"
