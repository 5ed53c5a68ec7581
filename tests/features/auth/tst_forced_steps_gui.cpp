// The steps after a sign-in in a real window: the device-limit page (with its slots, and without a refused
// sign-in), the security question and the forced password change, each on desktop, phone and TV, saved as
// screenshots.

#include "features/auth/sign_in_flow_state.h"
#include "login_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LoginScreenStand;

// Opens the pages that can hold a user up after a sign-in and saves a picture of each in three
// window layouts. A row's name steers the whole run: its prefix picks the account or the refused
// sign-in to prepare, its full value decides whether a form is submitted, and the picture is saved
// under it. Accounts are prepared before the window opens, while the device-limit data is set
// afterwards and its page is then reached by route.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

namespace {

// The blank goes into the row's tag and the underscore into its name: "device_limit" gives the tag
// "device_limit phone" and the name "device_limit_phone". The branches in screenshots() match on
// these names, so changing a suffix here makes them skip their steps without any failure.
void addLayouts(const QString& name) {
    QTest::newRow(qPrintable(name + u" desktop"_s)) << layout::DeviceKind::desktop << QSize(1280, 720) << name + u"_desktop"_s;
    QTest::newRow(qPrintable(name + u" phone"_s)) << layout::DeviceKind::handheld << QSize(400, 820) << name + u"_phone"_s;
    QTest::newRow(qPrintable(name + u" tv"_s)) << layout::DeviceKind::tv << QSize(1280, 720) << name + u"_tv"_s;
}

}  // namespace

class TestForcedStepsGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        addLayouts(u"device_limit"_s);
        addLayouts(u"device_limit_empty"_s);
        addLayouts(u"security_question"_s);
        addLayouts(u"force_password"_s);
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        LoginScreenStand stand(kind);
        if (name.startsWith(u"security_question"_s))
            stand.session.signedInEarlier(stand.session.s.newAccount({{"needsSecurityQuestion", true}}));
        if (name.startsWith(u"force_password"_s))
            stand.session.signedInEarlier(stand.session.s.newAccount({{"mustChangePassword", true}}));
        stand.open(u"/"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (name.startsWith(u"device_limit"_s)) {
            // Both device-limit sets share the prefix, so "device_limit_empty_tv" gets here too,
            // leaves the provider alone and still goes to the page.
            if (!name.contains(u"empty"_s)) {
                const QDateTime now = stand.session.s.clock.nowUtc();
                // Set before the route changes, so that the refused sign-in is already there when
                // the page opens.
                stand.scope->notifier(auth::pendingDeviceLimitProvider)
                    ->set({u"ban@tavirelo.test"_s, u"mat-khau-1"_s,
                           {u"desktop"_s, u"Laptop văn phòng"_s, u"windows"_s, now.addDays(-3)},
                           {{u"phone"_s, u"iPhone của Khang"_s, u"ios"_s, now.addSecs(-3600)},
                            {u"desktop"_s, u"Laptop văn phòng"_s, u"windows"_s, now.addDays(-3)}}});
            }
            stand.appRouter->go(u"/gioi-han-thiet-bi"_s);
        }
        QTest::qWait(400);  // the fonts, the logo and the questions settle
        if (name == u"security_question_desktop"_s || name == u"security_question_phone"_s) {
            stand.click(u"auth-submit"_s);
            QCOMPARE(stand.fieldError(u"answer"_s), u"Vui lòng nhập câu trả lời."_s);
        }
        // Only the new password is filled in before the press, so the picture shows the form after
        // an incomplete submission.
        if (name == u"force_password_desktop"_s || name == u"force_password_phone"_s) {
            stand.find(u"force-pw-form"_s)->setProperty("nextText", u"ngan"_s);
            stand.click(u"chpw-submit"_s);
        }
        if (kind == layout::DeviceKind::tv) {
            // The first control takes the focus, as the app's focus guard hands it to a routed page.
            stand.view->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(stand.view.get()));
            // Names that find nothing on the present page are passed over; if several were found,
            // the last would keep the focus.
            for (const QString& first : {u"auth-replace-device"_s, u"auth-tv-login"_s, u"auth-tv-question"_s, u"force-pw-recheck"_s}) {
                if (QQuickItem* control = stand.find(first)) control->forceActiveFocus();
            }
        }
        QTest::qWait(100);
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestForcedStepsGui)
#include "tst_forced_steps_gui.moc"
