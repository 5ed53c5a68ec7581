// The authentication repository against the local stand-in over real sockets: sign-in with its device
// conflicts and limits, registration, sign-out and device removal, the password change and its unknown
// outcomes, security questions and password recovery. Delays and time-outs run on a virtual clock.

#include "auth_stand.h"
#include "data/auth/auth_records.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using network::ApiException;
using network::SignOutReason;
using test::AuthStand;
using test::failureOf;
using test::waitForTask;

// Lets a QVariant carry the enum, which reasons() needs to unpack the spy's arguments. The macro
// has to stand at global scope, before the first use of the type in a QVariant.
Q_DECLARE_METATYPE(tavirelo::network::SignOutReason)

namespace {

const QString kChangePath = QStringLiteral("/api/v1/auth/change-password");
const QString kSuggestedPath = QStringLiteral("/api/v1/auth/suggested-questions");
const QString kResetPath = QStringLiteral("/api/v1/auth/forgot/reset");

// The reasons announced, as "SignOutReason.manual".
QStringList reasons(const QSignalSpy& spy) {
    QStringList list;
    for (const QList<QVariant>& call : spy) list.append(network::toString(call.first().value<SignOutReason>()));
    return list;
}

// Compared with reasons(), a one-element list also fails when a second announcement has been
// recorded by then.
QStringList onlyReason(SignOutReason reason) {
    return {network::toString(reason)};
}

// Only the id and the name differ from the test device. The type stays desktop, so the service
// sees a second device competing for the same slot.
device::DeviceIdentity otherDesktop() {
    device::DeviceIdentity device = test::testDeviceIdentity();
    device.deviceId = QStringLiteral("Other7desktop0XYZ");
    device.name = QStringLiteral("Máy tính ở nhà");
    return device;
}

}  // namespace

class TestAuthRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthStand> s_;

    // Signs the account in on a phone, outside the repository; gives the phone's access token.
    QByteArray signInPhone(const QString& email) {
        // A network manager of its own keeps this sign-in away from s_->api, so the desktop's
        // tokens in the store stay as they are.
        QNetworkAccessManager network;
        QNetworkRequest request = s_->server.request(QStringLiteral("/api/v1/auth/login"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The type phone lets this device sign in beside the desktop instead of meeting the device
        // limit.
        const QJsonObject body{{"email", email},
                               {"password", AuthStand::kPassword},
                               {"device", QJsonObject{{"deviceId", "phone-0001-yen"}, {"type", "phone"}, {"platform", "android"},
                                                      {"name", "Điện thoại của Yến"}, {"appVersion", "1.0.59"}}}};
        const test::HttpResult answer = test::sendAndWait(network, request, "POST", QJsonDocument(body).toJson());
        // A refused sign-in has no accessToken and gives an empty array; the callers notice
        // through the device count or the number of devices signed out.
        return answer.json().value("accessToken").toString().toUtf8();
    }

    // The error code /auth/me answers for an access token, or "" when it answers.
    QString meWith(const QByteArray& access) {
        // The header is built by hand, so a token can still be tried after the store has dropped
        // it or when it belongs to the phone.
        QNetworkAccessManager network;
        QNetworkRequest me = s_->server.request(QStringLiteral("/api/v1/auth/me"));
        me.setRawHeader("Authorization", "Bearer " + access);
        return test::sendAndWait(network, me).errorCode();
    }

    // Signs in a new account of this run; gives its e-mail address.
    QString signedInAccount(const QJsonObject& extra = {}) {
        // The extra fields override the defaults of newAccount(). Afterwards the store holds this
        // account's tokens, on which later calls through s_->auth depend.
        const QString email = s_->newAccount(extra);
        waitForTask(s_->auth.login(email, AuthStand::kPassword));
        return email;
    }

private slots:
    // QSignalSpy can record an argument of a custom type only once that type is registered, so
    // this runs before the first spy is made.
    void initTestCase() { qRegisterMetaType<SignOutReason>(); }
    void init() {
        // QtTest calls init() for each data row as well, so request counts, queued refusals,
        // faults and tokens start afresh every time. If the check below fails, QtTest does not run
        // the test function.
        s_ = std::make_unique<AuthStand>();
        QVERIFY2(s_->server.isRunning(), qPrintable(s_->server.errorString()));
    }
    // Members go in reverse order of declaration: the repository first, then the client, the store
    // and the clock, and last the server they talk to.
    void cleanup() { s_.reset(); }

    void signInSendsTheDeviceRecordAndSavesTheTokens() {
        const QString email = s_->newAccount();
        // Blanks and capitals are added on purpose: the repository cuts the blanks but sends the
        // capitals, and the service finds the account and answers with the address as it was
        // registered.
        const AuthSession session = waitForTask(s_->auth.login(QStringLiteral("  ") + email.toUpper() + QStringLiteral(" "), AuthStand::kPassword));

        const QJsonObject sent = s_->server.lastRequestBody(AuthStand::kLoginPath, "POST");
        QCOMPARE(sent.value("email").toString(), email.toUpper());
        QCOMPARE(sent.value("password").toString(), AuthStand::kPassword);  // never trimmed
        QCOMPARE(sent.value("device").toObject(), test::testDeviceIdentity().toApiJson());
        // The flag is sent as an explicit false, not left out.
        QCOMPARE(sent.value("replaceDevice"), QJsonValue(false));
        QVERIFY(!s_->server.lastRequest(AuthStand::kLoginPath, "POST").value("headers").toObject().contains("authorization"));
        QCOMPARE(s_->tokens->current(), std::optional(session.tokens));
        QCOMPARE(session.device.type, QStringLiteral("desktop"));
        QCOMPARE(session.user.email, email);

        // These calls pass no token by hand, so they succeed only if the pair just saved is the
        // one the client uses.
        const MeResult me = waitForTask(s_->auth.me());
        QCOMPARE(me.user.id, session.user.id);
        QCOMPARE(me.deviceRowId, std::optional(session.device.id));
        const QList<AuthDevice> devices = waitForTask(s_->auth.devices());
        QCOMPARE(devices.size(), 1);
        QVERIFY(devices.first().current);
        QCOMPARE(devices.first().id, session.device.id);

        // Without its outer blanks it is a different password, and the service refuses it;
        // trimming in the client would therefore lock such users out.
        QCOMPARE(failureOf<ApiException>(s_->auth.login(email, AuthStand::kPassword.trimmed())).code(),
                 QStringLiteral("INVALID_CREDENTIALS"));
    }

    void aDeviceConflictIsAskedAgainOnceAfter300Ms() {
        const QString email = s_->newAccount();
        // A queued refusal answers one request: the first sign-in meets it and the repeat goes
        // through.
        s_->refuse(AuthStand::kLoginPath, QStringLiteral("DEVICE_CONFLICT"));
        QCoro::Task<AuthSession> signingIn = s_->auth.login(email, AuthStand::kPassword);
        // The timer has to exist before the clock moves. Advancing earlier would use up the time
        // first, and the repeat would then wait another full delay.
        QVERIFY(s_->waitForTimerDueIn(AuthRepository::kConflictRetryDelay));
        // One millisecond short of the delay nothing may be sent; the step to 300 below releases
        // the repeat.
        s_->clock.advance(std::chrono::milliseconds(299));
        QTest::qWait(50);
        QCOMPARE(s_->server.requestCount(AuthStand::kLoginPath), 1);
        s_->clock.advance(std::chrono::milliseconds(1));
        const AuthSession session = waitForTask(std::move(signingIn));
        QCOMPARE(s_->server.requestCount(AuthStand::kLoginPath), 2);
        // The repeat must carry the full body again, so the password has to outlive the pause.
        QCOMPARE(s_->server.lastRequestBody(AuthStand::kLoginPath, "POST").value("password").toString(), AuthStand::kPassword);
        QCOMPARE(s_->tokens->current(), std::optional(session.tokens));
    }

    void aConflictAfterTheRepeatSurfaces_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("code");
        QTest::newRow("conflict twice") << "DEVICE_CONFLICT" << "DEVICE_CONFLICT";
        QTest::newRow("conflict then limit") << "DEVICE_LIMIT" << "DEVICE_LIMIT";
        QTest::newRow("conflict then rate limit") << "RATE_LIMITED" << "RATE_LIMITED";
    }
    void aConflictAfterTheRepeatSurfaces() {
        QFETCH(QString, second);
        QFETCH(QString, code);
        const QString email = s_->newAccount();
        // The refusals are taken in the order they were queued, the conflict first and the row's
        // own second. The device count matters only to the row with the limit.
        s_->refuse(AuthStand::kLoginPath, QStringLiteral("DEVICE_CONFLICT"));
        s_->refuse(AuthStand::kLoginPath, second, {{"devices", 12}});
        QCoro::Task<AuthSession> signingIn = s_->auth.login(email, AuthStand::kPassword);
        QVERIFY(s_->waitForTimerDueIn(AuthRepository::kConflictRetryDelay));
        s_->clock.advance(AuthRepository::kConflictRetryDelay);
        try {
            waitForTask(std::move(signingIn));
            QFAIL("the sign-in succeeded");
        } catch (const DeviceLimitException& limit) {
            // Only the limit row may end in this handler; the other two must arrive as a plain
            // ApiException.
            QCOMPARE(code, QStringLiteral("DEVICE_LIMIT"));
            // Twelve listed: the first ten looked at, of which eight are of the known kinds.
            QCOMPARE(limit.devices.size(), 8);
            for (const ExistingDevice& device : limit.devices)
                QVERIFY(QStringList({"phone", "tv", "desktop"}).contains(device.type));
            QCOMPARE(limit.existingDevice.type, QStringLiteral("desktop"));
        } catch (const ApiException& error) {
            QCOMPARE(error.code(), code);
        }
        // Two requests in every row: a second conflict is not repeated once more, and neither is
        // any other refusal.
        QCOMPARE(s_->server.requestCount(AuthStand::kLoginPath), 2);
        QCOMPARE(s_->tokens->current(), std::nullopt);
    }

    void anotherDesktopHoldsTheSlotUntilReplaced() {
        const QString email = s_->newAccount();
        // It shares s_->api, and with it the token store and the request record; only the device
        // sent in the body differs.
        AuthRepository other(s_->api, otherDesktop(), s_->clock);
        const AuthSession first = waitForTask(other.login(email, AuthStand::kPassword));

        // The store still holds the other desktop's tokens here, but the service decides by the
        // device record in the body.
        const auto limit = failureOf<DeviceLimitException>(s_->auth.login(email, AuthStand::kPassword));
        QCOMPARE(limit.statusCode(), std::optional<int>(409));
        QCOMPARE(limit.existingDevice.name, QStringLiteral("Máy tính ở nhà"));
        QCOMPARE(limit.devices.size(), 1);
        QCOMPARE(s_->server.requestCount(AuthStand::kLoginPath), 2);  // no repeat: only a conflict is repeated

        // The last argument asks the service to give up the other desktop's slot, and it goes out
        // as replaceDevice.
        const AuthSession replacing = waitForTask(s_->auth.login(email, AuthStand::kPassword, true));
        QCOMPARE(s_->server.lastRequestBody(AuthStand::kLoginPath, "POST").value("replaceDevice"), QJsonValue(true));
        // A new row id together with a list of one shows that the old row was replaced, not
        // renamed or joined by a second one.
        QVERIFY(replacing.device.id != first.device.id);
        QCOMPARE(waitForTask(s_->auth.devices()).size(), 1);
    }

    void registrationSignsInAndATakenAddressIsRefused() {
        // Name, address and question lose their outer blanks before sending; the answer, like the
        // password, goes out exactly as typed.
        const AuthSession session = waitForTask(s_->auth.registerAccount(
            QStringLiteral(" Hoàng Yến "), QStringLiteral(" hoangyen@tavirelo.test "), AuthStand::kPassword,
            QStringLiteral(" Món ăn bạn ghét nhất? "), QStringLiteral(" Mắm tôm ")));
        const QJsonObject sent = s_->server.lastRequestBody(QStringLiteral("/api/v1/auth/register"), "POST");
        QCOMPARE(sent.value("name").toString(), QStringLiteral("Hoàng Yến"));
        QCOMPARE(sent.value("email").toString(), QStringLiteral("hoangyen@tavirelo.test"));
        QCOMPARE(sent.value("question").toString(), QStringLiteral("Món ăn bạn ghét nhất?"));
        QCOMPARE(sent.value("answer").toString(), QStringLiteral(" Mắm tôm "));
        QCOMPARE(sent.value("device").toObject(), test::testDeviceIdentity().toApiJson());
        QCOMPARE(session.user.name, QStringLiteral("Hoàng Yến"));
        QCOMPARE(s_->tokens->current(), std::optional(session.tokens));

        // The same address in capitals counts as taken, and the service's own message reaches the
        // caller.
        const auto taken = failureOf<ApiException>(s_->auth.registerAccount(
            QStringLiteral("Yến"), QStringLiteral("HOANGYEN@tavirelo.test"), AuthStand::kPassword, QStringLiteral("Câu?"), QStringLiteral("Đáp")));
        QCOMPARE(taken.code(), QStringLiteral("EMAIL_TAKEN"));
        QCOMPARE(taken.message(), QStringLiteral("Email này đã được sử dụng."));
    }

    void signingOutEndsTheSessionAndClearsTheTokens() {
        signedInAccount();
        // Copied before the sign-out empties the store; the last check needs it to ask the service
        // about the ended session.
        const QString access = s_->tokens->current()->accessToken;
        QSignalSpy announced(s_->tokens.get(), &network::TokenStore::signedOut);
        waitForTask(s_->auth.logout());
        QCOMPARE(s_->server.requestCount(QStringLiteral("/api/v1/auth/logout")), 1);
        QCOMPARE(s_->tokens->current(), std::nullopt);
        // QTRY_COMPARE keeps the event loop turning, so the check also holds when the signal
        // arrives after logout() has finished.
        QTRY_COMPARE(reasons(announced), onlyReason(SignOutReason::manual));

        // Without tokens nothing is sent and nothing announced.
        waitForTask(s_->auth.logout());
        QCOMPARE(s_->server.requestCount(QStringLiteral("/api/v1/auth/logout")), 1);
        // Real time for a late second announcement to show itself before the count is read.
        QTest::qWait(20);
        QCOMPARE(announced.count(), 1);

        // Clearing the store alone would leave the old token valid; this shows that the service
        // ended the session too.
        QCOMPARE(meWith(access.toUtf8()), QStringLiteral("SESSION_REVOKED"));
    }

    void anUnreachableServiceDelaysTheSignOutAtMost8Seconds_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("sign-out") << "/api/v1/auth/logout";
        // The trailing asterisk makes the fault match any row id, and the test takes it as the
        // sign to call removeDevice().
        QTest::newRow("removal of this device") << "/api/v1/auth/devices/*";
    }
    void anUnreachableServiceDelaysTheSignOutAtMost8Seconds() {
        QFETCH(QString, path);
        signedInAccount();
        const QString rowId = *waitForTask(s_->auth.me()).deviceRowId;
        s_->server.addFault({{"path", path}, {"kind", "delay"}, {"delayMs", 120000}});
        QCoro::Task<> signingOut = path.endsWith('*') ? s_->auth.removeDevice(rowId, true) : s_->auth.logout();
        // The request must be out before the clock moves, or the time-out would not be running
        // yet. It is counted under the real row id, since the pattern is no path that was
        // requested.
        QVERIFY(s_->waitForRequests(path.endsWith('*') ? QStringLiteral("/api/v1/auth/devices/") + rowId : path, 1));
        // One millisecond before the limit the tokens must still be there, which shows that they
        // are cleared on the time-out and not when the request starts.
        s_->clock.advance(AuthRepository::kSignOutTimeout - std::chrono::milliseconds(1));
        QCOMPARE(s_->tokens->current().has_value(), true);
        s_->clock.advance(std::chrono::milliseconds(1));
        // The task ends without an error although no answer came: signing out on this device does
        // not depend on the service.
        waitForTask(std::move(signingOut));
        QCOMPARE(s_->tokens->current(), std::nullopt);
    }

    void removingDevices() {
        const QString email = signedInAccount();
        const QByteArray phoneAccess = signInPhone(email);
        QList<AuthDevice> devices = waitForTask(s_->auth.devices());
        QCOMPARE(devices.size(), 2);
        // The list was asked for with the desktop's tokens, so of the two rows the phone is the
        // one not marked current.
        const auto phone = std::find_if(devices.cbegin(), devices.cend(), [](const AuthDevice& d) { return !d.current; });
        QCOMPARE(phone->type, QStringLiteral("phone"));
        QCOMPARE(phone->name, QStringLiteral("Điện thoại của Yến"));

        // With false only the service's row goes. The phone's session ends while this device keeps
        // its tokens.
        waitForTask(s_->auth.removeDevice(phone->id, false));
        QCOMPARE(waitForTask(s_->auth.devices()).size(), 1);
        QCOMPARE(meWith(phoneAccess), QStringLiteral("SESSION_REVOKED"));
        QVERIFY(s_->tokens->current());
        // A well-formed id the service does not know is its refusal, passed on; the tokens stay.
        QCOMPARE(failureOf<ApiException>(s_->auth.removeDevice(QStringLiteral("0123456789abcdef01234567"), false)).message(),
                 QStringLiteral("Không tìm thấy thiết bị"));
        QVERIFY(s_->tokens->current());

        QSignalSpy announced(s_->tokens.get(), &network::TokenStore::signedOut);
        // The inner call finishes before the removal starts, as it still needs the tokens. Passing
        // true makes the removal count as a sign-out, so the store is emptied and the reason is
        // manual.
        waitForTask(s_->auth.removeDevice(*waitForTask(s_->auth.me()).deviceRowId, true));
        QCOMPARE(s_->tokens->current(), std::nullopt);
        QTRY_COMPARE(reasons(announced), onlyReason(SignOutReason::manual));
    }

    // A valid id has 24 hexadecimal digits. The rows miss that by length, by a letter outside a to
    // f, or by being no id at all, with the flag for this device both on and off.
    void aMalformedDeviceIdSendsNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("current");
        QTest::newRow("23 digits") << "0123456789abcdef0123456" << false;
        QTest::newRow("25 digits, this device") << "0123456789abcdef012345678" << true;
        QTest::newRow("not hexadecimal") << "0123456789abcdef0123456g" << true;
        // Appended to /api/v1/auth/devices/ this would resolve to /api/v1/me/delete-request00, a
        // different call altogether, which is why the id is checked before a path is built.
        QTest::newRow("a path") << "../../me/delete-request00" << false;
        QTest::newRow("empty, this device") << "" << true;
    }
    void aMalformedDeviceIdSendsNothing() {
        QFETCH(QString, id);
        QFETCH(bool, current);
        signedInAccount();
        const std::optional<network::TokenPair> held = s_->tokens->current();
        // Forgets the sign-in requests, so that the empty list below speaks only of the removal.
        s_->server.resetRequests();
        const auto refused = failureOf<ApiException>(s_->auth.removeDevice(id, current));
        // The refusal is made locally but looks like the service's own for an unknown device, with
        // the same message and status 404, so callers need no second case.
        QCOMPARE(refused.code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(refused.message(), QStringLiteral("Không tìm thấy thiết bị"));
        QCOMPARE(refused.statusCode(), std::optional<int>(404));
        QVERIFY(refused.error().isEmpty());
        QCOMPARE(s_->server.admin("GET", QStringLiteral("/__admin/requests")).json().value("requests").toArray().size(), 0);
        // Even with the flag for this device set, a malformed id must not sign it out: the check
        // comes before the tokens are touched.
        QCOMPARE(s_->tokens->current(), held);
    }

    void aPasswordChangeSignsOutTheOtherDevices() {
        const QString email = signedInAccount();
        const QByteArray phoneAccess = signInPhone(email);
        // A copy, because the change puts a new pair in the store.
        const network::TokenPair before = *s_->tokens->current();

        const ChangePasswordResult result = waitForTask(s_->auth.changePassword(AuthStand::kPassword, QStringLiteral("Mới toanh 2025")));
        // The whole body is compared, so an extra field or a trimmed password would fail here.
        QCOMPARE(s_->server.lastRequestBody(kChangePath, "POST"),
                 QJsonObject({{"currentPassword", AuthStand::kPassword}, {"newPassword", "Mới toanh 2025"}}));
        // Just the phone is counted; the device that made the change stays signed in.
        QCOMPARE(result.otherDevicesSignedOut, 1);
        QVERIFY(s_->tokens->current()->refreshToken != before.refreshToken);
        QCOMPARE(meWith(phoneAccess), QStringLiteral("SESSION_REVOKED"));
        // Works only with the new pair, which the service accepts although the other session is
        // gone.
        waitForTask(s_->auth.me());
        // Signing in afresh with the new password shows that the service really took it, beyond
        // keeping the session alive.
        waitForTask(s_->auth.logout());
        waitForTask(s_->auth.login(email, QStringLiteral("Mới toanh 2025")));
    }

    // The first three rows leave open whether the password was changed, so the held tokens may be
    // worthless and are dropped. The last two are clear refusals: nothing changed and the tokens
    // stay.
    void aPasswordChangeOfUnknownOutcomeDropsTheTokens_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("currentPassword");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("cleared");
        const QJsonObject none;
        QTest::newRow("time-out") << QJsonObject{{"kind", "delay"}, {"delayMs", 120000}} << AuthStand::kPassword << "TIMEOUT" << true;
        // The code ERROR marks a row whose error code is not compared; what counts here is that
        // the tokens go.
        QTest::newRow("proxy page 503") << QJsonObject{{"kind", "status"}, {"status", 503}} << AuthStand::kPassword << "ERROR" << true;
        QTest::newRow("answer without tokens")
            << QJsonObject{{"kind", "status"}, {"status", 200}, {"body", QJsonObject{{"ok", true}}}} << AuthStand::kPassword
            << "BAD_RESPONSE" << true;
        QTest::newRow("wrong current password 400") << none << "sai mật khẩu" << "WRONG_PASSWORD" << false;
        QTest::newRow("rate limited") << QJsonObject{{"kind", "status"}, {"status", 429}} << AuthStand::kPassword << "RATE_LIMITED" << false;
    }
    void aPasswordChangeOfUnknownOutcomeDropsTheTokens() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, currentPassword);
        QFETCH(QString, code);
        QFETCH(bool, cleared);
        signedInAccount();
        const std::optional<network::TokenPair> held = s_->tokens->current();
        if (!fault.isEmpty()) {
            // The path is added here, after the sign-in, so the rows need to say only what goes
            // wrong.
            fault.insert("path", kChangePath);
            s_->server.addFault(fault);
        }
        QSignalSpy announced(s_->tokens.get(), &network::TokenStore::signedOut);
        QCoro::Task<ChangePasswordResult> changing = s_->auth.changePassword(currentPassword, QStringLiteral("Mới toanh 2025"));
        // Only the delayed answer needs virtual time, and its request must be on the way first.
        // The 31 seconds are enough to reach the client's time-out.
        if (fault.value("kind") == "delay") {
            QVERIFY(s_->waitForRequests(kChangePath, 1));
            s_->clock.advance(std::chrono::seconds(31));
        }
        const auto error = failureOf<ApiException>(std::move(changing));
        if (code != "ERROR") QCOMPARE(error.code(), code);
        if (code == "BAD_RESPONSE") QCOMPARE(error.message(), QStringLiteral("Phản hồi đổi mật khẩu không hợp lệ."));
        if (cleared) {
            QCOMPARE(s_->tokens->current(), std::nullopt);
            // The reason is revoked, unlike after logout(), because nobody asked to be signed out.
            QTRY_COMPARE(reasons(announced), onlyReason(SignOutReason::revoked));
        } else {
            QCOMPARE(s_->tokens->current(), held);
            // An absence can be checked only after waiting: a wrong announcement gets real time to
            // arrive.
            QTest::qWait(20);
            QCOMPARE(announced.count(), 0);
        }
    }

    // The repository's own list replaces an empty list, a 502, a dropped connection and a body
    // that is no JSON. A 404 is passed on as an error instead.
    void suggestedQuestions_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("code");
        const QStringList fallback = AuthRepository::fallbackQuestions();
        // An empty list with an empty code marks the row that expects the service's own questions,
        // which the test checks by their number and the last one.
        QTest::newRow("the service's") << QJsonObject() << QStringList() << QString();
        // The blank string and the number are dropped, and the one usable question is enough to
        // keep the fallback away.
        QTest::newRow("blank, number and one question")
            << QJsonObject{{"kind", "status"}, {"status", 200}, {"body", QJsonObject{{"questions", QJsonArray{" ", 4, "Tên đội bóng bạn yêu?"}}}}}
            << QStringList{"Tên đội bóng bạn yêu?"} << QString();
        QTest::newRow("empty list") << QJsonObject{{"kind", "status"}, {"status", 200}, {"body", QJsonObject{{"questions", QJsonArray()}}}}
                                    << fallback << QString();
        QTest::newRow("proxy page 502") << QJsonObject{{"kind", "status"}, {"status", 502}} << fallback << QString();
        QTest::newRow("no answer") << QJsonObject{{"kind", "drop"}} << fallback << QString();
        QTest::newRow("not JSON") << QJsonObject{{"kind", "status"}, {"status", 200}, {"body", "<html>"}, {"contentType", "application/json"}}
                                  << fallback << QString();
        QTest::newRow("404 passed on") << QJsonObject{{"kind", "status"}, {"status", 404}} << QStringList() << "NOT_FOUND";
    }
    void suggestedQuestions() {
        QFETCH(QJsonObject, fault);
        QFETCH(QStringList, questions);
        QFETCH(QString, code);
        if (!fault.isEmpty()) {
            fault.insert("path", kSuggestedPath);
            s_->server.addFault(fault);
        }
        if (!code.isEmpty()) {
            // An expected error ends the test here, as there is no list to compare.
            QCOMPARE(failureOf<ApiException>(s_->auth.suggestedQuestions()).code(), code);
            return;
        }
        const QStringList read = waitForTask(s_->auth.suggestedQuestions());
        if (questions.isEmpty()) {
            QCOMPARE(read.size(), 8);
            QCOMPARE(read.last(), QStringLiteral("Bộ phim hoạt hình bạn xem đi xem lại nhiều nhất?"));
        } else {
            QCOMPARE(read, questions);
        }
        QVERIFY(!s_->server.lastRequest(kSuggestedPath, "GET").value("headers").toObject().contains("authorization"));
    }

    void theSecurityQuestionIsReadAndSet() {
        // Empty texts override the defaults of newAccount(), which gives an account without a
        // security question.
        signedInAccount({{"question", ""}, {"answer", ""}});
        SecurityQuestionInfo info = waitForTask(s_->auth.securityQuestion());
        // The unset question reads as no value, while the suggestions come along in the same
        // answer.
        QCOMPARE(info.question, std::nullopt);
        QCOMPARE(info.suggestions.size(), 8);
        QCOMPARE(failureOf<ApiException>(s_->auth.setSecurityQuestion(QStringLiteral("sai"), QStringLiteral("Câu?"), QStringLiteral("Đáp"))).code(),
                 QStringLiteral("WRONG_PASSWORD"));
        // The question is trimmed before sending; the answer and the password keep their blanks,
        // as the body below shows.
        waitForTask(s_->auth.setSecurityQuestion(AuthStand::kPassword, QStringLiteral("  Biệt danh hồi nhỏ của bạn? "), QStringLiteral(" Tí ")));
        QCOMPARE(s_->server.lastRequestBody(QStringLiteral("/api/v1/auth/security-question"), "PUT"),
                 QJsonObject({{"currentPassword", AuthStand::kPassword}, {"question", "Biệt danh hồi nhỏ của bạn?"}, {"answer", " Tí "}}));
        info = waitForTask(s_->auth.securityQuestion());
        QCOMPARE(info.question, std::optional<QString>(QStringLiteral("Biệt danh hồi nhỏ của bạn?")));
        // Once a question is set, the service no longer asks for one.
        QVERIFY(!waitForTask(s_->auth.me()).needsSecurityQuestion);
    }

    void recoveringThePassword() {
        const QString email = s_->newAccount();
        QCOMPARE(waitForTask(s_->auth.forgotQuestion(QStringLiteral(" ") + email + QStringLiteral(" "))).question,
                 QStringLiteral("Tên con vật nuôi đầu tiên của bạn?"));
        // The address goes out without the blanks given above, and nothing else is sent with it.
        QCOMPARE(s_->server.lastRequestBody(QStringLiteral("/api/v1/auth/forgot/question"), "POST"), QJsonObject({{"email", email}}));

        const auto wrong = failureOf<ApiException>(s_->auth.forgotReset(email, QStringLiteral("Chó Vàng"), QStringLiteral("Mật khẩu mới 1")));
        QCOMPARE(wrong.code(), QStringLiteral("WRONG_ANSWER"));
        QCOMPARE(wrong.message(), QStringLiteral("Câu trả lời không đúng."));

        s_->refuse(kResetPath, QStringLiteral("ANSWER_LOCKED"), {{"retryAfterSec", 840}});
        // The answer is right this time, so the failure comes from the queued refusal alone. Its
        // 840 seconds must reach the caller through the exception's own type.
        const auto locked = failureOf<AnswerLockedException>(s_->auth.forgotReset(email, AuthStand::kAnswer, QStringLiteral("Mật khẩu mới 1")));
        QCOMPARE(locked.retryAfterSec(), std::optional<int>(840));
        QCOMPARE(locked.statusCode(), std::optional<int>(429));

        // Whoever is signed in on this device is signed out by a reset.
        signedInAccount();
        QSignalSpy announced(s_->tokens.get(), &network::TokenStore::signedOut);
        // The answer goes out as typed, with a leading blank and in small letters, and the service
        // still accepts it for "Mèo Mướp".
        waitForTask(s_->auth.forgotReset(QStringLiteral(" ") + email, QStringLiteral(" mèo mướp"), QStringLiteral("Mật khẩu mới 1")));
        QCOMPARE(s_->server.lastRequestBody(kResetPath, "POST"),
                 QJsonObject({{"email", email}, {"answer", " mèo mướp"}, {"newPassword", "Mật khẩu mới 1"},
                              {"deviceId", test::testDeviceIdentity().deviceId}}));
        // The account signed in here is not the one being reset, yet its tokens go too.
        QCOMPARE(s_->tokens->current(), std::nullopt);
        QTRY_COMPARE(reasons(announced), onlyReason(SignOutReason::manual));
        // The new password opens the first account, so the reset took effect on the service and
        // not only on this device.
        waitForTask(s_->auth.login(email, QStringLiteral("Mật khẩu mới 1")));

        s_->server.addFault({{"path", "/api/v1/auth/forgot/question"}, {"kind", "status"}, {"status", 200}, {"body", QJsonObject{}}});
        // An answer without a question gives an empty text, not an error, so callers must be ready
        // for it.
        QCOMPARE(waitForTask(s_->auth.forgotQuestion(email)).question, QString());
    }
};

// Starts a QCoreApplication without a window system, which gives the sockets and signals their
// event loop.
QTEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
