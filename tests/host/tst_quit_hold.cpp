// The hold on quitting: the module's handler runs once, whatever asks to quit and however often, and the loop
// ends when it is done or at the limit; without a handler quitting is as before; the system's end waits in a
// loop of its own until the main loop is told to end.

#include "host/quit_hold.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

using tavirelo::host::QuitHold;

class TestQuitHold : public QObject {
    Q_OBJECT

private slots:
    void quittingWithoutAHandlerEndsAtOnce() {
        QuitHold hold(std::chrono::hours(1));
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The second request while the handler works changes nothing; the loop ends with its `done`.
    void theHandlerRunsOnceAndEndsTheLoop() {
        QuitHold hold(std::chrono::hours(1));
        int started = 0;
        std::function<void()> finish;
        hold.setHandler([&](std::function<void()> done) {
            ++started;
            finish = std::move(done);
        });
        bool endedEarly = true;
        QTimer::singleShot(0, [&] {
            QCoreApplication::quit();
            QCoreApplication::quit();
            QTimer::singleShot(0, [&] {
                endedEarly = false;
                finish();
            });
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(started, 1);
        QVERIFY(!endedEarly);
    }

    void aHandlerThatNeverFinishesEndsAtTheLimit() {
        QuitHold hold(std::chrono::milliseconds(1));
        int started = 0;
        hold.setHandler([&](std::function<void()>) { ++started; });
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(started, 1);
    }

    // As at the end of a Windows session: the wait returns only once the handler is done.
    void quitAndWaitReturnsOnceDone() {
        QuitHold hold(std::chrono::hours(1));
        bool done = false;
        hold.setHandler([&](std::function<void()> finish) {
            QTimer::singleShot(0, [&done, finish] {
                done = true;
                finish();
            });
        });
        bool doneOnReturn = false;
        QTimer::singleShot(0, [&] {
            hold.quitAndWait();
            doneOnReturn = done;
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(doneOnReturn);
    }
};

QTEST_GUILESS_MAIN(TestQuitHold)
#include "tst_quit_hold.moc"
