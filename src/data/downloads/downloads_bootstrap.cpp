#include "data/downloads/downloads_bootstrap.h"

#include "core/offline/download_settings.h"
#include "core/settings/app_settings_store.h"
#include "toolkit/async/detached.h"

namespace tavirelo::downloads {

std::optional<DownloadsUser> downloadsUserOf(const std::optional<auth::SignedIn>& signedIn) {
    if (!signedIn) return std::nullopt;
    return DownloadsUser{signedIn->ownerId(), signedIn->vip.isVip || signedIn->vip.isSuperadmin, signedIn->offline};
}

namespace {

// Starts the queue with the Wi-Fi-only setting; false on a failure (the next account change tries again).
// The queue is read through the ref after every wait: the scope, and the queue with it, may be gone by then
// (the read throws). The setting is read once the start is over, so a switch the user turned meanwhile holds.
QCoro::Task<bool> startQueue(Ref ref, QString userId) {
    try {
        if (!userId.isEmpty()) co_await ref.read(downloadsServiceProvider)->pauseOtherAccounts(userId);
        co_await ref.future(settings::appSettingsProvider);
        co_await ref.read(offline::downloadQueueProvider)->start();
        const bool wifiOnly = ref.read(settings::appSettingsValueProvider).wifiOnlyDownloads();
        co_await ref.read(offline::downloadQueueProvider)->setWifiOnly(wifiOnly);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// The saved daily window, to the queue and the download-service channel; a failure leaves it for later.
QCoro::Task<> applyWindow(Ref ref) {
    try {
        const offline::DownloadSettings settings = co_await ref.future(offline::downloadSettingsProvider);
        if (settings.night) co_await ref.read(offline::downloadQueueProvider)->setWindow(settings.night);
        co_await ref.read(offline::downloadServiceChannelProvider)->setNightWindow(settings.night);
    } catch (...) {
    }
}

}  // namespace

DownloadsBootstrap::DownloadsBootstrap(Ref ref, auth::UserDataCleanup& cleanup) : ref_(ref) {
    cleanup.registerCallback(kSignOutStep, [ref]() -> QCoro::Task<> {
        DownloadsService* service = ref.read(downloadsServiceProvider);
        co_await service->pauseAllForSignOut();
    });
    ref_.onDispose([&cleanup] { cleanup.unregisterCallback(kSignOutStep); });
    ref_.listen(
        downloadsUserProvider, [this](const std::optional<DownloadsUser>& user) { runDetached(onUser(user)); }, true);
}

QCoro::Task<> DownloadsBootstrap::onUser(std::optional<DownloadsUser> user) {
    if (!user) co_return;
    const Ref ref = ref_;
    if (started_) {
        if (!user->id.isEmpty()) co_await ref.read(downloadsServiceProvider)->pauseOtherAccounts(user->id);
        co_return;
    }
    const AliveToken alive = life_.alive();
    started_ = true;  // before the first wait: a step that starts meanwhile only pauses other accounts
    const bool running = co_await startQueue(ref, user->id);
    if (!alive) co_return;
    if (!running) {
        started_ = false;
        co_return;
    }
    co_await applyWindow(ref);
}

}  // namespace tavirelo::downloads
