#pragma once

// Downloads run for the signed-in account: the account as downloads see it, and the bootstrap that starts the
// queue when an account is first known (with the Wi-Fi-only setting and the saved daily window), pauses the
// queued and running downloads of other accounts whenever an account is known, and pauses every download at
// sign-out (the "offline-downloads" step of the sign-out clean-up).
//
//     keep(scope, downloadsBootstrapProvider);   // the configuration gate, once a configuration is loaded

#include "data/downloads/downloads_service.h"
#include "data/session/session_providers.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/async/life_guard.h"

namespace tavirelo::downloads {

struct DownloadsUser {
    QString id;        // the user's id, else the offline session's last known one; may be empty
    bool vip = false;  // VIP or super administrator
    bool offline = false;
    bool operator==(const DownloadsUser&) const = default;
};

// None while nobody is signed in (or the session loads).
std::optional<DownloadsUser> downloadsUserOf(const std::optional<auth::SignedIn>& signedIn);
inline const auto downloadsUserProvider = Provider<std::optional<DownloadsUser>>(
    "downloadsUserProvider", [](Ref& ref) { return downloadsUserOf(ref.watch(auth::signedInProvider)); });

inline const QString kSignOutStep = QStringLiteral("offline-downloads");

class DownloadsBootstrap {
public:
    // Registers the sign-out step with `cleanup` (until the provider goes) and follows the account.
    DownloadsBootstrap(Ref ref, auth::UserDataCleanup& cleanup);
    DownloadsBootstrap(const DownloadsBootstrap&) = delete;
    DownloadsBootstrap& operator=(const DownloadsBootstrap&) = delete;

    bool started() const { return started_; }

private:
    QCoro::Task<> onUser(std::optional<DownloadsUser> user);

    Ref ref_;
    bool started_ = false;
    LifeGuard life_;
};

inline const auto downloadsBootstrapProvider = Provider<DownloadsBootstrap*>(
    "downloadsBootstrapProvider", [](Ref& ref) { return std::make_unique<DownloadsBootstrap>(ref, *ref.watch(auth::userDataCleanupProvider)); });

}  // namespace tavirelo::downloads
