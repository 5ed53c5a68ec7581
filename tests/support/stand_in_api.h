// Test support for repository integration tests: an ApiClient over real sockets against a local stand-in
// service started for the test, trusting only its test CA, signed in as a fixture user on demand.
//
//   tavirelo::test::StandInApi stand;                        // QVERIFY2(stand.server.isRunning(), ...)
//   stand.signIn(DevServer::vipUserId);
//   VipRepository vip(stand.api);
//   const VipSnapshot snapshot = waitForTask(vip.status());
#pragma once

#include "core/network/api_client.h"
#include "core/network/network_transport.h"
#include "core/network/token_store.h"
#include "core/storage/secure_store.h"
#include "devserver.h"
#include "memory_secure_store.h"
#include "task_wait.h"

#include <QtCore/QHash>

#include <memory>
#include <stdexcept>

namespace tavirelo::test {

// The token pair's home for the test: a plain map.
struct StandInApi {
    // `serverArguments` go to the stand-in ({"--media", dir} for a folder of the test's own files).
    explicit StandInApi(const QStringList& serverArguments = {}) : server(serverArguments) {}

    DevServer server;
    MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[this] { return server.httpsBase().toString(); }, QStringLiteral("Zq4uTn8RbWc2Hk7P"), tokens,
                           QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"),
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(server.sslConfiguration())}};

    // Stores a fresh session of the user, as a sign-in would.
    void signIn(const QString& userId) {
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server.mintTokens(userId));
        if (!pair) throw std::runtime_error("the stand-in minted no token pair");
        waitForTask(tokens->save(*pair));
    }
    void signOut() { waitForTask(tokens->clear()); }
};

}  // namespace tavirelo::test
