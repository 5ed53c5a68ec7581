// The authentication tests' stand: the local stand-in, an ApiClient whose time-outs run on a virtual clock
// (so a slow answer times out when the test says so), the token store over a secure store in memory, and
// the repository with the test device.
#pragma once

#include "core/network/api_client.h"
#include "core/network/network_transport.h"
#include "data/auth/auth_repository.h"
#include "memory_secure_store.h"
#include "stand_in_api.h"
#include "test_identity.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

namespace tavirelo::test {

struct AuthStand {
    static inline const QString kLoginPath = QStringLiteral("/api/v1/auth/login");
    static inline const QString kPassword = QStringLiteral("  Mật khẩu có dấu cách  ");
    static inline const QString kAnswer = QStringLiteral("Mèo Mướp");

    std::unique_ptr<DevServer> ownServer;
    DevServer& server;

    AuthStand() : ownServer(std::make_unique<DevServer>()), server(*ownServer) {}
    // Another device of the same stand-in, with its own tokens.
    explicit AuthStand(DevServer& shared) : server(shared) {}

    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[this] { return server.httpsBase().toString(); }, testDeviceIdentity().deviceId, tokens,
                           testDeviceIdentity().userAgent(),
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(
                                                         server.sslConfiguration(), network::NetworkTransport::CertificateCheck(), clock),
                                                     false, &clock, &clock}};
    auth::AuthRepository auth{api, testDeviceIdentity(), clock};

    // A new account of this run (the password has blanks at both ends, the answer diacritics); gives its
    // e-mail address.
    QString newAccount(const QJsonObject& extra = {}) {
        static int count = 0;
        QJsonObject account{{QStringLiteral("email"), QStringLiteral("nguoixem%1@tavirelo.test").arg(++count)},
                            {QStringLiteral("password"), kPassword},
                            {QStringLiteral("name"), QStringLiteral("Người xem %1").arg(count)},
                            {QStringLiteral("question"), QStringLiteral("Tên con vật nuôi đầu tiên của bạn?")},
                            {QStringLiteral("answer"), kAnswer}};
        for (auto it = extra.begin(); it != extra.end(); ++it) account.insert(it.key(), it.value());
        const HttpResult made = server.admin("POST", QStringLiteral("/__admin/auth/accounts"), account);
        if (made.status != 200) throw std::runtime_error("the stand-in made no account");
        return account.value(QStringLiteral("email")).toString();
    }

    void refuse(const QString& path, const QString& code, const QJsonObject& extra = {}) {
        QJsonObject refusal{{QStringLiteral("path"), path}, {QStringLiteral("code"), code}};
        for (auto it = extra.begin(); it != extra.end(); ++it) refusal.insert(it.key(), it.value());
        if (server.admin("POST", QStringLiteral("/__admin/auth/refusals"), refusal).status != 200)
            throw std::runtime_error("the stand-in took no refusal");
    }

    // Lets the request cross the socket (no timer rule: the stand-in answers on its own time).
    bool waitForRequests(const QString& path, int count) {
        for (int turn = 0; turn < 2000; ++turn) {
            if (server.requestCount(path) >= count) {
                QCoreApplication::processEvents();
                return true;
            }
            QTest::qWait(5);
        }
        return false;
    }

    // Lets answers in flight arrive until the next virtual timer is due in `due`.
    bool waitForTimerDueIn(std::chrono::milliseconds due) {
        for (int turn = 0; turn < 2000; ++turn) {
            if (clock.nextDueIn() == due) return true;
            QTest::qWait(5);
        }
        return false;
    }
};

}  // namespace tavirelo::test
