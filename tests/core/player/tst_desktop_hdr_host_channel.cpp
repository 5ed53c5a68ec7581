// The module's HDR platform against the host's own channel over the in-process messenger, with the host's
// Linux display source and child-window surfaces in a real X display; a scripted surface factory for the
// answers the real one never gives.

#include "core/player/method_channel_desktop_hdr_platform.h"
#include "core/player/player_contract.h"
#include "host/desktop_hdr_channel.h"
#include "host/main_window.h"
#include "task_wait.h"
#include "toolkit/channel/messenger_link.h"

#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using player::ChannelSurface;
using player::PlayerFailure;
using player::NativeVideoGeometry;
using test::failureOf;
using test::waitForTask;

namespace {

// Connects the client platform to the host's real channel within one process and checks the effect
// on actual windows. A client call crosses the messenger link to DesktopHdrChannel, which creates,
// places or destroys child windows of the main window; windowWithId() then finds such a window
// from the id the client received. The main window and the client live for the whole run, while
// the host channel is new for each test. One test swaps in a scripted surface factory to provoke
// the two ways in which creation can fail.
QWindow* windowWithId(qint64 id) {
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        // winId() would create a native window for a QWindow that has none, so handle() is asked
        // first and the search changes nothing.
        if (window->handle() && window->winId() == static_cast<WId>(id)) return window;
    }
    return nullptr;
}

// A surface the host believes in that has no window to render into, or that cannot be made.
class WindowlessSurface final : public platform::VideoSurface {
public:
    explicit WindowlessSurface(bool creates) : creates_(creates) {}
    // False stands for a window that could not be made; with true, the host goes on and reports
    // the 0 from hostWindow().
    bool create() override { return creates_; }
    void setGeometry(const platform::SurfaceRect&, const platform::SurfaceRect&, bool) override {}
    std::uintptr_t hostWindow() const override { return 0; }

private:
    bool creates_;
};

}  // namespace

class TestDesktopHdrHostChannel : public QObject {
    Q_OBJECT

    channel::MessengerLink link_;
    std::unique_ptr<host::MainWindow> window_;
    std::unique_ptr<host::DesktopHdrChannel> channel_;
    std::unique_ptr<player::MethodChannelDesktopHdrPlatform> platform_;

private slots:
    void initTestCase() {
        window_ = std::make_unique<host::MainWindow>();
        window_->show();
        // The host channel takes this window's id and puts child windows in it, so the tests wait
        // until it is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        platform_ = std::make_unique<player::MethodChannelDesktopHdrPlatform>(link_.moduleEnd(), false);
    }
    // A new channel per test means that surfaces left over from one test are not known to the host
    // in the next.
    void init() { channel_ = std::make_unique<host::DesktopHdrChannel>(link_.hostEnd(), window_->winId()); }
    void cleanup() { channel_.reset(); }
    void cleanupTestCase() {
        platform_.reset();
        window_.reset();
    }

    void theLinuxHostFindsNoDisplay() {
        const player::DesktopHdrDisplayInfo info = waitForTask(platform_->displayInfo());
        // The missing display is reported through the error text inside a successful answer, not
        // as a failed call.
        QVERIFY2(info == (player::DesktopHdrDisplayInfo{.error = u"not found"_s}), qPrintable(info.toString()));
    }

    void aSurfaceIsCreatedPlacedAndDestroyed() {
        const std::unique_ptr<player::NativeVideoSurface> surface = waitForTask(platform_->createSurface());
        const auto* created = qobject_cast<const ChannelSurface*>(surface.get());
        QVERIFY(created);
        // The first surface made on this test's channel gets id 1.
        QCOMPARE(created->id(), qint64(1));
        // The handle given to the client is the inner window, the one to render into. Its parent
        // is a clip window, which in turn is a child of the main window.
        QWindow* host = windowWithId(created->windowHandle());
        QVERIFY(host);
        // A QPointer becomes null when its window is deleted, which is what the check after
        // destroy() relies on; a plain pointer would be left dangling.
        const QPointer<QWindow> clip(host->parent());
        QCOMPARE(clip->parent(), static_cast<QWindow*>(window_.get()));
        // Nothing is shown until the first placement arrives.
        QVERIFY(!clip->isVisible());

        waitForTask(surface->setGeometry(NativeVideoGeometry({0, 0, 1920, 1080}, {100, 50, 800, 600})));
        QVERIFY(clip->isVisible());
        // The four numbers are edges, not a size: 100 to 800 gives a width of 700, and 50 to 600 a
        // height of 550.
        QCOMPARE(clip->geometry(), QRect(100, 50, 700, 550));
        // The inner window is placed relative to the clip, so the video's left edge is 0 - 100 =
        // -100 and its top 0 - 50 = -50. It keeps the full 1920 x 1080, and the clip cuts off the
        // rest.
        QCOMPARE(host->geometry(), QRect(-100, -50, 1920, 1080));
        waitForTask(surface->setGeometry(NativeVideoGeometry::hidden()));
        QVERIFY(!clip->isVisible());

        waitForTask(surface->destroy());
        QVERIFY(!clip);
        // Nothing more is sent: the host would refuse a placement of a surface it no longer has.
        waitForTask(surface->setGeometry(NativeVideoGeometry({0, 0, 1920, 1080}, {100, 50, 800, 600})));
        waitForTask(surface->destroy());
    }

    void theHostsRefusalOfAPlacementReachesTheCaller() {
        const std::unique_ptr<player::NativeVideoSurface> surface = waitForTask(platform_->createSurface());
        // The right edge of 200000 is more than the host accepts; the client sends it unchecked,
        // and the refusal comes back as its failure.
        const NativeVideoGeometry outOfRange({0, 0, 200000, 1080}, {0, 0, 1280, 720});
        const PlayerFailure failure = failureOf<PlayerFailure>(surface->setGeometry(outOfRange));
        QCOMPARE(failure.code() + u": "_s + failure.message(), u"BAD_ARGS: Sai tham số khung hình."_s);
        // A refused placement leaves the surface in existence, so it can still be destroyed
        // normally.
        waitForTask(surface->destroy());
    }

    void aSurfaceWithoutAWindowIsRefused_data() {
        QTest::addColumn<bool>("hostCreates");
        QTest::addColumn<QString>("message");
        // The host considers the creation a success and answers with handle 0; the client's check
        // rejects it. In the next row the host itself refuses.
        QTest::newRow("a window id 0") << true << u"Phản hồi tạo cửa sổ hình không hợp lệ."_s;
        QTest::newRow("no window made") << false << u"Không tạo được cửa sổ hình."_s;
    }
    void aSurfaceWithoutAWindowIsRefused() {
        QFETCH(bool, hostCreates);
        QFETCH(QString, message);
        // Assigning straight away would construct the new channel while the old one still exists
        // on the same messenger end, and destroy the old one last.
        channel_.reset();
        host::DesktopHdrPlatform scripted;
        scripted.createSurface = [hostCreates](std::uintptr_t) {
            return std::make_unique<WindowlessSurface>(hostCreates);
        };
        channel_ = std::make_unique<host::DesktopHdrChannel>(link_.hostEnd(), window_->winId(), scripted);
        const PlayerFailure failure = failureOf<PlayerFailure>(platform_->createSurface());
        // Both rows end in the same code, so the message is what tells which side turned the
        // surface down.
        QCOMPARE(failure.code(), u"CREATE_FAILED"_s);
        QCOMPARE(failure.message(), message);
    }
};

QTEST_MAIN(TestDesktopHdrHostChannel)
#include "tst_desktop_hdr_host_channel.moc"
