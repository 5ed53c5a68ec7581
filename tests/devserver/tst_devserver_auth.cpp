// The stand-in's sign-in service where the client's own tests do not reach: locked accounts and pending
// deletions, the lock after five wrong recovery answers, the fixture users' credentials, and refusals that
// stay until they are cleared.

#include "devserver.h"

#include <QtTest/QtTest>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

namespace {

const QJsonObject kDevice{{"deviceId", "Zq8yVa6ArPy4Zy2O"}, {"type", "desktop"}, {"platform", "windows"},
                          {"name", "Máy tính văn phòng"}, {"appVersion", "1.0.59"}};

}  // namespace

class TestDevserverAuth : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;

    // Takes the verb as an argument because cancelling a deletion is a DELETE that carries a JSON
    // body.
    HttpResult send(const QByteArray& verb, const QString& path, const QJsonObject& body) {
        QNetworkRequest request = server.request(path);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        return sendAndWait(net, request, verb, QJsonDocument(body).toJson());
    }
    // The "email" field takes a display name as well as an address, as the first test shows.
    HttpResult login(const QString& email, const QString& password) {
        return send("POST", "/api/v1/auth/login", {{"email", email}, {"password", password}, {"device", kDevice}});
    }
    HttpResult reset(const QString& email, const QString& answer) {
        return send("POST", "/api/v1/auth/forgot/reset",
                    {{"email", email}, {"answer", answer}, {"newPassword", "Mật khẩu mới 2025"}, {"deviceId", "Zq8yVa6ArPy4Zy2O"}});
    }
    // The values in extra are inserted over the defaults, so a test names only what differs. The
    // default password and answer are repeated as literals in the tests and must change together
    // with them.
    void account(const QJsonObject& extra) {
        QJsonObject account{{"password", "Mật khẩu thử 1"}, {"question", "Món ăn bạn ghét nhất?"}, {"answer", "Mắm tôm"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) account.insert(it.key(), it.value());
        QCOMPARE(server.admin("POST", "/__admin/auth/accounts", account).status, 200);
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }

    // The address matches in any letter case, the password does not: the same letters in lower
    // case are refused.
    void fixtureUsersSignInByAddressOrName() {
        const HttpResult byAddress = login("THUHA.LE@tavirelo.test", "ThuHa@Sakura99");
        QCOMPARE(byAddress.status, 200);
        QCOMPARE(byAddress.json()["user"].toObject()["id"].toString(), QString::fromLatin1(DevServer::freeUserId));
        QCOMPARE(byAddress.json()["device"].toObject()["type"].toString(), QStringLiteral("desktop"));
        QCOMPARE(login("Lê Thu Hà", "ThuHa@Sakura99").status, 200);  // the same device signs in again
        QCOMPARE(login("thuha.le@tavirelo.test", "thuha@sakura99").errorCode(), QStringLiteral("INVALID_CREDENTIALS"));
        QCOMPARE(login("quocbao.pham@tavirelo.test", "QuocBao#Locked1").errorCode(), QStringLiteral("ACCOUNT_LOCKED"));
    }

    // The deletion blocks the sign-in even with the right password. Cancelling asks for the
    // password again, and once it succeeds the same login is accepted.
    void aPendingDeletionIsCancelledWithThePassword() {
        account({{"email", "sapxoa@tavirelo.test"}, {"deletionPending", true}});
        const HttpResult refused = login("sapxoa@tavirelo.test", "Mật khẩu thử 1");
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.errorCode(), QStringLiteral("ACCOUNT_DELETION_PENDING"));
        // A missing or malformed date parses to an invalid QDateTime, so this checks both that it
        // is there and its format.
        QVERIFY(QDateTime::fromString(refused.errorObject()["deletion"].toObject()["scheduledAt"].toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(send("DELETE", "/api/v1/me/delete-request", {{"email", "sapxoa@tavirelo.test"}, {"password", "sai"}}).status, 401);
        QCOMPARE(send("DELETE", "/api/v1/me/delete-request", {{"email", "sapxoa@tavirelo.test"}, {"password", "Mật khẩu thử 1"}}).status, 200);
        QCOMPARE(login("sapxoa@tavirelo.test", "Mật khẩu thử 1").status, 200);
    }

    void fiveWrongAnswersLockTheRecovery() {
        account({{"email", "quenmk@tavirelo.test"}});
        // Four wrong answers count down 4, 3, 2, 1. The fifth does not report 0 attempts left but
        // answers with the lock itself, for 900 seconds, which is 15 minutes.
        for (int left = 4; left >= 1; --left) {
            const HttpResult wrong = reset("quenmk@tavirelo.test", "Rau muống");
            QCOMPARE(wrong.errorCode(), QStringLiteral("WRONG_ANSWER"));
            QCOMPARE(wrong.errorObject()["attemptsLeft"].toInt(), left);
        }
        const HttpResult locked = reset("quenmk@tavirelo.test", "Rau muống");
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.errorCode(), QStringLiteral("ANSWER_LOCKED"));
        QCOMPARE(locked.errorObject()["retryAfterSec"].toInt(), 900);
        // This is the account's stored answer in other letter case with blanks around it. It gets
        // the lock's code and not WRONG_ANSWER, so a locked recovery stays locked whatever is
        // sent.
        QCOMPARE(reset("quenmk@tavirelo.test", " mắm TÔM ").errorCode(), QStringLiteral("ANSWER_LOCKED"));
    }

    void aRefusalForAlwaysStaysUntilCleared() {
        // A count of -1 keeps the refusal in place however often it is met; the loop below meets
        // it three times.
        QCOMPARE(server.admin("POST", "/__admin/auth/refusals", {{"path", "/api/v1/auth/suggested-questions"}, {"code", "RATE_LIMITED"},
                                                                 {"times", -1}, {"retryAfterSec", 45}}).status, 200);
        // An unknown code is turned down when the refusal is set up, so a misspelt one shows here
        // and not in a later answer.
        QCOMPARE(server.admin("POST", "/__admin/auth/refusals", {{"path", "/api/v1/auth/login"}, {"code", "TEAPOT"}}).status, 400);
        for (int i = 0; i < 3; ++i) {
            const HttpResult limited = sendAndWait(net, server.request("/api/v1/auth/suggested-questions"));
            QCOMPARE(limited.errorCode(), QStringLiteral("RATE_LIMITED"));
            QCOMPARE(limited.header("retry-after"), QByteArray("45"));
        }
        // Needed for the last check, and also because the refusal would otherwise outlive this
        // test on the shared server.
        server.admin("DELETE", "/__admin/auth/refusals");
        QCOMPARE(sendAndWait(net, server.request("/api/v1/auth/suggested-questions")).json()["questions"].toArray().size(), 8);
    }
};

QTEST_GUILESS_MAIN(TestDevserverAuth)
#include "tst_devserver_auth.moc"
