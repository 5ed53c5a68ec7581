// The listener list that libmpv's thread calls while renderers come and go on the render thread: a removal
// made while the listener is being called waits for that call, and nothing reaches a removed listener. The
// call is held open by the test, so the interleaving that tears a renderer down mid-call happens every run.

#include "core/player/listener_list.h"

#include <QtCore/QSemaphore>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>

using tavirelo::player::ListenerList;

namespace {

struct Probe {
    std::atomic<int> calls{0};
};

}  // namespace

class TestListenerList : public QObject {
    Q_OBJECT

private slots:
    void aRemovalWaitsForTheCallInProgress() {
        ListenerList<Probe> listeners;
        auto probe = std::make_unique<Probe>();
        listeners.add(probe.get());
        QSemaphore entered;
        QSemaphore leave;
        std::thread announcing([&] {
            listeners.forEach([&](Probe* listener) {
                entered.release();
                leave.acquire();
                ++listener->calls;  // the renderer's relay, still alive only if its removal waited
            });
        });
        entered.acquire();
        std::atomic<bool> removed{false};
        std::thread tearingDown([&] {
            listeners.remove(probe.get());
            removed = true;
        });
        // While the call is held open, the removal must not return: the renderer would go mid-call.
        const bool returnedEarly = QTest::qWaitFor([&] { return removed.load(); }, 300);
        leave.release();
        tearingDown.join();
        announcing.join();
        QVERIFY(!returnedEarly);
        QCOMPARE(probe->calls.load(), 1);

        listeners.forEach([](Probe* listener) { ++listener->calls; });
        QCOMPARE(probe->calls.load(), 1);  // removed: never called again
    }

    void everyListenerLeftIsCalled() {
        ListenerList<Probe> listeners;
        Probe first;
        Probe second;
        Probe third;
        listeners.add(&first);
        listeners.add(&second);
        listeners.add(&third);
        listeners.remove(&second);
        listeners.forEach([](Probe* listener) { ++listener->calls; });
        QCOMPARE(first.calls.load(), 1);
        QCOMPARE(second.calls.load(), 0);
        QCOMPARE(third.calls.load(), 1);
    }
};

QTEST_MAIN(TestListenerList)
#include "tst_listener_list.moc"
