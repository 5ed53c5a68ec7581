// Screenshots of the security page: the desktop layout with the two forms on one line and the deletion card
// below, the phone layout with its top bar, and the deletion's confirmation over the desktop page.

#include "account_screen_stand.h"
#include "../auth/page_settled.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AccountScreenStand;

namespace {

// How opaque the item shows, its own opacity times its parents'.
qreal shownOpacity(QQuickItem* item) {
    qreal opacity = 1;
    for (; item; item = item->parentItem()) opacity *= item->opacity();
    return opacity;
}

void openSettled(AccountScreenStand& stand, QSize size) {
    stand.signIn();
    stand.addPhone();
    stand.open(u"/bao-mat"_s, size);
    QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
    QTRY_VERIFY(stand.find(u"sq-submit"_s));
    QTRY_VERIFY(stand.find(u"sq-current-question"_s));
    QVERIFY(test::waitForPagesSettled(stand.view.get()));
}

}  // namespace

class TestSecurityScreenGui : public QObject {
    Q_OBJECT

private slots:
    void layouts_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << QSize(1440, 1000) << u"security-desktop"_s;
        QTest::newRow("phone") << QSize(420, 1360) << u"security-phone"_s;
    }
    void layouts() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        AccountScreenStand stand;
        openSettled(stand, size);
        QVERIFY(stand.find(name));
        QTest::qWait(400);  // the sidebar's marker reaches the account row, the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    void deletionConfirmation() {
        AccountScreenStand stand;
        openSettled(stand, {1440, 1000});
        stand.find(u"delete-account-card"_s)->setProperty("passwordText", test::AuthStand::kPassword);
        stand.click(u"delete-account-submit"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm-panel"_s));
        QTRY_COMPARE(shownOpacity(stand.find(u"kx-confirm-panel"_s)), 1.0);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"delete-account-confirm"_s).isEmpty());
        QCOMPARE(stand.requests(u"/me/delete-request"_s, "POST"), 0);
    }
};

QTEST_MAIN(TestSecurityScreenGui)
#include "tst_security_screen_gui.moc"
