// The sign-in flow against the local stand-in over real sockets, with a view the test stands in for: the
// device-limit refusal, an account waiting for deletion, the security-question step, a rate limit, and the
// move away from the sign-in page.

#include "../../data/session/session_stand.h"
#include "features/auth/sign_in_flow.h"
#include "features/auth/sign_in_flow_state.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::SessionStand;
using test::waitForTask;

namespace {

const QString kDeletePath = u"/api/v1/me/delete-request"_s;

// Stands in for the page: it records each navigation and question instead of acting on it, and the
// tests set its fields to choose what the flow sees.
class FakeView final : public ViewContext {
public:
    bool mounted() const override { return shown; }
    std::optional<QString> location() const override { return at; }
    void push(const QString& location) override { pushed << location; }
    void go(const QString& location) override { went << location; }
    QCoro::Task<bool> confirm(ConfirmQuestion question) override {
        asked << question;
        // Answers are used up in order, and once the list is empty the reply is no. A test that
        // queues nothing therefore declines.
        co_return answers.isEmpty() ? false : answers.takeFirst();
    }

    bool shown = true;
    std::optional<QString> at = u"/dang-nhap"_s;
    QList<bool> answers;
    QStringList pushed;
    QStringList went;
    QList<ConfirmQuestion> asked;
};

struct FlowStand {
    SessionStand session;
    // The stand holds its own share of the view, so the records can still be read after the flow
    // has finished.
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();

    FlowStand() { session.settled(); }
    // Runs the whole flow to its end. A returned text is the message to show; nullopt means there
    // is none, which covers a finished sign-in as well as a move to the device-limit page.
    std::optional<QString> submit(const QString& login, std::optional<QString> from = std::nullopt) {
        return waitForTask(submitLogin(view, *session.scope, from, login, AuthStand::kPassword));
    }
    AuthStand& s() { return session.s; }
};

}  // namespace

// Each test that runs the flow builds its own FlowStand, so forced refusals and request counts
// start fresh.
class TestSignInFlow : public QObject {
    Q_OBJECT
private slots:
    void aDeviceLimitKeepsTheSignInAndOpensTheDeviceLimitPage_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("pushed");
        // The whole origin is encoded as one value. With a bare "&", tap=1 would become a
        // parameter of the device-limit page and be lost from the way back.
        QTest::newRow("with from") << u"/xem?phim=a&tap=1"_s << u"/gioi-han-thiet-bi?from=%2Fxem%3Fphim%3Da%26tap%3D1"_s;
        QTest::newRow("without from") << QString() << u"/gioi-han-thiet-bi"_s;
    }
    void aDeviceLimitKeepsTheSignInAndOpensTheDeviceLimitPage() {
        QFETCH(QString, from);
        QFETCH(QString, pushed);
        FlowStand f;
        const QString email = f.s().newAccount();
        f.s().refuse(AuthStand::kLoginPath, u"DEVICE_LIMIT"_s, {{"devices", 3}});
        // The data column holds a plain QString, so an empty one stands for a missing origin.
        QCOMPARE(f.submit(email, from.isEmpty() ? std::nullopt : std::optional(from)), std::nullopt);
        QCOMPARE(f.view->pushed, QStringList{pushed});
        // The refused sign-in leaves the session signed out, but the login, the password and the
        // device list stay in the scope for the next page. The three devices come from the refusal
        // set above, and the first of them is the existing device.
        const std::optional<PendingDeviceLimit> pending = f.session.scope->read(pendingDeviceLimitProvider);
        QVERIFY(pending);
        QCOMPARE(pending->login, email);
        QCOMPARE(pending->password, AuthStand::kPassword);
        QCOMPARE(pending->devices.size(), 3);
        QCOMPARE(pending->existingDevice, pending->devices.first());
        QVERIFY(std::holds_alternative<SignedOut>(f.session.now()));
    }

    void aClosedViewIsNotNavigated() {
        FlowStand f;
        const QString email = f.s().newAccount();
        f.s().refuse(AuthStand::kLoginPath, u"DEVICE_LIMIT"_s);
        // Only navigation depends on the view being shown: the pending sign-in is still stored,
        // while neither the push nor the later goAfterSignIn reaches the view.
        f.view->shown = false;
        QCOMPARE(f.submit(email, u"/da-tai"_s), std::nullopt);
        QVERIFY(f.view->pushed.isEmpty());
        QVERIFY(f.session.scope->read(pendingDeviceLimitProvider));
        goAfterSignIn(f.view, *f.session.scope);
        QVERIFY(f.view->went.isEmpty());
    }

    void decliningToCancelTheDeletionKeepsItPending() {
        FlowStand f;
        const QString email = f.s().newAccount({{"deletionPending", true}});
        f.view->answers = {false};
        QCOMPARE(f.submit(email), u"Tài khoản đang chờ xóa. Đăng nhập lại và chọn \"Hủy yêu cầu xóa\" nếu đổi ý."_s);
        QCOMPARE(f.view->asked.size(), 1);
        QCOMPARE(f.view->asked.first().title, u"Hủy yêu cầu xóa tài khoản?"_s);
        QCOMPARE(f.view->asked.first().confirmLabel, u"Hủy yêu cầu xóa"_s);
        QCOMPARE(f.view->asked.first().cancelLabel, u"Để nguyên"_s);
        // The expected day is seven days ahead, turned into local time before formatting because
        // the date can differ: 20:00 UTC is already 03:00 on the next day at UTC+7.
        const QString day = QDateTime::currentDateTimeUtc().addDays(7).toLocalTime().toString(u"dd/MM/yyyy"_s);
        QCOMPARE(f.view->asked.first().message,
                 u"Tài khoản đang chờ xóa vào ngày "_s + day + u". Hủy yêu cầu để tiếp tục dùng tài khoản này."_s);
        QCOMPARE(f.s().server.requestCount(kDeletePath, "DELETE"), 0);
    }

    void confirmingCancelsTheDeletionAndSignsInAgain() {
        FlowStand f;
        const QString email = f.s().newAccount({{"deletionPending", true}});
        f.view->answers = {true};
        // The spaces around the address check trimming: the body of the DELETE must hold the bare
        // e-mail.
        QCOMPARE(f.submit(u"  "_s + email + u" "_s), std::nullopt);
        QCOMPARE(f.s().server.requestCount(kDeletePath, "DELETE"), 1);
        const QJsonObject body = f.s().server.lastRequestBody(kDeletePath, "DELETE");
        QCOMPARE(body.value("email").toString(), email);
        QCOMPARE(body.value("password").toString(), AuthStand::kPassword);
        // Nobody is signed in at this point, so the request proves the account by the e-mail and
        // password in its body and carries no authorization header.
        QVERIFY(!f.s().server.lastRequest(kDeletePath, "DELETE").value("headers").toObject().contains("authorization"));
        // One sign-in is refused and the second follows the withdrawal, without the user
        // submitting again.
        QCOMPARE(f.s().server.requestCount(AuthStand::kLoginPath), 2);
        QVERIFY(std::holds_alternative<SignedIn>(f.session.now()));
    }

    void aSecondDeletionRefusalIsShownWithoutASecondQuestion() {
        FlowStand f;
        const QString email = f.s().newAccount({{"deletionPending", true}});
        // The account really is pending, so the withdrawal succeeds, yet the forced refusal also
        // hits the second sign-in.
        f.s().refuse(AuthStand::kLoginPath, u"ACCOUNT_DELETION_PENDING"_s, {{"times", 2}});
        // Two yes answers are queued so that a flow asking again would get a reply and show up as
        // a second entry in asked. The flow has to stop after one question and two sign-ins.
        f.view->answers = {true, true};
        const std::optional<QString> error = f.submit(email);
        QVERIFY(error && error->startsWith(u"Tài khoản"_s));
        // The user did agree to cancel, so the text for a declined question must not appear here.
        QVERIFY(*error != u"Tài khoản đang chờ xóa. Đăng nhập lại và chọn \"Hủy yêu cầu xóa\" nếu đổi ý."_s);
        QCOMPARE(f.view->asked.size(), 1);
        QCOMPARE(f.s().server.requestCount(AuthStand::kLoginPath), 2);
    }

    void aFailedCancellationIsShown() {
        FlowStand f;
        const QString email = f.s().newAccount();
        f.s().refuse(AuthStand::kLoginPath, u"ACCOUNT_DELETION_PENDING"_s);  // nothing to withdraw: 404
        f.view->answers = {true};
        QCOMPARE(f.submit(email), u"Không có yêu cầu xóa tài khoản nào."_s);
        // When the withdrawal fails, its own message is returned and no second sign-in is tried,
        // so the count stays at one.
        QCOMPARE(f.s().server.requestCount(AuthStand::kLoginPath), 1);
    }

    void theSecurityQuestionStepKeepsThePassword_data() {
        QTest::addColumn<bool>("mustChangePassword");
        QTest::newRow("question only") << false;
        QTest::newRow("password change too") << true;
    }
    void theSecurityQuestionStepKeepsThePassword() {
        QFETCH(bool, mustChangePassword);
        FlowStand f;
        const QString email =
            f.s().newAccount({{"needsSecurityQuestion", true}, {"mustChangePassword", mustChangePassword}});
        QCOMPARE(f.submit(email), std::nullopt);
        f.session.scope->flush();
        // The typed password is kept for the security-question step only when that is the sole
        // step left. If the password must change too, nothing is remembered.
        QCOMPARE(f.session.scope->read(recentPasswordProvider),
                 mustChangePassword ? std::nullopt : std::optional(AuthStand::kPassword));
    }

    void aRateLimitTellsTheWait() {
        FlowStand f;
        const QString email = f.s().newAccount();
        f.s().refuse(AuthStand::kLoginPath, u"RATE_LIMITED"_s, {{"retryAfterSec", 90}});
        // 90 seconds are 1.5 minutes and are shown as 2; showing 1 would send the user back too
        // early.
        QCOMPARE(f.submit(email), u"Bạn thử quá nhiều lần. Thử lại sau 2 phút."_s);
    }

    void afterSigningInTheViewGoesWhereItCameFrom_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("target");
        QTest::newRow("from") << u"/dang-nhap?from=%2Fda-tai"_s << u"/da-tai"_s;
        QTest::newRow("no from") << u"/dang-nhap"_s << u"/"_s;
    }
    void afterSigningInTheViewGoesWhereItCameFrom() {
        QFETCH(QString, location);
        QFETCH(QString, target);
        FlowStand f;
        f.view->at = location;
        // The origin is read from the view's location, as a page would do it. Submitting does not
        // call go itself; the separate goAfterSignIn does, so went holds exactly one target, and
        // "/" when there is no origin.
        QCOMPARE(f.submit(f.s().newAccount(), currentFrom(*f.view)), std::nullopt);
        goAfterSignIn(f.view, *f.session.scope);
        QCOMPARE(f.view->went, QStringList{target});
    }

    void readsFrom() {
        FakeView view;
        // A from parameter without a value counts as no origin, the same as a view without a
        // location. The next case shows that the parameter need not come first and is returned
        // decoded.
        view.at = u"/dang-nhap?from="_s;
        QCOMPARE(currentFrom(view), std::nullopt);
        view.at = u"/dang-nhap?x=1&from=%2Fda-tai"_s;
        QCOMPARE(currentFrom(view), std::optional(u"/da-tai"_s));
        view.at = std::nullopt;
        QCOMPARE(currentFrom(view), std::nullopt);
    }
};

// No window is opened here, so a core application with its event loop is enough for the sockets
// and tasks.
QTEST_GUILESS_MAIN(TestSignInFlow)
#include "tst_sign_in_flow.moc"
