// The shared player host offscreen, over a plain page, with a stand-in in its watch layer and views published
// straight into the notifier: where the watch layer and the mini window show, the mini window's size, place and
// drag, the check that closes a mini window on a failure and says why, and the end of playback when the viewer
// changes.

#include "app/app_router.h"
#include "core/layout/layout_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_host_model.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "snippet_view.h"
#include "visible_item.h"

#include <QtTest/QtTest>

Q_DECLARE_METATYPE(std::optional<tavirelo::auth::SignedIn>)

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kHost = R"(
import QtQuick
import Tavirelo
SharedPlayerHost {
    id: root
    property int watchPagesMade: 0
    content: Rectangle { objectName: "page"; color: "#202838" }
    watchPage: Component {
        Rectangle {
            objectName: "watch-stand-in"
            color: "black"
            Component.onCompleted: root.watchPagesMade++
        }
    }
}
)";

auth::SignedIn viewer(const QString& id, bool vip = false, bool superadmin = false, qint64 tuvi = 0) {
    auth::SignedIn signedIn;
    signedIn.user.id = id;
    signedIn.user.tuvi = tuvi;
    signedIn.vip.isVip = vip;
    signedIn.vip.isSuperadmin = superadmin;
    return signedIn;
}

// The signed-in value the host sees, as the test sets it.
class Viewer : public Notifier<std::optional<auth::SignedIn>> {
public:
    using Notifier::Notifier;
    std::optional<auth::SignedIn> build(Ref&) override { return std::nullopt; }
};
const auto viewerProvider = NotifierProvider<Viewer>("testViewerProvider");

struct HostOptions {
    QString location = u"/tim-kiem"_s;
    bool supported = true;
    layout::DeviceKind kind = layout::DeviceKind::desktop;
    bool tablet = false;
    double bottomInset = 0;
    QSizeF size{1280, 720};
};

struct HostStand {
    router::Router router{{router::Route{.path = u"/"_s, .screen = u"Home"_s},
                           router::Route{.path = u"/phim/:alias"_s, .screen = u"Movie"_s},
                           router::Route{.path = u"/tim-kiem"_s, .screen = u"Search"_s}}};
    test::SnippetView view;
    int closes = 0;  // through the published view's close action

    explicit HostStand(const HostOptions& options = {})
        : view(kHost, {.size = options.size,
                       .overrides = {{sharedPlayerSupportedProvider.overrideWithValue(options.supported),
                                      layout::deviceKindProvider.overrideWithValue(options.kind),
                                      layout::isTabletProvider.overrideWithValue(options.tablet),
                                      routerProvider.overrideWithValue(&router),
                                      auth::signedInProvider.overrideWith(
                                          [](Ref& ref) { return ref.watch(viewerProvider); })}},
                       .rootFillsWindow = true}) {
        view.root()->setProperty("location", options.location);
        view.root()->setProperty("bottomInset", options.bottomInset);
    }

    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view.root()); }
    SharedPlayerController* controller() { return scope().notifier(sharedPlayerControllerProvider); }
    SharedPlaybackViews* views() { return scope().read(sharedPlaybackViewProvider); }
    SharedPlayerHostModel* model() { return view.find<SharedPlayerHostModel>(u"shared-player-host-model"_s); }
    void go(const QString& location) { view.root()->setProperty("location", location); }
    void setViewer(std::optional<auth::SignedIn> signedIn) {
        scope().notifier(viewerProvider)->setState(std::move(signedIn));
        scope().flush();
    }

    // What the watch page publishes: its close action stops and clears the shared state.
    void publish(SharedPhase phase, std::optional<QString> message = std::nullopt) {
        views()->set(SharedPlaybackView{.phase = phase, .title = u"Tiên Nghịch · Tập 1"_s, .message = message,
                                        .canRetry = true, .onClose = [this] {
                                            ++closes;
                                            controller()->close();
                                        }});
    }

    QQuickItem* shown(const QString& name) { return test::findVisibleItem(view.window().contentItem(), name); }
    QQuickItem* mini() { return shown(u"shared-mini"_s); }
    QQuickItem* watchLayer() { return shown(u"watch-stand-in"_s); }
    // The mini window's frame (the view that offers open()).
    QObject* miniFrame() {
        for (QQuickItem* item : mini()->findChildren<QQuickItem*>())
            if (item->metaObject()->indexOfSignal("open()") >= 0) return item;
        return nullptr;
    }
    QRectF miniRect() {
        QQuickItem* item = mini();
        return item->mapRectToScene(item->boundingRect());
    }

    // One press, the moves (each a distance down, negative up, walked in 4 px steps), one release.
    void drag(const QList<int>& moves) {
        QPoint at = miniRect().center().toPoint();
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, at);
        for (int move : moves) {
            for (int left = move; left != 0;) {
                const int step = left > 0 ? std::min(left, 4) : std::max(left, -4);
                at.ry() += step;
                left -= step;
                QTest::mouseMove(&view.window(), at);
            }
        }
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, at);
    }
    void dragTo(QPointF delta) {
        QPointF at = miniRect().center();
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, at.toPoint());
        for (int i = 1; i <= 20; ++i) QTest::mouseMove(&view.window(), (at + delta * i / 20).toPoint());
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, (at + delta).toPoint());
    }
    QString snackBar() {
        QQuickItem* bar = shown(u"kx-snack-bar"_s);
        return bar ? bar->property("text").toString() : QString();
    }
};

}  // namespace

class TestSharedPlayerHost : public QObject {
    Q_OBJECT

private slots:
    // The watch layer shows only in full screen, over every page; the mini window away from the title page.
    void placements_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<QString>("placement");
        QTest::newRow("another page") << u"/tim-kiem?q=tien"_s << false << u"mini"_s;
        QTest::newRow("the title page") << u"/phim/tien-nghich"_s << false << u"inline"_s;
        QTest::newRow("the title page, trailing slash") << u"/phim/tien-nghich/"_s << false << u"inline"_s;
        QTest::newRow("the title page, encoded") << u"/phim/tien%2Dnghich"_s << false << u"inline"_s;
        QTest::newRow("its gallery") << u"/phim/tien-nghich/anh?i=2"_s << false << u"mini"_s;
        QTest::newRow("another title") << u"/phim/pham-nhan"_s << false << u"mini"_s;
        QTest::newRow("full screen on the title page") << u"/phim/tien-nghich"_s << true << u"fullscreen"_s;
        QTest::newRow("full screen elsewhere") << u"/"_s << true << u"fullscreen"_s;
    }
    void placements() {
        QFETCH(QString, location);
        QFETCH(bool, fullscreen);
        QFETCH(QString, placement);
        HostStand stand({.location = location});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        QCOMPARE(stand.model()->placementName(), u"hidden"_s);
        QVERIFY(!stand.view.find<QQuickItem>(u"watch-stand-in"_s));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        if (fullscreen) stand.controller()->enterFullscreen();
        QCOMPARE(stand.model()->placementName(), placement);
        QCOMPARE(stand.mini() != nullptr, placement == u"mini"_s);
        QCOMPARE(stand.watchLayer() != nullptr, fullscreen);
        QVERIFY(stand.shown(u"page"_s));
        // Laid out and kept alive even when unseen.
        QCOMPARE(stand.view.find<QQuickItem>(u"watch-stand-in"_s)->size(), QSizeF(1280, 720));
    }

    // Moving between pages and full screen keeps the one watch page; a new playback gets it new inputs, and it
    // goes with the playback.
    void watchPageLivesWithThePlayback() {
        HostStand stand({.location = u"/phim/tien-nghich"_s});
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        QPointer<QQuickItem> page = stand.view.find<QQuickItem>(u"watch-stand-in"_s);
        QVERIFY(page);
        stand.go(u"/tim-kiem"_s);
        stand.controller()->enterFullscreen();
        stand.controller()->exitFullscreen();
        stand.go(u"/phim/tien-nghich"_s);
        stand.controller()->play(u"tien-nghich"_s, u"tap-2"_s);
        QCOMPARE(stand.view.root()->property("watchPagesMade").toInt(), 1);
        QCOMPARE(stand.model()->serial(), 2);
        QCOMPARE(stand.model()->episodeId(), u"tap-2"_s);
        stand.controller()->close();
        QTRY_VERIFY(!page);
        QVERIFY(!stand.mini());
    }

    // At home the window's right edge is 16 px from the window's and its bottom 16 px above the inset.
    void miniSizeAndHome_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<double>("bottomInset");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("desktop") << int(layout::DeviceKind::desktop) << false << 0.0 << QSizeF(360, 202.5);
        QTest::newRow("tablet") << int(layout::DeviceKind::handheld) << true << 0.0 << QSizeF(300, 168.75);
        QTest::newRow("phone over the bottom bar") << int(layout::DeviceKind::handheld) << false << 76.0
                                                   << QSizeF(200, 112.5);
    }
    void miniSizeAndHome() {
        QFETCH(int, kind);
        QFETCH(bool, tablet);
        QFETCH(double, bottomInset);
        QFETCH(QSizeF, size);
        HostStand stand({.kind = layout::DeviceKind(kind), .tablet = tablet, .bottomInset = bottomInset});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        const QRectF rect = stand.miniRect();
        QCOMPARE(rect.size(), size);
        QCOMPARE(rect.right(), 1280.0 - 16);
        QCOMPARE(rect.bottom(), 720.0 - bottomInset - 16);
    }

    // As far as it goes the window stays 16 px inside the area above the inset; in a window too small for it
    // and its margins it stays home.
    void dragAsFarAsItGoes_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QRectF>("reached");
        QTest::newRow("up and left") << QSizeF(1280, 720) << QPointF(-950, -500) << QRectF(16, 16, 360, 202.5);
        QTest::newRow("right, past home") << QSizeF(1280, 720) << QPointF(100, 0) << QRectF(1280 - 16 - 360, 720 - 60 - 16 - 202.5, 360, 202.5);
        QTest::newRow("a small window") << QSizeF(380, 230) << QPointF(-150, -40)
                                        << QRectF(380 - 16 - 360, 230 - 60 - 16 - 202.5, 360, 202.5);
    }
    void dragAsFarAsItGoes() {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, delta);
        QFETCH(QRectF, reached);
        HostStand stand({.bottomInset = 60});
        stand.view.root()->setSize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.dragTo(delta);
        QCOMPARE(stand.miniRect(), reached);
        QVERIFY(stand.model()->active());
    }

    // Pulled 48 px below its lowest position within one drag the window closes the player; moving back up
    // does not take back what was pulled.
    void pullDownCloses_data() {
        QTest::addColumn<QList<QList<int>>>("drags");
        QTest::addColumn<bool>("closed");
        QTest::newRow("47 down") << QList<QList<int>>{{47}} << false;
        QTest::newRow("48 down") << QList<QList<int>>{{48}} << true;
        QTest::newRow("two drags of 30") << QList<QList<int>>{{30}, {30}} << false;
        QTest::newRow("30 down, 10 up, 30 down") << QList<QList<int>>{{30, -10, 30}} << true;
    }
    void pullDownCloses() {
        QFETCH(QList<QList<int>>, drags);
        QFETCH(bool, closed);
        HostStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.publish(SharedPhase::loading);
        for (const QList<int>& moves : drags) stand.drag(moves);
        QCOMPARE(stand.closes, closed ? 1 : 0);
        QCOMPARE(stand.model()->active(), !closed);
        QCOMPARE(stand.model()->pullDown(), 0.0);
        if (!closed) QCOMPARE(stand.miniRect().bottom(), 720.0 - 16);
    }

    // Without a published view the drag closes through the controller.
    void pullDownWithoutAViewClosesTheController() {
        HostStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.drag({60});
        QVERIFY(!stand.controller()->active());
    }

    // The mini window is where the viewer left it when it comes back.
    void miniKeepsItsPlace() {
        HostStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.dragTo({-200, -100});
        const QRectF left = stand.miniRect();
        QCOMPARE(left.topLeft(), QPointF(1280 - 16 - 360 - 200, 720 - 16 - 202.5 - 100));
        stand.go(u"/phim/tien-nghich"_s);
        QVERIFY(!stand.mini());
        stand.go(u"/"_s);
        QCOMPARE(stand.miniRect(), left);
    }

    // Tapping the mini window's video opens the playing title's page.
    void openGoesToTheTitlePage() {
        HostStand stand;
        stand.controller()->play(u"tien nghich"_s, u"tap-1"_s);
        QVERIFY(QMetaObject::invokeMethod(stand.miniFrame(), "open"));
        QCOMPARE(stand.router.location(), u"/phim/tien%20nghich"_s);
    }

    // A mini window never stays on a VIP prompt, a failure or a take-over: it closes and the message shows in
    // a snack bar. On the title page the frame shows them instead; a failure seen there closes the window once
    // the viewer leaves.
    void miniCheck_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        const QString failed = u"Không phát được phim."_s;
        QTest::newRow("failed in mini") << u"/tim-kiem"_s << int(SharedPhase::failed) << failed << true;
        QTest::newRow("VIP in mini") << u"/"_s << int(SharedPhase::vip) << u"Cần gói VIP để xem phim"_s << true;
        QTest::newRow("taken over in mini")
            << u"/"_s << int(SharedPhase::stopped) << u"Tài khoản đang xem phim trên thiết bị khác nên phim đã dừng."_s
            << true;
        QTest::newRow("failed in mini, no message") << u"/"_s << int(SharedPhase::failed) << QString() << true;
        QTest::newRow("playing in mini") << u"/"_s << int(SharedPhase::playing) << QString() << false;
        QTest::newRow("failed on the title page") << u"/phim/tien-nghich"_s << int(SharedPhase::failed) << failed
                                                  << false;
    }
    void miniCheck() {
        QFETCH(QString, location);
        QFETCH(int, phase);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        HostStand stand({.location = location});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.publish(SharedPhase(phase), message.isEmpty() ? std::nullopt : std::optional(message));
        QCOMPARE(stand.closes, 0);  // not while the change is handled
        QTRY_COMPARE(stand.closes, closed ? 1 : 0);
        QCoreApplication::processEvents();
        QCOMPARE(stand.closes, closed ? 1 : 0);
        QCOMPARE(stand.snackBar(), closed ? message : QString());
        QCOMPARE(stand.model()->active(), !closed);
        if (closed) return;
        stand.go(u"/tim-kiem"_s);
        QTRY_COMPARE(stand.closes, phase == int(SharedPhase::failed) ? 1 : 0);
    }

    // A view that changes back before the check runs is judged as it is then.
    void miniCheckJudgesTheLatestView() {
        HostStand stand;
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.publish(SharedPhase::failed, u"Không phát được phim."_s);
        stand.publish(SharedPhase::loading);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(stand.closes, 0);
        QVERIFY(stand.model()->active());
    }

    // Only a change of who watches, or of their VIP and administrator flags (unless still privileged), ends
    // shared playback; refreshes of points or of the VIP expiry do not.
    void accountChanges_data() {
        QTest::addColumn<std::optional<auth::SignedIn>>("before");
        QTest::addColumn<std::optional<auth::SignedIn>>("after");
        QTest::addColumn<bool>("closed");
        QTest::newRow("VIP refresh") << std::optional(viewer(u"u-1"_s, true)) << std::optional(viewer(u"u-1"_s, true, false, 40))
                                     << false;
        QTest::newRow("free viewer's points") << std::optional(viewer(u"u-1"_s)) << std::optional(viewer(u"u-1"_s, false, false, 40))
                                              << false;
        QTest::newRow("super-administrator refresh")
            << std::optional(viewer(u"u-1"_s, false, true)) << std::optional(viewer(u"u-1"_s, false, true, 7)) << false;
        QTest::newRow("becomes VIP") << std::optional(viewer(u"u-1"_s)) << std::optional(viewer(u"u-1"_s, true)) << false;
        QTest::newRow("VIP ends") << std::optional(viewer(u"u-1"_s, true)) << std::optional(viewer(u"u-1"_s)) << true;
        QTest::newRow("another user") << std::optional(viewer(u"u-1"_s, true)) << std::optional(viewer(u"u-2"_s, true))
                                      << true;
        QTest::newRow("signed out") << std::optional(viewer(u"u-1"_s, true)) << std::optional<auth::SignedIn>() << true;
    }
    void accountChanges() {
        QFETCH(std::optional<auth::SignedIn>, before);
        QFETCH(std::optional<auth::SignedIn>, after);
        QFETCH(bool, closed);
        QCOMPARE(keepsSharedPlayback(before, after), !closed);
        HostStand stand;
        stand.setViewer(before);
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.publish(SharedPhase::playing);
        stand.setViewer(after);
        QCOMPARE(stand.closes, closed ? 1 : 0);
        QCOMPARE(stand.model()->active(), !closed);
    }

    // Where the shared player is not used the host is its content alone and does not follow the account.
    void unsupportedShowsTheContentOnly() {
        HostStand stand({.supported = false});
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.setViewer(viewer(u"u-1"_s));
        stand.controller()->play(u"tien-nghich"_s, u"tap-1"_s);
        stand.controller()->enterFullscreen();
        QCOMPARE(stand.model()->placementName(), u"hidden"_s);
        QVERIFY(!stand.view.find<QQuickItem>(u"watch-stand-in"_s));
        QVERIFY(!stand.mini());
        QVERIFY(stand.shown(u"page"_s));
        stand.setViewer(viewer(u"u-2"_s));
        QVERIFY(stand.controller()->active());
    }
};

QTEST_MAIN(TestSharedPlayerHost)
#include "tst_shared_player_host.moc"
