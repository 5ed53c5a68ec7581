// The TV sign-in by code against the local stand-in over real sockets: the code request and its polls with
// every refusal, the look-up and approval from a signed-in device, and a whole sign-in through the view
// model and the session controller, whose output never shows the poll secret or the tokens.

#include "data/account/tv_code.h"
#include "data/session/session_stand.h"
#include "features/tv_login/tv_code_api.h"
#include "features/tv_login/tv_login_model.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::tv;
using namespace std::chrono_literals;
using network::ApiException;
using std::chrono::milliseconds;
using test::DevServer;
using test::failureOf;
using test::SessionStand;
using test::waitForTask;

namespace {

// Serves both calls: the code request posts to this path, and a poll goes to the same path with
// "/" and the code appended.
const QString kCodePath = QStringLiteral("/api/v1/tv/code");

// A Qt message handler is a plain function with no object behind it, so the lines live in a
// function-local static that the handler and the test can both reach. The list outlasts a single
// test, so clear it before a capture.
QStringList& capturedOutput() {
    static QStringList lines;
    return lines;
}

// While installed, this takes the place of the normal output: messages are stored and not printed.
void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    capturedOutput().append(message);
}

// Replaces just the name of the shared test identity. The accented name also shows that text
// outside ASCII survives the request body, the session and the approver's look-up.
device::DeviceIdentity tvIdentity() {
    device::DeviceIdentity device = test::testDeviceIdentity();
    device.name = QStringLiteral("TV phòng khách");
    return device;
}

// One service, a TV's code client and the means to act as another device. The api member is built
// from stand, so stand must stay declared before it: members are built in this order and destroyed
// in reverse.
struct TvStand {
    SessionStand stand;
    TvCodeApi api{stand.s.api, tvIdentity()};
    DevServer& server() { return stand.s.server; }

    test::HttpResult admin(const QString& path, const QJsonObject& body = {}) {
        return server().admin("POST", path, body);
    }
    // QCOMPARE needs a function that returns void, and a failure leaves this helper alone, so the
    // calling test still runs its next lines.
    void approveAs(const QString& code, const QString& userId) {
        QCOMPARE(admin(QStringLiteral("/__admin/tv/codes/%1/approve").arg(code), {{QStringLiteral("userId"), userId}}).status, 200);
    }
    // The signed-in exchange of a user holding `accessToken`, as another device would make it.
    test::HttpResult asUser(const QString& accessToken, const QString& pathAndQuery, const QByteArray& verb = "GET",
                            const QJsonObject& body = {}) {
        // The request is put together by hand and sent through a separate network manager, so
        // neither the TV's client nor its stored tokens play a part; the given token alone says
        // who is asking.
        QNetworkRequest request = server().request(pathAndQuery);
        request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // An empty object sends no bytes at all, not "{}", which suits the GET calls.
        return test::sendAndWait(net, request, verb, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
    }
    // The service's test controls mint the tokens, so no sign-in form or password is involved.
    QString tokenOf(const char* userId) {
        return server().mintTokens(QString::fromLatin1(userId)).value("accessToken").toString();
    }
    // A TV of the user signed in by code: its approved answer.
    QJsonObject signInTv(const char* userId) {
        // The order is the protocol: the ticket gives the code to approve, and the first poll
        // after that collects the answer. If the poll is not approved, std::get throws
        // std::bad_variant_access.
        const TvCodeTicket ticket = waitForTask(api.create());
        approveAs(ticket.code, QString::fromLatin1(userId));
        return std::get<TvPollApproved>(waitForTask(api.poll(ticket))).answer;
    }

    QNetworkAccessManager net;
};

}  // namespace

// Each test builds its own TvStand on the stack, so codes, users' devices and rate limits do not
// leak between tests. A slot ending in _data fills the table for the slot of the same name, which
// then runs once for each row.
class TestTvSignIn : public QObject {
    Q_OBJECT

private slots:
    void aCodeIsPolledUntilItsApprovalIsHandedOver() {
        TvStand t;
        QVERIFY2(t.server().isRunning(), qPrintable(t.server().errorString()));
        // The TV already holds a VIP user's tokens here. That gives the later checks for an absent
        // authorization header their meaning: there is a token that could have been sent, and the
        // code calls still leave it out.
        t.stand.s.tokens->save(*network::TokenPair::fromApi(t.server().mintTokens(DevServer::vipUserId)));
        const TvCodeTicket ticket = waitForTask(t.api.create());
        // Normalizing must change nothing, so the service hands out codes already in the form the
        // program uses.
        QVERIFY(normalizeTvCode(ticket.code) == ticket.code);
        QCOMPARE(ticket.pollInterval, milliseconds(2s));
        // The service gives 300 s; asking for more than 290 leaves 10 s for the round trip and
        // small clock differences.
        QVERIFY(ticket.expiresAt && *ticket.expiresAt > QDateTime::currentDateTimeUtc().addSecs(290));
        QCOMPARE(t.server().lastRequestBody(kCodePath, "POST"),
                 (QJsonObject{{QStringLiteral("deviceId"), QStringLiteral("Zq4uTn8RbWc2Hk7P")}, {QStringLiteral("name"), QStringLiteral("TV phòng khách")}}));
        QVERIFY(!t.server().lastRequest(kCodePath, "POST").value("headers").toObject().contains("authorization"));

        QVERIFY(std::holds_alternative<TvPollPending>(waitForTask(t.api.poll(ticket))));
        const QJsonObject pollHeaders = t.server().lastRequest(kCodePath + u'/' + ticket.code).value("headers").toObject();
        // The secret goes in a header, while the address holds just the code that people see.
        QCOMPARE(pollHeaders.value("x-poll-secret").toString(), ticket.pollSecret);
        QCOMPARE(pollHeaders.value("x-app-version").toString(), QStringLiteral("1.0.59"));
        QVERIFY(!pollHeaders.contains("authorization"));

        // The approver is the free user and the stored tokens are the VIP's, so the user id
        // checked below can come from nothing but the approval.
        t.approveAs(ticket.code, QString::fromLatin1(DevServer::freeUserId));
        const TvPollResult approved = waitForTask(t.api.poll(ticket));
        const QJsonObject answer = std::get<TvPollApproved>(approved).answer;
        const auth::AuthSession session = auth::AuthSession::fromJson(answer);
        QCOMPARE(session.user.id, QString::fromLatin1(DevServer::freeUserId));
        QCOMPARE(session.device.type, QStringLiteral("tv"));
        QCOMPARE(session.device.name, QStringLiteral("TV phòng khách"));
        // The TV's session is a real one, and the answer is handed over once.
        const test::HttpResult me = t.asUser(session.tokens.accessToken, QStringLiteral("/api/v1/auth/me"));
        QCOMPARE(me.status, 200);
        // Polling again with the same ticket is refused, so a client has to keep the first
        // approved answer.
        QCOMPARE(failureOf<ApiException>(t.api.poll(ticket)).code(), QStringLiteral("CODE_USED"));
    }

    // The change column picks what is done to a fresh ticket before its poll; "expire" and "use"
    // are also the last part of the control address that does it.
    void pollRefusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("expired") << "expire" << "CODE_EXPIRED" << 410;
        QTest::newRow("used") << "use" << "CODE_USED" << 409;
        QTest::newRow("unknown code") << "unknown" << "CODE_NOT_FOUND" << 404;
        QTest::newRow("another TV's secret") << "secret" << "INVALID_POLL_SECRET" << 403;
        QTest::newRow("rate limited") << "rate-limit" << "RATE_LIMITED" << 429;
        // The approval itself succeeds for the locked account; the refusal appears when the TV
        // polls.
        QTest::newRow("approved by a locked account") << "locked" << "ACCOUNT_LOCKED" << 403;
    }
    void pollRefusals() {
        QFETCH(QString, change);
        QFETCH(QString, code);
        QFETCH(int, status);
        TvStand t;
        TvCodeTicket ticket = waitForTask(t.api.create());
        // "unknown" and "secret" alter just the TV's copy of the ticket, and the other changes act
        // on the service. The last branch puts the word in the address, so "expire" posts to
        // /__admin/tv/codes/<code>/expire and must get 200, otherwise the poll would prove
        // nothing.
        if (change == u"unknown") ticket.code = QStringLiteral("2345-6789");
        else if (change == u"secret") ticket.pollSecret = QStringLiteral("not-the-secret");
        else if (change == u"rate-limit")
            t.admin(QStringLiteral("/__admin/tv/rate-limits"), {{QStringLiteral("code"), ticket.code}, {QStringLiteral("retryAfterSec"), 45}});
        else if (change == u"locked") t.approveAs(ticket.code, QString::fromLatin1(DevServer::lockedUserId));
        else QCOMPARE(t.admin(QStringLiteral("/__admin/tv/codes/%1/%2").arg(ticket.code, change)).status, 200);
        const ApiException error = failureOf<ApiException>(t.api.poll(ticket));
        QCOMPARE(error.code(), code);
        QCOMPARE(error.statusCode(), std::optional(status));
        QVERIFY(!error.message().isEmpty());
        // The wait of 45 s is the number given to the service above, so it must come through the
        // error unchanged.
        if (code == u"RATE_LIMITED") QCOMPARE(error.retryAfterSec(), std::optional(45));
    }

    void aRateLimitedCodeRequestSaysHowLongToWait() {
        TvStand t;
        // With no code in the body the limit hits the next code request; the poll test names a
        // code and so limits that code's polls.
        t.admin(QStringLiteral("/__admin/tv/rate-limits"), {{QStringLiteral("retryAfterSec"), 61}});
        const ApiException error = failureOf<ApiException>(t.api.create());
        QCOMPARE(error.code(), QStringLiteral("RATE_LIMITED"));
        QCOMPARE(error.retryAfterSec(), std::optional(61));
        QVERIFY(normalizeTvCode(waitForTask(t.api.create()).code));  // only once
    }

    void theApproverLooksTheCodeUpAndReplacesTheTvItHas() {
        TvStand t;
        const QString vip = t.tokenOf(DevServer::vipUserId);
        const QJsonObject first = t.signInTv(DevServer::vipUserId);  // the VIP user's TV, signed in by code
        const QString firstTv = first.value("accessToken").toString();
        QCOMPARE(t.asUser(firstTv, QStringLiteral("/api/v1/auth/me")).status, 200);

        const TvCodeTicket second = waitForTask(t.api.create());
        const test::HttpResult lookup = t.asUser(vip, QStringLiteral("/api/v1/tv/approve?code=") + second.code);
        QCOMPARE(lookup.status, 200);
        QCOMPARE(lookup.json().value("tv").toObject().value("name").toString(), QStringLiteral("TV phòng khách"));
        QCOMPARE(lookup.json().value("currentTv").toObject().value("name").toString(), QStringLiteral("TV phòng khách"));
        // The free user has no TV. The field must be present as JSON null: a field left out would
        // read as undefined, which does not equal null.
        QCOMPARE(t.asUser(t.tokenOf(DevServer::freeUserId), QStringLiteral("/api/v1/tv/approve?code=") + second.code).json().value("currentTv"),
                 QJsonValue(QJsonValue::Null));
        QCOMPARE(t.asUser(vip, QStringLiteral("/api/v1/tv/approve?code=2345-6789")).errorCode(), QStringLiteral("CODE_NOT_FOUND"));

        // Refused approvals leave the code open: the same code is turned down twice below, then
        // approved, and still polled successfully at the end.
        const QJsonObject approve{{QStringLiteral("code"), second.code}, {QStringLiteral("replaceDevice"), false}};
        const test::HttpResult limit = t.asUser(vip, QStringLiteral("/api/v1/tv/approve"), "POST", approve);
        QCOMPARE(limit.errorCode(), QStringLiteral("DEVICE_LIMIT"));
        QCOMPARE(limit.errorObject().value("existingDevice").toObject().value("name").toString(), QStringLiteral("TV phòng khách"));
        // A TV cannot approve another one.
        QCOMPARE(t.asUser(firstTv, QStringLiteral("/api/v1/tv/approve"), "POST", approve).errorCode(), QStringLiteral("APPROVER_NOT_ALLOWED"));

        // A copy, so approve keeps its false; insert overwrites the field that is already there.
        QJsonObject replace = approve;
        replace.insert(QStringLiteral("replaceDevice"), true);
        QCOMPARE(t.asUser(vip, QStringLiteral("/api/v1/tv/approve"), "POST", replace).status, 200);
        // This token got 200 from the same address earlier, so the replacement is what ended the
        // first TV's session.
        QCOMPARE(t.asUser(firstTv, QStringLiteral("/api/v1/auth/me")).errorCode(), QStringLiteral("SESSION_REVOKED"));
        QVERIFY(std::holds_alternative<TvPollApproved>(waitForTask(t.api.poll(second))));
    }

    void theViewModelSignsTheTvInWithoutShowingItsSecrets() {
        TvStand t;
        const QString base = t.server().httpsBase().toString();
        // The overrides must be in place when the scope opens: they lead the model to the local
        // service and give it the TV's identity.
        t.stand.open({network::apiBaseResolverProvider.overrideWithValue(network::ApiBaseResolver([base] { return base + u'/'; })),
                      device::deviceIdentityProvider.overrideWithValue(tvIdentity())});
        QVERIFY(std::holds_alternative<auth::SignedOut>(t.stand.settled()));

        capturedOutput().clear();
        // Installed before the model exists, so messages from its construction and its first
        // request are captured too.
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        TvLoginModel model;
        // The spy is set up before attach, which starts the work, so an early signal would still
        // be counted.
        QSignalSpy signedIn(&model, &TvLoginModel::signedIn);
        model.attach(*t.stand.scope);
        QTRY_COMPARE(model.phase(), QStringLiteral("waiting"));
        const QString code = model.code();
        // For a code such as 2345-6789 the screen shows 2345 6789. The copy is needed because
        // replace changes the string it is called on.
        QCOMPARE(model.codeDisplay(), QString(code).replace(u'-', u' '));
        QCOMPARE(model.qrData(), base + QStringLiteral("/tv?code=") + code);
        // The stand-in gives 300 s from its own clock; the TV counts on its (virtual) one, once a second.
        QSignalSpy changes(&model, &TvLoginModel::changed);
        // Turns minutes and seconds into seconds: "4:59" gives 4 * 60 + 59 = 299.
        const auto seconds = [](const QString& text) { return text.section(u':', 0, 0).toInt() * 60 + text.section(u':', 1).toInt(); };
        const int before = seconds(model.countdown());
        QVERIFY2(before > 290 && before <= 330, qPrintable(model.countdown()));
        t.stand.s.clock.advance(1s);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(seconds(model.countdown()), before - 1);

        t.approveAs(code, QString::fromLatin1(DevServer::freeUserId));
        // Approval comes first, then the virtual clock passes a full 2 s poll interval. The poll
        // still travels over a real socket, hence the waiting comparison that follows.
        t.stand.s.clock.advance(2s);
        QTRY_COMPARE(signedIn.count(), 1);
        QCOMPARE(model.phase(), QStringLiteral("done"));
        const auth::SignedIn session = std::get<auth::SignedIn>(t.stand.now());
        QCOMPARE(session.user.id, QString::fromLatin1(DevServer::freeUserId));
        QCOMPARE(session.deviceType, std::optional(QStringLiteral("tv")));
        qInstallMessageHandler(previous);

        // The secret is taken from the header the service received, so the search below looks for
        // the value really used.
        const QString secret = t.server().lastRequest(kCodePath + u'/' + code).value("headers").toObject().value("x-poll-secret").toString();
        const network::TokenPair tokens = *t.stand.s.tokens->current();
        QVERIFY(!secret.isEmpty());
        const QString output = capturedOutput().join(u'\n');
        for (const QString& hidden : {secret, tokens.accessToken, tokens.refreshToken})
            QVERIFY2(!output.contains(hidden), qPrintable(output));
        // The stored user entry must not hold the secret either; an absent entry counts as empty
        // text and passes.
        QVERIFY(!t.stand.get(QStringLiteral("auth.me.v1")).value_or(QString()).contains(secret));
    }
};

// Supplies main with an application object, whose event loop the sockets and waiting macros need.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTvSignIn)
#include "tst_tv_sign_in.moc"
