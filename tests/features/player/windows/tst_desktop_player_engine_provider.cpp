// The desktop engine provider: one libmpv engine while anything listens, disposed and released after the
// last listener, and a new one for the next listener.

#include "core/player/mpv_player_engine.h"
#include "features/player/windows/desktop_player_engine_provider.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

class TestDesktopPlayerEngineProvider : public QObject {
    Q_OBJECT

private slots:
    void oneEngineWhileListenedDisposedAfterTheLast() {
        ProviderScope scope;
        QPointer<MpvPlayerEngine> first;
        {
            ProviderSubscription screen = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
            ProviderSubscription page = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
            first = qobject_cast<MpvPlayerEngine*>(scope.read(desktopPlayerEngineProvider));
            QVERIFY(first);
            screen = {};
            scope.flush();
            QCOMPARE(scope.read(desktopPlayerEngineProvider), first.data());
            QVERIFY(!first->isDisposed());
        }
        scope.flush();
        QVERIFY(!scope.exists(desktopPlayerEngineProvider));
        QVERIFY(first && first->isDisposed());  // disposed at once, deleted on the next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        ProviderSubscription next = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
        auto* second = qobject_cast<MpvPlayerEngine*>(scope.read(desktopPlayerEngineProvider));
        QVERIFY(second && !second->isDisposed());
    }
};

QTEST_MAIN(TestDesktopPlayerEngineProvider)
#include "tst_desktop_player_engine_provider.moc"
