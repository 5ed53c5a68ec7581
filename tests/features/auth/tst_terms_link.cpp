// The terms link: its address on the configured or built-in origin, what may reach the launcher, the snack
// bar when no browser opens it, and the TV dialog's focus and address.

#include "terms_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LauncherAnswer;
using test::TermsStand;

// Checks the terms address from its making to its showing. The first tests need no window: they
// compare built addresses with table rows and pass addresses to a launcher whose answer the stand
// sets, recording what reached it. The later ones open a page in a real window, call its methods
// by name and poll for the items that appear, because the snack bar and the dialog come up
// asynchronously. A launcher's answer has to be set on the stand before the call that uses it.
class TestTermsLink : public QObject {
    Q_OBJECT

private slots:
    void theAddressFollowsTheApiOrigin_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("apiBase");
        QTest::addColumn<QString>("url");
        QTest::newRow("nothing loaded") << false << QString() << test::kBuiltInOrigin + u"/dieu-khoan"_s;
        QTest::newRow("no API base") << true << QString() << test::kBuiltInOrigin + u"/dieu-khoan"_s;
        // The base's own path is kept and the terms path is appended to it, so a base ending in
        // "/api" gives "/api/dieu-khoan".
        QTest::newRow("API base") << true << u"https://may2.tavirelo.vn/api"_s << u"https://may2.tavirelo.vn/api/dieu-khoan"_s;
    }
    void theAddressFollowsTheApiOrigin() {
        QFETCH(bool, loaded);
        QFETCH(QString, apiBase);
        QFETCH(QString, url);
        // An empty apiBase column stands for no base at all, so both of the first two rows pass
        // nullopt and differ only in the second argument.
        TermsStand stand(apiBase.isEmpty() ? std::nullopt : std::optional(apiBase), !loaded);
        QCOMPARE(stand.url(), std::optional(url));
    }

    void termsUrlForNormalisesTheBase_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        // The base's trailing slash must not be doubled when the path is added.
        QTest::newRow("trailing slash") << u"https://api.tavirelo.vn/"_s << u"https://api.tavirelo.vn/dieu-khoan"_s;
        QTest::newRow("upper-case host") << u"https://API.Tavirelo.vn"_s << u"https://api.tavirelo.vn/dieu-khoan"_s;
        // An empty url column means that no address is expected: a plain http base is refused
        // rather than upgraded to https.
        QTest::newRow("http") << u"http://api.tavirelo.vn"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void termsUrlForNormalisesTheBase() {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(auth::termsUrlFor(base), url.isEmpty() ? std::nullopt : std::optional(url));
    }

    // Only an https address on the default port without user information reaches the launcher.
    void openTermsUrlChecksTheAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("answer");
        // Whether the launcher was called and what the caller is told are separate: a launcher
        // that refuses or throws was still handed the address, so launched is true while opened is
        // false.
        QTest::addColumn<bool>("launched");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened") << u"https://api.tavirelo.vn/dieu-khoan"_s << int(LauncherAnswer::yes) << true << true;
        QTest::newRow("launcher says no") << u"https://api.tavirelo.vn/dieu-khoan"_s << int(LauncherAnswer::no) << true << false;
        QTest::newRow("launcher throws") << u"https://api.tavirelo.vn/dieu-khoan"_s << int(LauncherAnswer::throws) << true << false;
        // From here on the launcher would answer yes, so a false result can only come from the
        // check of the address, and the launcher must not be called at all.
        QTest::newRow("http") << u"http://api.tavirelo.vn/dieu-khoan"_s << int(LauncherAnswer::yes) << false << false;
        QTest::newRow("user information") << u"https://ai@api.tavirelo.vn/dieu-khoan"_s << int(LauncherAnswer::yes) << false << false;
        QTest::newRow("other port") << u"https://api.tavirelo.vn:8443/dieu-khoan"_s << int(LauncherAnswer::yes) << false << false;
        QTest::newRow("no host") << u"dieu-khoan"_s << int(LauncherAnswer::yes) << false << false;
    }
    void openTermsUrlChecksTheAddress() {
        QFETCH(QString, url);
        QFETCH(int, answer);
        QFETCH(bool, launched);
        QFETCH(bool, opened);
        TermsStand stand;
        stand.answer = LauncherAnswer(answer);
        // In the "launcher throws" row the exception has to end inside openTermsUrl and become
        // false; the test has no handler of its own.
        const bool result = test::waitForTask(auth::openTermsUrl(url, stand.scope->read(auth::termsUrlLauncherProvider)));
        QCOMPARE(result, opened);
        QCOMPARE(stand.opened.size(), launched ? 1 : 0);
    }

    void aBrowserThatDoesNotOpenLeavesTheAddressInASnackBar_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("snack");
        QTest::newRow("opened") << int(LauncherAnswer::yes) << false;
        QTest::newRow("no") << int(LauncherAnswer::no) << true;
        QTest::newRow("throws") << int(LauncherAnswer::throws) << true;
    }
    void aBrowserThatDoesNotOpenLeavesTheAddressInASnackBar() {
        QFETCH(int, answer);
        QFETCH(bool, snack);
        TermsStand stand;
        stand.answer = LauncherAnswer(answer);
        stand.openPage({1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.call("openTermsInBrowser");
        QTRY_COMPARE(stand.opened, QStringList{test::kBuiltInOrigin + u"/dieu-khoan"_s});
        if (snack) {
            QTRY_VERIFY(stand.find(u"kx-snack-bar"_s));
            QCOMPARE(stand.find(u"kx-snack-bar"_s)->property("text").toString(),
                     u"Không mở được trình duyệt. Mở trang trên máy khác: "_s + test::kBuiltInOrigin + u"/dieu-khoan"_s);
        } else {
            // An absence can't be polled for, so the test gives the snack bar 100 ms to appear and
            // then looks once.
            QTest::qWait(100);
            QCOMPARE(stand.find(u"kx-snack-bar"_s), nullptr);
        }
    }

    void theTvDialogFocusesCloseAndShowsTheShortAddress() {
        TermsStand stand;
        stand.openPage({1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.call("openTermsOnTv");
        QTRY_VERIFY(stand.find(u"tv-terms-close"_s));
        QQuickItem* close = stand.find(u"tv-terms-close"_s);
        // Close needs the focus before the Return key below is sent, since that key goes to
        // whatever item is focused.
        QTRY_VERIFY(close->hasActiveFocus());
        QCOMPARE(stand.find(u"tv-terms-url"_s)->property("text").toString(), u"api.tavirelo.vn/dieu-khoan"_s);
        // The text to read drops the scheme, but the QR code carries the full address, which a
        // phone needs to open it as a link.
        QCOMPARE(stand.find(u"tv-qr"_s)->property("text").toString(), test::kBuiltInOrigin + u"/dieu-khoan"_s);
        // The QPointer turns null once the item is destroyed, which tells a dialog that is really
        // gone from one that can merely no longer be found. The plain pointer must not be used
        // after the key press.
        const QPointer<QQuickItem> shownClose(close);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(stand.find(u"tv-terms-close"_s), nullptr);
        // The closed dialog removes itself, which ends the call that showed it.
        QTRY_VERIFY(!shownClose);
        QVERIFY(stand.opened.isEmpty());
    }

    void shortUrlRemovesOnlyALeadingLowerCaseScheme_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << u"https://a.vn/dieu-khoan"_s << u"a.vn/dieu-khoan"_s;
        QTest::newRow("upper case") << u"HTTPS://a.vn/x"_s << u"HTTPS://a.vn/x"_s;
        QTest::newRow("inside") << u"xhttps://a.vn"_s << u"xhttps://a.vn"_s;
    }
    void shortUrlRemovesOnlyALeadingLowerCaseScheme() {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(auth::TermsLink().shortUrl(url), shown);
    }
};

// The window tests need a GUI application, so the guiless main won't do here.
QTEST_MAIN(TestTermsLink)
#include "tst_terms_link.moc"
