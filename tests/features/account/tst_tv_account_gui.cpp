// Screenshots of the TV account views with the TV layout forced: the account menu (with "Đã tải") beside a VIP
// viewer's panel, the devices page after a rename, and the on-screen keyboard over it.

#include "screenshot.h"
#include "tv_account_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::TvAccountStand;

class TestTvAccountGui : public QObject {
    Q_OBJECT

private slots:
    void accountMenu() {
        TvAccountStand stand;
        stand.config.features.shop = true;
        stand.config.features.payments = true;
        stand.config.features.offline = true;  // "Đã tải" beside "Thông báo"
        stand.signInAs({{"name", "Trần Minh Hà"}, {"tuvi", 1234567}, {"linhthach", 2500}});
        stand.open(u"/tai-khoan"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.focused(), u"tv-account-history"_s);
        QTRY_VERIFY(stand.value(u"tv-account-version"_s).contains(u"·"_s));
        QVERIFY(stand.find(u"tv-account-downloads"_s));
        QTest::qWait(400);  // the fonts and the focus ring settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv-account-menu"_s).isEmpty());
    }

    void devicesAndKeyboard() {
        TvAccountStand stand;
        stand.signIn();
        stand.addPhone();
        stand.open(u"/thiet-bi"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.focused(), u"tv-device-"_s + stand.rowId);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-device-rename"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-entry-suggest-0"_s);
        stand.press(u"tv-entry-clear"_s);
        for (const QChar c : u"TV-phong-ngu"_s) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(stand.view.get(), &press);
        }
        stand.key(Qt::Key_Down);  // onto the keys
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv-keyboard"_s).isEmpty());

        stand.press(u"tv-entry-save"_s);
        QTRY_COMPARE(stand.text(u"tv-devices-message"_s), u"Đã đổi tên thành \"TV-phong-ngu\"."_s);
        QTRY_COMPARE(stand.focused(), u"tv-device-"_s + stand.rowId);
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"tv-devices"_s).isEmpty());
    }
};

QTEST_MAIN(TestTvAccountGui)
#include "tst_tv_account_gui.moc"
