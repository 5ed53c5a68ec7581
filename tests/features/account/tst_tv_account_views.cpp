// The TV account menu, profile and security views with the TV layout forced, against the local stand-in:
// the profile panel's fallbacks and points, the menu's sections with buying blocked or allowed, its lines
// of two, the update and device rows, the walk to the downloads by the remote, sign-out, the signed-out
// states, the security tiles' dialogs (which keep the focus from a page that takes it late) and the value
// cycler of the TV settings rows.

#include "tv_account_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::TvAccountStand;

namespace {

qreal sceneY(QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); }

}  // namespace

class TestTvAccountViews : public QObject {
    Q_OBJECT

private slots:
    // A viewer without a name or picture, on a TV without a name: the fallbacks, the points, the first row
    // focused, and the TV's own update check.
    void theMenuAndItsProfilePanel() {
        TvAccountStand stand;
        stand.identity.name = QString();
        stand.signInAs({{"name", ""}, {"tuvi", 1234567}, {"linhthach", 2500}});
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"tv-account"_s));
        QTRY_COMPARE(stand.focused(), u"tv-account-history"_s);
        QCOMPARE(stand.text(u"tv-account-name"_s), u"Tài khoản TAVIRELO"_s);
        QVERIFY(!stand.find(u"tv-account-avatar"_s)->property("source").toString().isEmpty());
        QQuickItem* points = stand.find(u"tv-account-points"_s);
        QCOMPARE(points->property("title").toString(), u"Tu vi"_s);  // the shop is off
        QCOMPARE(points->property("detail").toString(), u"Tu vi 1.234.567 · 2.500 linh thạch"_s);
        QCOMPARE(stand.value(u"tv-account-device"_s), u"Android TV"_s);
        QCOMPARE(stand.find(u"tv-account-device"_s)->property("semanticLabel").toString(), u"Thiết bị, Android TV"_s);
        // The stand-in's Android TV release is build 61, this TV runs build 60.
        QTRY_COMPARE(stand.value(u"tv-account-version"_s), u"1.0.59 · có bản mới ›"_s);
        QCOMPARE(stand.session.s.server.requestCount(u"/api/v1/releases/latest"_s), 1);
        QVERIFY(stand.session.s.server.lastQueryItems(u"/api/v1/releases/latest"_s).contains(u"platform=android-tv"_s));
        QCOMPARE(stand.find(u"tv-account-terms"_s)->property("semanticLabel").toString(),
                 u"Điều khoản và quyền riêng tư, Quét QR"_s);
        // One support row a configured channel.
        QVERIFY(stand.find(u"tv-account-support-Nhóm Zalo"_s));
        QVERIFY(stand.find(u"tv-account-support-Facebook"_s));

        // Down walks the menu; OK on a row opens its page.
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), u"tv-account-ranking"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/bang-xep-hang"_s);
    }

    void buyingBlockedOrNot_data() {
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("note");
        QTest::newRow("allowed") << true << u"tv-account-buy-vip"_s
                                 << u"Gia hạn: chọn \"Mua VIP\" ở menu, quét QR bằng điện thoại"_s;
        QTest::newRow("blocked") << false << u"tv-account-payment-history"_s
                                 << u"Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO, TV tự cập nhật khi mở lại app."_s;
    }
    void buyingBlockedOrNot() {
        QFETCH(bool, payments);
        QFETCH(QString, first);
        QFETCH(QString, note);
        TvAccountStand stand;
        stand.config.features.payments = payments;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QTRY_VERIFY(stand.find(u"tv-account-donate"_s));
        QCOMPARE(bool(stand.find(u"tv-account-buy-vip"_s)), payments);
        // The section's first tile is the one left of "Quyên góp" on the line above... or its neighbour.
        QQuickItem* firstTile = stand.find(first);
        QQuickItem* history = stand.find(u"tv-account-payment-history"_s);
        QQuickItem* donate = stand.find(u"tv-account-donate"_s);
        if (payments) {
            QCOMPARE(stand.value(first), u"Quét QR ›"_s);
            QCOMPARE(sceneY(firstTile), sceneY(history));
            QVERIFY(sceneY(donate) > sceneY(history));  // three tiles: two lines
        } else {
            QCOMPARE(sceneY(history), sceneY(donate));
            QVERIFY(history->mapToScene(QPointF(0, 0)).x() < donate->mapToScene(QPointF(0, 0)).x());
        }
        QCOMPARE(stand.find(u"tv-account-vip"_s)->property("note").toString(), note);
    }

    // Lines of two; the last line of an odd section holds one tile.
    void rowsGoTwoToALine() {
        TvAccountStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QTRY_VERIFY(stand.find(u"tv-account-notifications"_s));
        QQuickItem* history = stand.find(u"tv-account-history"_s);
        QQuickItem* ranking = stand.find(u"tv-account-ranking"_s);
        QQuickItem* notifications = stand.find(u"tv-account-notifications"_s);
        QCOMPARE(sceneY(history), sceneY(ranking));
        QVERIFY(ranking->mapToScene(QPointF(0, 0)).x() > history->mapToScene(QPointF(0, 0)).x() + history->width());
        QVERIFY(sceneY(notifications) >= sceneY(history) + history->height());
        QCOMPARE(notifications->mapToScene(QPointF(0, 0)).x(), history->mapToScene(QPointF(0, 0)).x());
    }

    // The downloads page by the remote alone: Back to the side menu, down to "Tài khoản", into its menu and
    // down to "Đã tải", offered while the offline switch is on.
    void theRemoteWalksToTheDownloads() {
        TvAccountStand stand;
        stand.config.features.offline = true;
        stand.signIn();
        stand.open(u"/"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.focused().startsWith(u"tv-"_s));
        stand.key(Qt::Key_Escape);
        QTRY_COMPARE(stand.focused(), u"kx-tv-item-home"_s);
        for (int step = 0; step < 12 && stand.focused() != u"kx-tv-item-account"_s; ++step) stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), u"kx-tv-item-account"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
        QTRY_COMPARE(stand.focused(), u"tv-account-history"_s);
        for (int step = 0; step < 4 && stand.focused() != u"tv-account-downloads"_s; ++step) stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), u"tv-account-downloads"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/da-tai"_s);
        QTRY_VERIFY(stand.find(u"tv-downloads"_s));
    }

    void signOutGoesToSignIn() {
        TvAccountStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QTRY_VERIFY(stand.find(u"tv-account-logout"_s));
        stand.press(u"tv-account-logout"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm-panel"_s));
        QCOMPARE(stand.find(u"kx-confirm"_s)->property("label").toString(), u"Đăng xuất"_s);
        stand.press(u"kx-confirm"_s);
        QTRY_COMPARE(stand.appRouter->location().section(u'?', 0, 0), u"/dang-nhap"_s);
        QTRY_VERIFY(!auth::presentSession(stand.scope->read(auth::sessionControllerProvider)) ||
                    std::holds_alternative<auth::SignedOut>(*auth::presentSession(stand.scope->read(auth::sessionControllerProvider))));
    }

    // The deletion row explains, and its confirm button opens the terms' code.
    void theDeletionRowExplains() {
        TvAccountStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QTRY_VERIFY(stand.find(u"tv-account-delete-account"_s));
        stand.press(u"tv-account-delete-account"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm-panel"_s));
        QCOMPARE(stand.find(u"kx-confirm"_s)->property("label").toString(), u"Xem điều khoản"_s);
        QCOMPARE(stand.find(u"kx-cancel"_s)->property("label").toString(), u"Đóng"_s);
        stand.press(u"kx-cancel"_s);
        QTRY_VERIFY(!stand.find(u"kx-confirm-panel"_s));
        QCOMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
    }

    void theProfileView() {
        TvAccountStand stand;
        stand.signInAs({{"name", "  "}, {"tuvi", 1234567}, {"linhthach", 12}});
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.place(u"TvProfileView"_s);
        QTRY_COMPARE(stand.focused(), u"tv-profile-edit"_s);
        QCOMPARE(stand.text(u"tv-profile-name"_s), u"Tài khoản TAVIRELO"_s);
        QQuickItem* points = stand.find(u"tv-profile-points"_s);
        QCOMPARE(points->property("title").toString(), u"Tu vi 1.234.567"_s);
        QCOMPARE(points->property("detail").toString(), u"12 linh thạch"_s);
        QCOMPARE(stand.find(u"tv-profile-vip"_s)->property("title").toString().isEmpty(), false);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.text(u"tv-account-dialog-title"_s), u"Đổi tên, ảnh đại diện"_s);
        QTRY_COMPARE(stand.focused(), u"tv-info-close"_s);
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(!stand.find(u"tv-account-dialog"_s));
    }

    // Signed out, both views invite to sign in; the profile view's Back has the focus.
    void signedOutViews() {
        TvAccountStand stand;
        stand.open(u"/dang-nhap"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QQuickItem* profile = stand.place(u"TvProfileView"_s);
        QTRY_VERIFY(stand.find(u"tv-profile-signed-out"_s));
        QCOMPARE(stand.find(u"tv-profile-signed-out"_s)->property("detail").toString(), u"Đăng nhập để xem hồ sơ."_s);
        QTRY_COMPARE(stand.focused(), u"tv-account-back"_s);
        delete profile;
        stand.place(u"TvAccountView"_s);
        QTRY_VERIFY(stand.find(u"tv-account-signed-out"_s));
        QCOMPARE(stand.find(u"tv-account-signed-out"_s)->property("title").toString(), u"Bạn chưa đăng nhập"_s);
        QTRY_VERIFY(stand.find(u"kx-empty-action"_s));
        QCOMPARE(stand.find(u"kx-empty-action"_s)->property("label").toString(), u"Đăng nhập"_s);
    }

    void securityTilesExplain_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::newRow("password") << u"tv-security-password"_s << 0 << u"Đổi mật khẩu"_s << u"Gõ mật khẩu bằng điều khiển TV"_s;
        QTest::newRow("question") << u"tv-security-question"_s << 1 << u"Câu hỏi bí mật"_s << u"Câu hỏi bí mật dùng để lấy lại"_s;
        QTest::newRow("delete") << u"tv-security-delete"_s << 2 << u"Xóa tài khoản"_s << u"Trên TV không xóa được tài khoản."_s;
    }
    // The first tile has the focus (not Back); each opens its explanation, which keeps the focus even when
    // the page under it takes it a moment later, and Back closes it.
    void securityTilesExplain() {
        QFETCH(QString, tile);
        QFETCH(int, downs);
        QFETCH(QString, title);
        QFETCH(QString, start);
        TvAccountStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.place(u"TvSecurityView"_s);
        QTRY_COMPARE(stand.focused(), u"tv-security-password"_s);
        for (int i = 0; i < downs; ++i) stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), tile);
        QCOMPARE(stand.find(tile)->property("trailing").toString(), u"Xem hướng dẫn ›"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-info-close"_s);
        QCOMPARE(stand.text(u"tv-account-dialog-title"_s), title);
        QVERIFY(stand.text(u"tv-account-dialog-text"_s).startsWith(start));

        stand.find(tile)->forceActiveFocus();
        QTRY_COMPARE(stand.focused(), u"tv-info-close"_s);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focused(), u"tv-info-close"_s);
        stand.key(Qt::Key_Escape);
        QTRY_VERIFY(!stand.find(u"tv-account-dialog"_s));
    }

    // Without a picture, the logo mark of the same size.
    void theAvatarFallsBackToTheLogo() {
        TvAccountStand stand;
        stand.open(u"/dang-nhap"_s, {1280, 720});
        QQuickItem* avatar = stand.placeQml(u"TvAccountAvatar { source: \"\"; size: 96 }"_s);
        QTRY_VERIFY(TvAccountStand::find(avatar, u"tv-account-logo"_s));
        QCOMPARE(TvAccountStand::find(avatar, u"tv-account-logo"_s)->width(), 96.0);
        QVERIFY(!TvAccountStand::find(avatar, u"tv-account-avatar"_s));
    }

    // The sign-in button takes the focus when asked and shrinks into a narrow place.
    void theLoginButtonFitsItsPlace() {
        TvAccountStand stand;
        stand.open(u"/dang-nhap"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QQuickItem* place = stand.placeQml(u"Item { width: 160; height: 60; TvAccountLoginButton { autofocus: true } }"_s);
        QQuickItem* button = TvAccountStand::find(place, u"tv-login-use-account"_s);
        QTRY_VERIFY(button->hasActiveFocus());
        QVERIFY(button->implicitWidth() > 160);
        QVERIFY(qAbs(button->mapRectToScene(button->boundingRect()).width() - 160) < 0.5);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap-tai-khoan-tv"_s);
    }

    void theCyclerWraps() {
        TvAccountStand stand;
        stand.open(u"/dang-nhap"_s, {640, 360});
        QQmlComponent component(stand.view->engine());
        component.setData(R"(
import QtQml
import Tavirelo
QtObject {
    readonly property var values: ["a", "b", "c"]
    readonly property var results: [TvAccount.tvCycle(values, "x", 1), TvAccount.tvCycle(values, "a", -1),
                                    TvAccount.tvCycle(values, "c", 1), TvAccount.tvCycle(values, "b", 4),
                                    TvAccount.tvCycle(values, "a", -4)]
}
)",
                          QUrl());
        std::unique_ptr<QObject> cycler(component.create());
        QVERIFY2(cycler, qPrintable(component.errorString()));
        QCOMPARE(cycler->property("results").toStringList(), (QStringList{u"b"_s, u"c"_s, u"a"_s, u"c"_s, u"c"_s}));
    }
};

QTEST_MAIN(TestTvAccountViews)
#include "tst_tv_account_views.moc"
