// The other-device page offscreen in a routed window: the empty state and where its button leads, the body
// made up without a message, the outcomes of a take-over (a repeated refusal, failures, a thrown error,
// closing results), inert buttons while it runs, nothing done after the page closed, and the desktop
// arrangement at 840 and 839 px.

#include "other_device_stand.h"
#include "task_wait.h"

#include <QCoro/QCoroSignal>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::OtherDeviceStand;
using test::waitForTask;

// Lets the optional text travel through a QTest column, from addColumn to QFETCH in
// bodyWithoutMessageNamesTheDevice. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Compared with the button's label. The body and error texts below spell the same words out, so a
// new label means changing them as well.
const QString kTakeOverLabel = u"Dừng máy kia và xem ở đây"_s;

OtherDevice livingRoomTv() { return {u"d1"_s, u"Tivi phòng khách"_s, u"tv"_s, u"tizen"_s}; }

// Holds the take-over until the test answers it.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Emitted by the test. It resumes only a take-over that is already waiting, so the button has
    // to be pressed before the signal goes out.
    void opened();
};

// A take-over that answers each press with the next of the given results (or holds until the gate opens),
// counting the presses.
struct ScriptedTakeOver {
    // Functions rather than ready results, so that an answer can throw when its turn comes. The
    // press number is the index, so there must be an answer for each press that gets through.
    QList<std::function<PlayStartResult()>> answers;
    // Null means that a press is answered without waiting.
    Gate* gate = nullptr;
    int presses = 0;

    // The returned action keeps a pointer to this object and reads it again after the wait. Both
    // this object and the request's function must therefore live, unmoved, until a started
    // take-over has ended.
    OtherDeviceRequest request(std::optional<QString> message = std::nullopt) {
        return OtherDeviceRequest{livingRoomTv(), std::move(message), [this]() -> QCoro::Task<PlayStartResult> {
                                      // Counted before the wait, so presses already reads 1 while
                                      // the gate is closed, and each press keeps its own index
                                      // even if another came during its wait.
                                      const int press = presses++;
                                      if (gate) co_await qCoro(gate, &Gate::opened);
                                      co_return answers.at(press)();
                                  }};
    }
};

}  // namespace

class TestOtherDeviceScreen : public QObject {
    Q_OBJECT

private slots:
    // "Quay lại" closes the page when there is one beneath, else goes home.
    void withoutRequestShowsTheEmptyState_data() {
        QTest::addColumn<bool>("pushed");
        QTest::newRow("pushed over a page") << true;
        QTest::newRow("alone") << false;
    }
    void withoutRequestShowsTheEmptyState() {
        QFETCH(bool, pushed);
        OtherDeviceStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // Pushed in both rows. In the first it lies beneath the page and the button must return to
        // it; in the second, go() follows and the button must lead to "/" instead.
        stand.router.push(u"/tap"_s);
        // Both branches must give the same task type. Going to the path directly yields no task to
        // wait for, so that row uses one that finishes at once with an invalid QVariant, which
        // reads as no result.
        auto closed = pushed ? stand.open() : [&] {
            stand.router.go(test::kOtherDevicePath);
            stand.settled();
            return QCoro::Task<QVariant>([]() -> QCoro::Task<QVariant> { co_return QVariant(); }());
        }();
        QCOMPARE(stand.text(u"kx-state-title"_s), u"Không có phim nào đang chờ phát"_s);
        QCOMPARE(stand.text(u"kx-state-detail"_s), u"Mở lại tập phim để xem."_s);
        // Without a request the main button is not there at all, which differs from the error box
        // below, found but not visible.
        QCOMPARE(stand.shown(u"other-device-primary"_s), nullptr);
        stand.click(u"other-device-empty-back"_s);
        QCOMPARE(stand.router.location(), pushed ? u"/tap"_s : u"/"_s);
        QVERIFY(!otherDeviceResultOf(waitForTask(std::move(closed))));
    }

    void bodyWithoutMessageNamesTheDevice_data() {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("body");
        const QString composed =
            u"Tài khoản đang xem trên Tivi phòng khách. Dừng phim ở thiết bị đó hoặc bấm \"Dừng máy kia và xem ở đây\"."_s;
        QTest::newRow("no message") << std::optional<QString>() << composed;
        // A message of spaces only counts as none, so the body is composed from the device's name;
        // trimming has to come before the check for a missing message.
        QTest::newRow("only spaces") << std::optional(u"   "_s) << composed;
        QTest::newRow("own message, trimmed") << std::optional(u"  Tài khoản đang phát trên TV.  "_s)
                                               << u"Tài khoản đang phát trên TV."_s;
    }
    void bodyWithoutMessageNamesTheDevice() {
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, body);
        OtherDeviceStand stand;
        ScriptedTakeOver takeOver;
        // Has to come before open(): a page opened without a pending request shows the empty state
        // tested above.
        stand.setPending(takeOver.request(message));
        auto closed = stand.open();
        QCOMPARE(stand.text(u"other-device-title"_s), u"Tài khoản đang xem trên thiết bị khác"_s);
        QCOMPARE(stand.text(u"other-device-body"_s), body);
        QCOMPARE(stand.text(u"other-device-name"_s), u"Tivi phòng khách"_s);
        QCOMPARE(stand.text(u"other-device-meta"_s), u"TV · TV Samsung · đang xem phim"_s);
        QCOMPARE(stand.text(u"other-device-badge"_s), u"Đang xem"_s);
        // The box is found even while hidden, so its visibility is asked for separately.
        QVERIFY(!stand.shown(u"other-device-error"_s)->isVisible());
        QCOMPARE(stand.shown(u"other-device-primary"_s)->property("label").toString(), kTakeOverLabel);
        QCOMPARE(stand.shown(u"other-device-secondary"_s)->property("label").toString(), u"Để sau"_s);
        stand.click(u"other-device-secondary"_s);
        QCOMPARE(stand.router.location(), u"/"_s);
        // Leaving by the second button closes the page with no result, which the caller can tell
        // from every PlayStartResult, and the take-over is never started.
        QVERIFY(!otherDeviceResultOf(waitForTask(std::move(closed))));
        QCOMPARE(takeOver.presses, 0);
    }

    // Another device started again in between: the page stays, shows that device, and the same take-over
    // runs again on the next press.
    void repeatedRefusalSwapsTheDeviceCard() {
        OtherDeviceStand stand;
        ScriptedTakeOver takeOver;
        // Answered in order: press 0 is refused and names another device, press 1 succeeds. The
        // second press thus proves that the same action is run again.
        takeOver.answers = {
            [] { return PlayStartTooManyStreams{{u"d2"_s, u"Điện thoại của Lan"_s, u"phone"_s, u"android"_s}, u""_s}; },
            [] { return PlayStartOk{}; }};
        stand.setPending(takeOver.request());
        auto closed = stand.open();
        stand.click(u"other-device-primary"_s);
        // Waits for the new name because the take-over is a coroutine, so its answer need not have
        // reached the page when the click returns.
        QTRY_COMPARE(stand.text(u"other-device-name"_s), u"Điện thoại của Lan"_s);
        QCOMPARE(stand.text(u"other-device-meta"_s), u"Điện thoại · Android · đang xem phim"_s);
        QCOMPARE(stand.text(u"other-device-body"_s),
                 u"Tài khoản đang xem trên Điện thoại của Lan. Dừng phim ở thiết bị đó hoặc bấm \"Dừng máy kia và xem ở đây\"."_s);
        QCOMPARE(stand.text(u"other-device-error-text"_s),
                 u"Máy kia vừa phát lại. Bấm \"Dừng máy kia và xem ở đây\" lần nữa."_s);
        QVERIFY(stand.shown(u"other-device-error"_s)->isVisible());
        QCOMPARE(stand.router.location(), test::kOtherDevicePath);
        QVERIFY(!stand.busy());
        // The swap is the page's own: the pending request still holds the first device while the
        // card, the meta line and the body show the second.
        QCOMPARE(stand.scope().read(pendingOtherDeviceProvider)->device, livingRoomTv());

        stand.click(u"other-device-primary"_s);
        const std::optional<PlayStartResult> result = otherDeviceResultOf(waitForTask(std::move(closed)));
        QVERIFY(result && std::holds_alternative<PlayStartOk>(*result));
        QCOMPARE(takeOver.presses, 2);
        QCOMPARE(stand.router.location(), u"/"_s);
    }

    void failedTakeOverShowsItsText_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        // Every row gets the same failure message and only the code differs. This row and
        // SAME_DEVICE must show a text chosen by the code, while the text expected for
        // RATE_LIMITED equals the message passed in.
        QTest::newRow("TIMEOUT") << u"TIMEOUT"_s << u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("RATE_LIMITED") << u"RATE_LIMITED"_s << u"Bạn thao tác quá nhanh, thử lại sau 30 giây."_s;
        QTest::newRow("SAME_DEVICE") << u"SAME_DEVICE"_s << u"Máy đang xem chính là máy này. Bấm lại để phát."_s;
    }
    void failedTakeOverShowsItsText() {
        QFETCH(QString, code);
        QFETCH(QString, error);
        OtherDeviceStand stand;
        ScriptedTakeOver takeOver;
        takeOver.answers = {[code] {
            return PlayStartFailed{code, u"Bạn thao tác quá nhanh, thử lại sau 30 giây."_s, 429, 30};
        }};
        stand.setPending(takeOver.request());
        auto closed = stand.open();
        stand.click(u"other-device-primary"_s);
        QTRY_VERIFY(stand.shown(u"other-device-error"_s)->isVisible());
        QCOMPARE(stand.text(u"other-device-error-text"_s), error);
        // A failure must release the buttons, or the click on the second button below would do
        // nothing and the wait for the closed page would not end.
        QVERIFY(!stand.busy());
        QCOMPARE(stand.router.location(), test::kOtherDevicePath);
        stand.click(u"other-device-secondary"_s);
        QVERIFY(!otherDeviceResultOf(waitForTask(std::move(closed))));
    }

    // While the take-over runs neither button reacts; its closing result closes the page with it.
    void buttonsAreInertWhileTakingOver() {
        OtherDeviceStand stand;
        Gate gate;
        // The gate holds the answer back, so the busy state lasts until the test ends it and can
        // be checked without racing the result.
        ScriptedTakeOver takeOver{{[] { return PlayStartVipRequired{u"Cần VIP."_s, std::nullopt, std::nullopt}; }}, &gate};
        stand.setPending(takeOver.request());
        auto closed = stand.open();
        stand.click(u"other-device-primary"_s);
        QVERIFY(stand.busy());
        stand.click(u"other-device-primary"_s);
        stand.click(u"other-device-secondary"_s);
        // The count covers the repeated press on the main button; the unchanged location on the
        // next line covers the second button, which would have closed the page.
        QCOMPARE(takeOver.presses, 1);
        QCOMPARE(stand.router.location(), test::kOtherDevicePath);
        emit gate.opened();
        // A result that asks for VIP closes the page like success does and is handed to whoever
        // opened it, unlike PlayStartFailed and PlayStartTooManyStreams, which keep the page open.
        const std::optional<PlayStartResult> result = otherDeviceResultOf(waitForTask(std::move(closed)));
        QVERIFY(result && std::holds_alternative<PlayStartVipRequired>(*result));
        QCOMPARE(stand.router.location(), u"/"_s);
    }

    // The page went by another road while the take-over ran: its result changes nothing.
    void resultAfterThePageClosedIsDropped() {
        OtherDeviceStand stand;
        Gate gate;
        ScriptedTakeOver takeOver{{[] { return PlayStartCancelled{}; }}, &gate};
        // Gives the stack a page to lose. If the late result popped once more, the location would
        // be "/" instead of "/tap", and the checks at the end would fail.
        stand.router.push(u"/tap"_s);
        stand.setPending(takeOver.request());
        auto closed = stand.open();
        stand.click(u"other-device-primary"_s);
        // Popped through the router, since the page's own buttons are inert while the take-over
        // runs. The page's task then ends without a result, before the gate opens.
        stand.router.pop();
        QVERIFY(!otherDeviceResultOf(waitForTask(std::move(closed))));
        emit gate.opened();
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives the
        // late result time to do its harm before the location is checked.
        QTest::qWait(50);
        QCOMPARE(stand.router.location(), u"/tap"_s);
        QVERIFY(stand.router.canPop());
    }

    void thrownTakeOverLeavesBusy() {
        OtherDeviceStand stand;
        // The return type is spelled out because the body only throws. The exception leaves
        // through the take-over's task and reaches the page where it awaits it.
        ScriptedTakeOver takeOver{{[]() -> PlayStartResult { throw std::runtime_error("socket closed"); }}};
        stand.setPending(takeOver.request());
        auto closed = stand.open();
        // Has to be set before the click that causes the warning. It also makes the test fail if
        // the warning does not come, so the exception's text must reach the log.
        QTest::ignoreMessage(QtWarningMsg, "other-device: take-over failed: socket closed");
        stand.click(u"other-device-primary"_s);
        QTRY_COMPARE(stand.text(u"other-device-error-text"_s), u"Không dừng được máy kia. Thử lại hoặc quay lại."_s);
        QVERIFY(!stand.busy());
        QCOMPARE(stand.router.location(), test::kOtherDevicePath);
    }

    // A remote starts on the main action.
    void tvFocusesThePrimaryButton() {
        // The view stands alone here, without router or pending request, and gets its layout and
        // device as properties. The device has no platform, so the view must also cope with that.
        test::SnippetView view(R"(
import QtQuick
import Tavirelo
OtherDeviceView { layout: "tv"; device: ({ name: "Tivi phòng khách", type: "tv" }) }
)", {.size = {1280, 720}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // Retried, because focus may arrive only after the window is exposed.
        QTRY_VERIFY(view.findShown(u"other-device-primary"_s)->property("focused").toBool());
        QVERIFY(view.findShown(u"other-device-tile"_s)->isVisible());
        // Neither side panel is active in the tv layout; the tile checked above shows the device
        // instead.
        QVERIFY(!view.findShown(u"other-device-side"_s)->property("active").toBool());
        QVERIFY(!view.findShown(u"other-device-side-stacked"_s)->property("active").toBool());
        // The buttons sit at the bottom of the screen.
        QCOMPARE(view.rectOf(u"other-device-secondary"_s).bottom(), 720.0 - 24);
    }

    // From 840 px the side panel stands beside the content; narrower it sits above it.
    void desktopArrangementByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // With 839 below, this pins the limit as inclusive: one pixel less moves the panel above
        // the content.
        QTest::newRow("840") << 840 << true;
        QTest::newRow("839") << 839 << false;
    }
    void desktopArrangementByWidth() {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        test::SnippetView view(R"(
import QtQuick
import Tavirelo
OtherDeviceView { layout: "desktop"; device: ({ name: "Tivi phòng khách", type: "tv", platform: "tizen" }) }
)", {.size = QSizeF(width, 720), .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // Both panels are found in either arrangement, so the active property, not their presence,
        // tells which one is in use. Exactly one must be active.
        QQuickItem* beside = view.findShown(u"other-device-side"_s);
        QQuickItem* above = view.findShown(u"other-device-side-stacked"_s);
        QCOMPARE(beside->property("active").toBool(), sideBySide);
        QCOMPARE(above->property("active").toBool(), !sideBySide);
        const QRectF content = view.rectOf(u"other-device-content"_s);
        const QQuickItem* panel = sideBySide ? beside : above;
        // Taken to scene coordinates, so that the panel's edges can be compared with those of the
        // content.
        const QRectF side = panel->mapRectToScene(panel->boundingRect());
        // Holds in both arrangements: the content does not grow past 400 px even when it has the
        // whole 839 px to itself.
        QVERIFY(content.width() <= 400);
        if (sideBySide) {
            // Beside the content, the panel fills the window's height and ends where the content
            // begins or before it.
            QCOMPARE(side.height(), 720.0);
            QVERIFY(side.right() <= content.left());
        } else {
            QCOMPARE(side.width(), qreal(width));
            // Above the content, the panel spans the full width and takes at least 360 of the 720
            // px, so at most 360 px remain below it.
            QVERIFY(side.height() >= 360);
            QVERIFY(side.bottom() <= content.top());
        }
    }
};

// Makes the application object and event loop that the windows, the waits and the coroutines in
// these tests need.
QTEST_MAIN(TestOtherDeviceScreen)
#include "tst_other_device_screen.moc"
