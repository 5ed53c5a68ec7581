// The desktop engine provider: one libmpv engine while anything listens, disposed and released after the
// last listener, and a new one for the next listener. The factory: a texture engine unless the platform offers
// native windows and the caller allows them, and then an HDR-switching engine whose native engine draws into a
// window of that platform.

#include "core/player/hdr_switching_engine.h"
#include "core/player/mpv_player_engine.h"
#include "features/player/desktop_hdr/recording_hdr_platform.h"
#include "features/player/windows/desktop_player_engine_provider.h"
#include "task_wait.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using test::RecordingHdrPlatform;

// Each test builds its own scope, so no engine or platform count carries over from one test to the
// next. The concrete engine type is told by qobject_cast, which gives null for any other class.
class TestDesktopPlayerEngineProvider : public QObject {
    Q_OBJECT

private slots:
    void oneEngineWhileListenedDisposedAfterTheLast() {
        ProviderScope scope;
        // A QPointer turns null by itself when its object is destroyed, so the test can tell a
        // disposed engine from a deleted one without touching freed memory.
        QPointer<MpvPlayerEngine> first;
        {
            ProviderSubscription screen = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
            ProviderSubscription page = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
            first = qobject_cast<MpvPlayerEngine*>(scope.read(desktopPlayerEngineProvider));
            QVERIFY(first);
            // Assigning an empty subscription drops the first listener. The second one still holds
            // the provider, so the flush must leave the same engine in place, undisposed.
            screen = {};
            scope.flush();
            QCOMPARE(scope.read(desktopPlayerEngineProvider), first.data());
            QVERIFY(!first->isDisposed());
        }
        // Both subscriptions ended with the block above, so this flush is where the provider
        // itself has to go.
        scope.flush();
        QVERIFY(!scope.exists(desktopPlayerEngineProvider));
        QVERIFY(first && first->isDisposed());  // disposed at once, deleted on the next turn
        // Delivers the pending deferred deletions now, without running an event loop; only then
        // may the QPointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        ProviderSubscription next = scope.listen(desktopPlayerEngineProvider, [](DesktopPlayerEngine*) {});
        auto* second = qobject_cast<MpvPlayerEngine*>(scope.read(desktopPlayerEngineProvider));
        QVERIFY(second && !second->isDisposed());
    }

    // The expected result is supported and not textureOnly. Each of the two false rows turns just
    // one of these conditions against the native window.
    void theFactoryUsesNativeWindowsOnlyWhereOfferedAndAllowed_data() {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("textureOnly");
        QTest::addColumn<bool>("switching");
        QTest::newRow("native windows") << true << false << true;
        QTest::newRow("texture only") << true << true << false;
        QTest::newRow("no native windows") << false << false << false;
    }
    void theFactoryUsesNativeWindowsOnlyWhereOfferedAndAllowed() {
        QFETCH(bool, supported);
        QFETCH(bool, textureOnly);
        QFETCH(bool, switching);
        // Declared before the scope and the engine, so it is destroyed after both: the override
        // hands out its address.
        RecordingHdrPlatform platform;
        platform.isSupported = supported;
        ProviderScope scope({desktopHdrPlatformProvider.overrideWithValue(&platform)});
        const std::unique_ptr<DesktopPlayerEngine> engine = createDesktopPlayerEngine(scope, textureOnly);
        QCOMPARE(qobject_cast<HdrSwitchingDesktopEngine*>(engine.get()) != nullptr, switching);
        QCOMPARE(qobject_cast<MpvPlayerEngine*>(engine.get()) != nullptr, !switching);
        // A texture-only engine reads the platform and never calls it.
        if (textureOnly) QCOMPARE(platform.calls(), 0);
        // The disposal is waited for before the unique_ptr deletes the engine. The count after it
        // shows that building and disposing an engine, even a switching one, creates no native
        // window.
        test::waitForTask(engine->dispose());
        QCOMPARE(platform.createCalls, 0);
    }

    void aRefusedWindowPlaysTheHdrStreamOnATextureEngine() {
        RecordingHdrPlatform platform;
        // An active HDR display together with the HDR10 request below leads the engine to try a
        // native window, which the platform then refuses with this failure.
        platform.display = {.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = 800};
        platform.refusal = std::make_exception_ptr(
            PlayerFailure(QStringLiteral("CREATE_FAILED"), QStringLiteral("Phản hồi tạo cửa sổ hình không hợp lệ.")));
        ProviderScope scope({desktopHdrPlatformProvider.overrideWithValue(&platform)});
        const std::unique_ptr<DesktopPlayerEngine> engine = createDesktopPlayerEngine(scope);
        auto* switching = qobject_cast<HdrSwitchingDesktopEngine*>(engine.get());
        QVERIFY(switching);
        PlaybackRequest request;
        request.url = QStringLiteral("https://127.0.0.1:9/tap-1/hdr10.m3u8");
        request.videoRange = QStringLiteral("HDR10");

        // Has to be registered before open(), and the test fails if the message never comes. The
        // code in brackets is the one from the refusal above.
        QTest::ignoreMessage(QtDebugMsg, "desktop_hdr: quay về texture SDR (mở cửa sổ hình: CREATE_FAILED)");
        test::waitForTask(engine->open(request));
        // One attempt, then the texture engine takes over. The switching engine remembers the
        // failure, while its status still carries the request as it was given.
        QCOMPARE(platform.createCalls, 1);
        QVERIFY(switching->nativeFailedBefore());
        QVERIFY(qobject_cast<MpvPlayerEngine*>(switching->activeEngine()));
        QCOMPARE(engine->status().request->url, request.url);
        QCOMPARE(engine->status().outputLabel, QString());
        test::waitForTask(engine->dispose());
    }
};

QTEST_MAIN(TestDesktopPlayerEngineProvider)
#include "tst_desktop_player_engine_provider.moc"
