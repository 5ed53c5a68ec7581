// The session tests' stand: the authentication stand with a database file and a network source the test
// drives, and a provider scope over them (a new one for each run of the program over the same device).
#pragma once

#include "../auth/auth_stand.h"
#include "core/db/app_database_provider.h"
#include "core/netquality/network_info_providers.h"
#include "core/network/api_providers.h"
#include "data/auth/auth_providers.h"
#include "data/session/session_controller.h"
#include "fake_network_source.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider_scope.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>

namespace tavirelo::test {

struct SessionStand {
    AuthStand s;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    FakeNetworkSource network;
    std::unique_ptr<ProviderScope> scope;

    SessionStand() { open(); }
    explicit SessionStand(DevServer& shared) : s(shared) { open(); }

    // A new run of the program over the same device state, with the test's own overrides besides.
    void open(std::vector<ProviderOverride> extra = {}) {
        std::vector<ProviderOverride> overrides{
            network::apiClientProvider.overrideWithValue(&s.api),
            network::tokenStoreProvider.overrideWithValue(s.tokens),
            auth::authRepositoryProvider.overrideWithValue(&s.auth),
            db::appDatabaseProvider.overrideWithValue(&database),
            clockProvider.overrideWithValue(&s.clock),
            timerFactoryProvider.overrideWithValue(&s.clock),
            netquality::networkInfoSourceProvider.overrideWithValue(&network),
            device::deviceIdentityProvider.overrideWithValue(test::testDeviceIdentity())};
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        scope = std::make_unique<ProviderScope>(std::move(overrides));
    }
    auth::SessionController* controller() { return scope->notifier(auth::sessionControllerProvider); }
    auth::SessionState settled() { return waitForTask(scope->future(auth::sessionControllerProvider)); }
    auth::SessionState now() {
        scope->flush();
        return scope->read(auth::sessionControllerProvider).value();
    }
    std::optional<QString> get(const QString& key) { return waitForTask(database.getValue(key)); }
    void set(const QString& key, const QString& value) { waitForTask(database.setValue(key, value)); }
    // Signs in with the repository alone, as an earlier run did: tokens stored, nothing cached.
    auth::AuthSession signedInEarlier(const QString& email) { return waitForTask(s.auth.login(email, AuthStand::kPassword)); }
    void failMe(int status) {
        s.server.addFault({{"path", QStringLiteral("/api/v1/auth/me")}, {"kind", "status"}, {"status", status}});
    }
};

}  // namespace tavirelo::test
