// The stand-in's accounts: minted sessions, the signed-in user of /auth/me, refresh with rotation, and
// the refusals a real service gives for expired, revoked, unknown and locked sessions. It never logs a
// token or its admin secret.

#include "devserver.h"

#include <QtTest/QtTest>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

// Mints sessions for fixture users, changes some of them through the server's controls, and checks
// what /auth/me and /auth/refresh then answer. The helpers mint() and refresh() note every token
// they receive in tokensSeen, which grows across all tests because one object runs them all. Qt
// Test calls the slots in declaration order, so the last one can search the server's whole output
// for those tokens. A new test therefore belongs above it and should get its tokens through these
// helpers.
class TestDevserverAccounts : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;
    QStringList tokensSeen;

    // The options go to the server unchanged. Tests that refresh later pass a deviceId here,
    // because a refresh must name the device of its session.
    QJsonObject mint(const QString& userId, const QJsonObject& options = {}) {
        const QJsonObject pair = server.mintTokens(userId, options);
        tokensSeen << pair["accessToken"].toString() << pair["refreshToken"].toString();
        return pair;
    }

    // With an empty token the header is left out altogether, not sent as a bare "Bearer ". The "no
    // token" row relies on this.
    HttpResult me(const QString& accessToken) {
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/auth/me"));
        if (!accessToken.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + accessToken.toLatin1());
        return sendAndWait(net, request);
    }

    // The default device is the one the refreshing tests mint their sessions with. Passing another
    // one makes the server refuse the call.
    HttpResult refresh(const QString& refreshToken,
                       const QString& deviceId = QStringLiteral("a1b2c3d4e5f60718293a4b5c")) {
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/auth/refresh"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const HttpResult answer =
            sendAndWait(net, request, "POST",
                        QJsonDocument(QJsonObject{{"refreshToken", refreshToken}, {"deviceId", deviceId}}).toJson());
        // A refusal holds no tokens, so two empty strings are added in that case. The last test
        // removes them before it searches.
        tokensSeen << answer.json()["accessToken"].toString() << answer.json()["refreshToken"].toString();
        return answer;
    }

private slots:
    // When this check fails, Qt Test runs none of the tests, so a server that did not start is
    // reported once with its own error.
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }

    // An empty reminderStage stands for no reminder, and a user who is not VIP has 0 days left.
    void meAnswersTheSignedInUser_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<QString>("reminderStage");
        QTest::newRow("VIP") << QString::fromLatin1(DevServer::vipUserId) << true << 25 << QString();
        QTest::newRow("not VIP") << QString::fromLatin1(DevServer::freeUserId) << false << 0 << QString();
        // The stage is not the number of days: with 2 days left the stage is already "d3".
        QTest::newRow("VIP about to expire")
            << QString::fromLatin1(DevServer::expiringVipUserId) << true << 2 << QStringLiteral("d3");
    }

    void meAnswersTheSignedInUser() {
        QFETCH(QString, userId);
        QFETCH(bool, vip);
        QFETCH(int, daysLeft);
        QFETCH(QString, reminderStage);
        const HttpResult answer = me(mint(userId)["accessToken"].toString());
        QCOMPARE(answer.status, 200);
        const QJsonObject body = answer.json();
        QCOMPARE(body["user"]["id"].toString(), userId);
        QVERIFY(!body["user"]["name"].toString().isEmpty());
        QVERIFY(body["user"]["email"].toString().contains(QLatin1Char('@')));
        QVERIFY(body["user"]["tuvi"].isDouble());
        const QString avatar = body["user"]["avatar"].toString();
        QVERIFY2(avatar.startsWith(server.httpsBase().toString() + QStringLiteral("/images/avatar/")),
                 qPrintable(avatar));
        // The address is absolute, so only its path is handed to server.request(). The picture
        // must really be served and not merely be named.
        QCOMPARE(sendAndWait(net, server.request(QUrl(avatar).path())).header("Content-Type"), QByteArray("image/png"));

        QCOMPARE(body["vip"]["isVip"].toBool(), vip);
        QCOMPARE(body["vip"]["daysLeft"].toInt(), daysLeft);
        // expiresAt is null for a user who is not VIP. The date check below is therefore made for
        // VIP users only.
        QCOMPARE(body["vip"]["expiresAt"].isNull(), !vip);
        if (vip) {
            const QDateTime expires = QDateTime::fromString(body["vip"]["expiresAt"].toString(), Qt::ISODateWithMs);
            // The server worked out the date a moment before this line takes the current time, so
            // the two differ slightly. For 25 days left, anything within a minute of now plus 25
            // days passes.
            QVERIFY(qAbs(QDateTime::currentDateTimeUtc().addDays(daysLeft).secsTo(expires)) < 60);
        }
        // toString() gives an empty string for a missing or null stage too, which is what the rows
        // without a reminder expect.
        QCOMPARE(body["vip"]["reminder"]["stage"].toString(), reminderStage);
        QCOMPARE(body["vip"]["reminder"]["showBanner"].toBool(), !reminderStage.isEmpty());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(body["device"]["id"].toString()).hasMatch());
        QCOMPARE(body["device"]["type"].toString(), QStringLiteral("desktop"));
        // The default is true, so a missing field fails here and does not pass as false.
        QCOMPARE(body["needsSecurityQuestion"].toBool(true), false);
    }

    // Follows one session through two refreshes: an expired access token, a new pair, the old
    // refresh token refused, and the new one still accepted.
    void aRefreshRotatesThePairAndRefusesTheOldRefreshToken() {
        const QJsonObject first =
            mint(QString::fromLatin1(DevServer::vipUserId), {{"deviceId", "a1b2c3d4e5f60718293a4b5c"}});
        // Only the access token expires here. The refresh token of the same pair must stay good
        // for the next step.
        server.expireTokens(first["accessToken"].toString());
        QCOMPARE(me(first["accessToken"].toString()).errorCode(), QStringLiteral("TOKEN_EXPIRED"));

        const HttpResult rotated = refresh(first["refreshToken"].toString());
        QCOMPARE(rotated.status, 200);
        const QJsonObject second = rotated.json();
        for (const char* key : {"accessToken", "refreshToken", "accessExpiresAt", "refreshExpiresAt"})
            QVERIFY2(second[QLatin1String(key)].isString(), key);
        QVERIFY(second["accessToken"] != first["accessToken"]);
        QVERIFY(second["refreshToken"] != first["refreshToken"]);
        QVERIFY(second["accessExpiresAt"].toString().endsWith(QLatin1String("Z")));
        QCOMPARE(me(second["accessToken"].toString()).status, 200);

        // The first refresh has used this token up. Its second use is refused with 401, but does
        // not end the session: the last line of this test refreshes once more with the newer
        // token.
        const HttpResult reused = refresh(first["refreshToken"].toString());
        QCOMPARE(reused.status, 401);
        QCOMPARE(reused.errorCode(), QStringLiteral("UNAUTHORIZED"));
        QVERIFY(!reused.errorObject()["message"].toString().isEmpty());
        QCOMPARE(refresh(second["refreshToken"].toString()).status, 200);
    }

    // Each row mints a new session, so the changes cannot affect one another. An empty change
    // leaves the session as minted, because the locked account is refused on its own account.
    void refusals_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("change");  // what happens to the session before the call
        QTest::addColumn<bool>("callsRefresh");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString vip = QString::fromLatin1(DevServer::vipUserId);
        const QString locked = QString::fromLatin1(DevServer::lockedUserId);
        QTest::newRow("no token") << vip << "drop token" << false << 401 << "UNAUTHORIZED";
        QTest::newRow("unknown token") << vip << "forge token" << false << 401 << "UNAUTHORIZED";
        QTest::newRow("expired access token") << vip << "expire access" << false << 401 << "TOKEN_EXPIRED";
        QTest::newRow("revoked session, me") << vip << "revoke" << false << 401 << "SESSION_REVOKED";
        QTest::newRow("revoked session, refresh") << vip << "revoke" << true << 401 << "SESSION_REVOKED";
        // Only an expired access token answers TOKEN_EXPIRED, the case a refresh can cure. An
        // expired refresh token gets the plain UNAUTHORIZED.
        QTest::newRow("expired refresh token") << vip << "expire refresh" << true << 401 << "UNAUTHORIZED";
        QTest::newRow("refresh from another device") << vip << "other device" << true << 401 << "UNAUTHORIZED";
        // Sessions can be minted for a locked account. The refusal comes when they are used, with
        // 403 where the others give 401.
        QTest::newRow("locked account, me") << locked << "" << false << 403 << "ACCOUNT_LOCKED";
        QTest::newRow("locked account, refresh") << locked << "" << true << 403 << "ACCOUNT_LOCKED";
    }

    void refusals() {
        QFETCH(QString, userId);
        QFETCH(QString, change);
        QFETCH(bool, callsRefresh);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QJsonObject pair = mint(userId, {{"deviceId", "a1b2c3d4e5f60718293a4b5c"}});
        QString access = pair["accessToken"].toString();
        QString deviceId = QStringLiteral("a1b2c3d4e5f60718293a4b5c");
        // The words must match the change column exactly. One that matches no branch leaves the
        // session intact, and the call then succeeds where a refusal is expected.
        if (change == u"drop token")
            access.clear();
        else if (change == u"forge token")
            access = QStringLiteral("at_") + QString(43, QLatin1Char('x'));
        else if (change == u"expire access")
            server.expireTokens(access);
        else if (change == u"expire refresh")
            server.expireTokens(access, QStringLiteral("refresh"));
        else if (change == u"revoke")
            server.revokeSession(pair["refreshToken"].toString());
        else if (change == u"other device")
            deviceId = QStringLiteral("ffffffffffffffffffffffff");
        // refresh() gets the genuine refresh token in every row, so dropping or forging the access
        // token matters only to me(). Revoking goes by the refresh token, yet ends the access
        // token of that session as well.
        const HttpResult answer = callsRefresh ? refresh(pair["refreshToken"].toString(), deviceId) : me(access);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.errorCode(), code);
        QVERIFY(!answer.errorObject()["message"].toString().isEmpty());
    }

    // Runs last: every token this test saw has passed through the stand-in by now.
    void neverLogsATokenOrTheAdminSecret() {
        const QByteArray output = server.output();
        // Shows that requests are logged at all. Without it, an empty log would pass the searches
        // below.
        QVERIFY(output.contains("GET /api/v1/auth/me 200"));
        QVERIFY(!output.contains(server.adminSecret().toLatin1()));
        // Every byte array contains the empty string, so one left in the list would make the
        // search below fail.
        tokensSeen.removeAll(QString());
        // Guards against a list that is no longer filled. The 13 minted pairs give 26 tokens and
        // the two successful refreshes four more. Run on its own, this test has no tokens and
        // fails here.
        QVERIFY(tokensSeen.size() > 20);
        for (const QString& token : std::as_const(tokensSeen))
            QVERIFY2(!output.contains(token.toLatin1()), qPrintable(token));
    }
};

QTEST_GUILESS_MAIN(TestDevserverAccounts)
#include "tst_devserver_accounts.moc"
