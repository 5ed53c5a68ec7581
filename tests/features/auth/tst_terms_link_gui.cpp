// The terms QR dialog on a 1080 high TV screen and the desktop's snack bar: screenshots, and the code read
// back from the screen's pixels.

#include "qr_reader.h"
#include "screenshot.h"
#include "terms_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LauncherAnswer;
using test::TermsStand;

class TestTermsLinkGui : public QObject {
    Q_OBJECT

private slots:
    void tvDialog() {
        TermsStand stand;
        stand.openPage({1920, 1080});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.call("openTermsOnTv");
        QTRY_VERIFY(stand.find(u"tv-terms-close"_s));
        QTest::qWait(300);  // the fonts settle
        const QImage shot = stand.view->grabWindow();
        QVERIFY(!test::saveScreenshot(shot, u"terms_tv_dialog"_s).isEmpty());
        QCOMPARE(test::readQrCode(shot), std::optional(test::kBuiltInOrigin + u"/dieu-khoan"_s));
    }

    void desktopSnackBar() {
        TermsStand stand;
        stand.answer = LauncherAnswer::no;
        stand.openPage({1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.call("openTermsInBrowser");
        QTRY_VERIFY(stand.find(u"kx-snack-bar"_s));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"terms_snack_bar"_s).isEmpty());
    }
};

QTEST_MAIN(TestTermsLinkGui)
#include "tst_terms_link_gui.moc"
