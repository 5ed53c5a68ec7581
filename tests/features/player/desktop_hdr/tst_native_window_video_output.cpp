// The native window output in a shown window: the window is made when the engine attaches the output, with
// the options that make libmpv render into it, the output's view places it, dispose destroys it once (a
// refusal is logged), and a window that arrives after the output was disposed or deleted is destroyed at once.

#include "features/player/desktop_hdr/native_video_view.h"
#include "features/player/desktop_hdr/native_window_video_output.h"
#include "recording_hdr_platform.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::RecordingHdrPlatform;

namespace {

// Runs the output against a recording platform and checks the native window's life from creation
// to destruction. Attaching asks the platform for a surface, and the handle of that surface goes
// into the returned options. Once the surface exists, the view built by the output sends it
// geometry. Tests that need an attach to fail or to stay pending start it detached and read an
// outcome struct, while a gate on the platform decides when the surface arrives.
const TrueHdrPlan kPlan{TrueHdrMode::hdr10, 600};

// How an attach that nobody awaits ended: its options, or the text of its failure.
struct AttachOutcome {
    // Tells an attach still in flight from one that ended, which empty options and an empty
    // failure text could not do.
    bool done = false;
    MpvOptions options;
    QString failure;
};

// Both references must be valid when the coroutine starts. After the attach it touches `outcome`
// alone, so the output may be deleted meanwhile, but the outcome must live until `done` is set.
QCoro::Task<> attachInto(NativeWindowVideoOutput& output, AttachOutcome& outcome) {
    try {
        outcome.options = co_await output.attach(nullptr);
    } catch (...) {
        outcome.failure = describeError(std::current_exception());
    }
    // Set last on both paths, so a test that sees it true can read the options or the failure text
    // as final.
    outcome.done = true;
}

}  // namespace

class TestNativeWindowVideoOutput : public QObject {
    Q_OBJECT

private slots:
    void theViewPlacesTheWindowOnceItExists() {
        RecordingHdrPlatform platform;
        NativeWindowVideoOutput output(platform, kPlan);
        QCOMPARE(output.label(), u"HDR thật"_s);
        QVERIFY(output.reportsFailures());
        test::SnippetView screen("import QtQuick\nItem { Item { objectName: \"slot\"; anchors.fill: parent } }",
                                 {.size = {400, 300}, .rootFillsWindow = true});
        QQuickItem* view = output.build(screen.find(u"slot"_s));
        QVERIFY(qobject_cast<NativeVideoView*>(view));
        view->setSize({400, 300});
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window()));
        // Building and showing the view must not create a native window; that waits for the
        // attach.
        QCOMPARE(platform.createCalls, 0);

        const MpvOptions options = test::waitForTask(output.attach(nullptr));
        // The platform numbers its surfaces from 4242, so the first one's handle has to turn up in
        // the options.
        QCOMPARE(options, nativeWindowMpvOptions(kPlan, 4242));
        QCOMPARE(output.surface(), platform.surfaces.value(0).data());
        // No overlay region covers the slot, so the clip equals the whole video.
        const NativeVideoGeometry whole{{0, 0, 400, 300}, {0, 0, 400, 300}};
        // The emptiness check comes first because last() may not be called on an empty list.
        QTRY_VERIFY(!platform.surfaces[0]->calls.isEmpty() && platform.surfaces[0]->calls.last() == whole);
    }

    void disposeDestroysTheWindowOnce_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("destroyed") << false;
        QTest::newRow("refused") << true;
    }
    void disposeDestroysTheWindowOnce() {
        QFETCH(bool, refused);
        RecordingHdrPlatform platform;
        NativeWindowVideoOutput output(platform, kPlan);
        test::waitForTask(output.attach(nullptr));
        // A guarded pointer, because the output owns the surface and this test has to notice its
        // deletion.
        QPointer<test::HeldSurface> surface = platform.surfaces[0];
        surface->refusingDestroy = refused;
        if (refused)
            QTest::ignoreMessage(QtDebugMsg, "desktop_hdr: không hủy được cửa sổ hình: Cửa sổ hình không còn.");

        output.dispose();
        // The second call must find nothing left to destroy.
        output.dispose();
        // The output gives up the surface at once, though its deletion may come later and is
        // polled for below.
        QVERIFY(!output.surface());
        QTRY_VERIFY(!surface);  // destroyed, then let go
        QCOMPARE(platform.surfaces.size(), 1);
    }

    void aWindowArrivingAfterTheOutputWentIsDestroyed_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("disposed") << false;
        QTest::newRow("deleted") << true;
    }
    void aWindowArrivingAfterTheOutputWentIsDestroyed() {
        QFETCH(bool, deleted);
        RecordingHdrPlatform platform;
        // With the gate in place, createSurface() counts the call and then waits, so the output
        // can go while its window is still being made.
        platform.gate.emplace();
        auto output = std::make_unique<NativeWindowVideoOutput>(platform, kPlan);
        AttachOutcome outcome;
        // The coroutine runs at once as far as the closed gate, so creation is already in flight
        // when the output is disposed or deleted.
        runDetached(attachInto(*output, outcome));
        if (deleted)
            output.reset();
        else
            output->dispose();

        platform.gate->open();
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.failure, u"Đầu ra hình đã đóng."_s);
        // The surface listed itself when it was made, so a null entry here means it has been
        // deleted.
        QVERIFY(!platform.surfaces.value(0));  // destroyed and let go
        QCOMPARE(platform.createCalls, 1);
    }

    void aRefusedWindowFailsTheAttachWithTheRefusal() {
        RecordingHdrPlatform platform;
        platform.refusal = std::make_exception_ptr(Exception(u"Không tạo được cửa sổ hình."_s));
        NativeWindowVideoOutput output(platform, kPlan);
        AttachOutcome outcome;
        runDetached(attachInto(output, outcome));
        QTRY_VERIFY(outcome.done);
        // The platform's own error text must reach the caller unchanged, and the output must be
        // left without a surface.
        QCOMPARE(outcome.failure, u"Không tạo được cửa sổ hình."_s);
        QVERIFY(!output.surface());
    }
};

QTEST_MAIN(TestNativeWindowVideoOutput)
#include "tst_native_window_video_output.moc"
