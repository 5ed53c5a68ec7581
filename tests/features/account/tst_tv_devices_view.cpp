// The devices page on the TV layout against the local stand-in over real sockets: the list with this TV
// first, renaming with the on-screen keyboard (a suggestion, the same name, a refused name, a server
// without renaming), signing another device out and one already gone, a busy device, a failed load, and
// the device dialog keeping the focus while the list under it is read again.

#include "features/account/account_providers.h"
#include "features/account/devices/devices_logic.h"
#include "tv_account_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::TvAccountStand;

namespace {

struct DevicesStand : TvAccountStand {
    QString phone;

    DevicesStand() {
        signIn();
        phone = addPhone();
        open(u"/thiet-bi"_s, {1280, 720});
    }
    QQuickItem* page() const { return find(u"tv-devices"_s); }
    QString message() const { return text(u"tv-devices-message"_s); }
    QString tile() const { return u"tv-device-"_s + rowId; }
    // The device dialog of the focused tile, then the named button.
    void choose(const QString& button) {
        key(Qt::Key_Return);
        QTRY_VERIFY(find(u"tv-account-dialog"_s));
        press(button);
        QTRY_VERIFY(!find(u"tv-account-dialog"_s));
    }
    // The keyboard's text replaced by the suggestion or cleared, then saved.
    void enterName(int suggestion) {
        QTRY_VERIFY(find(u"tv-entry-save"_s));
        press(suggestion < 0 ? u"tv-entry-clear"_s : u"tv-entry-suggest-"_s + QString::number(suggestion));
        press(u"tv-entry-save"_s);
        QTRY_VERIFY(!find(u"tv-entry-save"_s));
    }
    int renames() { return requests(u"/auth/devices/"_s + rowId, "PATCH"); }
};

}  // namespace

class TestTvDevicesView : public QObject {
    Q_OBJECT

private slots:
    void renameWithTheKeyboard() {
        DevicesStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.focused(), stand.tile());
        QQuickItem* tile = stand.find(stand.tile());
        QCOMPARE(tile->property("trailing").toString(), u"Máy này"_s);
        QCOMPARE(stand.find(u"tv-device-"_s + stand.phone)->property("trailing").toString(), QString());
        QVERIFY(stand.text(u"tv-devices-count"_s).startsWith(u"Thiết bị đang dùng: 2 / "_s));

        // The dialog: rename first, this TV's sign-out, close.
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-device-rename"_s);
        QCOMPARE(stand.find(u"tv-device-remove"_s)->property("label").toString(), u"Đăng xuất TV này"_s);
        QVERIFY(stand.find(u"tv-device-close"_s));
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-entry-suggest-0"_s);
        stand.enterName(0);
        QTRY_COMPARE(stand.message(), u"Đã đổi tên thành \"Phòng khách\"."_s);
        QCOMPARE(stand.renames(), 1);
        QTRY_COMPARE(stand.focused(), stand.tile());

        // The same name once normalised sends nothing and says nothing new.
        stand.choose(u"tv-device-rename"_s);
        QTRY_VERIFY(stand.find(u"tv-entry-save"_s));
        QCOMPARE(stand.find(u"tv-entry-text"_s)->property("text").toString(), u"Phòng khách"_s);
        stand.press(u"tv-entry-save"_s);
        QTRY_VERIFY(!stand.find(u"tv-entry-save"_s));
        // A refused name is the panel's message, unsent.
        stand.choose(u"tv-device-rename"_s);
        stand.enterName(-1);
        QTRY_COMPARE(stand.message(), *account::devices::validateDeviceName(QString()));
        QCOMPARE(stand.renames(), 1);
    }

    // A server without the call: the message, and from then on the dialog offers only sign-out (focused).
    void aServerWithoutRenaming() {
        DevicesStand stand;
        stand.session.s.server.admin("POST", u"/__admin/auth/device-rename"_s, {{"answer", "405"}});
        QTRY_COMPARE(stand.focused(), stand.tile());
        stand.choose(u"tv-device-rename"_s);
        stand.enterName(1);
        QTRY_COMPARE(stand.message(), u"Máy chủ chưa hỗ trợ đổi tên thiết bị."_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-device-remove"_s);
        QVERIFY(!stand.find(u"tv-device-rename"_s));
        stand.key(Qt::Key_Escape);
        QTRY_VERIFY(!stand.find(u"tv-account-dialog"_s));
    }

    void signAnotherDeviceOut() {
        DevicesStand stand;
        QTRY_COMPARE(stand.focused(), stand.tile());
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), u"tv-device-"_s + stand.phone);
        const QString title = stand.find(stand.focused())->property("title").toString();
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-device-remove"_s));
        QCOMPARE(stand.find(u"tv-device-remove"_s)->property("label").toString(), u"Đăng xuất thiết bị"_s);
        stand.press(u"tv-device-remove"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm-panel"_s));
        stand.press(u"kx-confirm"_s);
        QTRY_COMPARE(stand.message(), u"Đã đăng xuất "_s + title + u"."_s);
        QTRY_VERIFY(!stand.find(u"tv-device-"_s + stand.phone));
        QCOMPARE(stand.requests(u"/auth/devices/"_s + stand.phone, "DELETE"), 1);
    }

    // Signed out elsewhere while the question was open: the list is read again and says so.
    void aDeviceAlreadyGone() {
        DevicesStand stand;
        QTRY_COMPARE(stand.focused(), stand.tile());
        stand.key(Qt::Key_Down);
        stand.choose(u"tv-device-remove"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm-panel"_s));
        test::waitForTask(stand.session.s.auth.removeDevice(stand.phone, false));
        stand.press(u"kx-confirm"_s);
        QTRY_COMPARE(stand.message(), u"Máy này đã được gỡ trước đó."_s);
        QTRY_VERIFY(!stand.find(u"tv-device-"_s + stand.phone));
    }

    // While a device is busy its tile says so and opens the dialog, but neither a rename nor a sign-out starts.
    void aBusyDeviceWaits() {
        DevicesStand stand;
        QTRY_COMPARE(stand.focused(), stand.tile());
        QMetaObject::invokeMethod(stand.page(), "mark", Q_ARG(QVariant, stand.rowId), Q_ARG(QVariant, true));
        QCOMPARE(stand.find(stand.tile())->property("subtitle").toString(), u"Đang xử lý..."_s);
        stand.choose(u"tv-device-rename"_s);
        QVERIFY(!stand.find(u"tv-entry-save"_s));
        stand.choose(u"tv-device-remove"_s);
        QVERIFY(!stand.find(u"kx-confirm-panel"_s));
        QCOMPARE(stand.renames(), 0);
    }

    // The dialog keeps the focus when the page under it is built again or takes the focus itself.
    void theDialogKeepsTheFocus() {
        DevicesStand stand;
        QTRY_COMPARE(stand.focused(), stand.tile());
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-device-rename"_s);
        const int reads = stand.requests(u"/auth/devices"_s, "GET");
        stand.scope->invalidate(account::accountDevicesProvider);
        QTRY_COMPARE(stand.requests(u"/auth/devices"_s, "GET"), reads + 1);
        QTRY_VERIFY(stand.find(stand.tile()));
        QCOMPARE(stand.focused(), u"tv-device-rename"_s);
        stand.find(stand.tile())->forceActiveFocus();
        QTRY_COMPARE(stand.focused(), u"tv-device-rename"_s);
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.focused(), u"tv-device-remove"_s);
    }

    void aFailedLoad() {
        TvAccountStand stand;
        stand.signIn();
        stand.session.s.server.addFault({{"path", "/api/v1/auth/devices"}, {"kind", "status"}, {"status", 500}});
        stand.open(u"/thiet-bi"_s, {1280, 720});
        QTRY_VERIFY(stand.find(u"tv-devices-error"_s));
        QCOMPARE(stand.find(u"tv-devices-error"_s)->property("title").toString(), u"Không tải được danh sách thiết bị"_s);
        QTRY_COMPARE(stand.focused(), u"tv-account-back"_s);
        stand.session.s.server.clearFaults();
        stand.key(Qt::Key_Down);
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-device-"_s + stand.rowId));
        QTRY_COMPARE(stand.focused(), u"tv-device-"_s + stand.rowId);
    }
};

QTEST_MAIN(TestTvDevicesView)
#include "tst_tv_devices_view.moc"
