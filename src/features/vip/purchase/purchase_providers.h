#pragma once

// What buying VIP needs beyond one order: whether in-app buying is allowed, whether the shop is on, the plans
// with the account's VIP state, the gateway's checkout page in the browser, the payment QR saved as a PNG
// picture, and the device's 4K answer (none on this platform).
//
//     if (scope.read(purchaseBlockProvider)) show(purchaseBlockText(*block));
//     const QrSaveOutcome saved = co_await scope.read(qrImageSaverProvider)(qrText, u"tavirelo-qr-"_s + code);

#include "core/config/app_config_provider.h"
#include "core/links/safe_links.h"
#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "ui/dialogs/save_file_dialog.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tavirelo::vip {

// Why in-app VIP buying is blocked; none means it is allowed. `noVipInBuild` stands for a build that sells
// no VIP at all, which this program never is.
enum class PurchaseBlock { flagOff, noVipInBuild };

QString purchaseBlockText(PurchaseBlock block);

// Blocked as flagOff unless the loaded configuration switches "payments" on (also while it loads or failed).
inline const auto purchaseBlockProvider = Provider<std::optional<PurchaseBlock>>(
    "purchaseBlockProvider", [](Ref& ref) -> std::optional<PurchaseBlock> {
        const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
        if (loaded.hasValue() && loaded.value().config.features.payments) return std::nullopt;
        return PurchaseBlock::flagOff;
    });

// The loaded configuration's "shop" switch; off while no configuration is loaded.
inline const auto shopEnabledProvider = Provider<bool>("shopEnabledProvider", [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() && loaded.value().config.features.shop;
});

// The plans with the account's VIP state; fetched again for another user and when a screen invalidates it.
inline const auto buyVipStatusProvider = FutureProvider<VipSnapshot>(
    "buyVipStatusProvider",
    [](Ref& ref) -> QCoro::Task<VipSnapshot> {
        ref.select(auth::signedInProvider, [](const std::optional<auth::SignedIn>& signedIn) {
            return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
        });
        VipRepository* repository = ref.watch(vipRepositoryProvider);
        co_return co_await repository->status();
    },
    AutoDispose);

// Opens an address in the system's browser.
inline const auto externalUrlOpenerProvider =
    Provider<links::UrlLauncher>("externalUrlOpenerProvider", [](Ref&) -> links::UrlLauncher { return links::launchExternalApp; });

// The host of the gateway's checkout pages (a build setting).
QString checkoutHost();

// The checkout address when it is https on the checkout host or one of its sub-domains, without user
// information and on the default port; none otherwise.
std::optional<QUrl> allowedCheckoutUrl(const std::optional<QString>& text);

// Opens the gateway's checkout page with `opener` only when it is https on the checkout host or one of its
// sub-domains, without user information and on the default port; false otherwise or when the opener fails.
QCoro::Task<bool> openCheckoutUrl(QString text, links::UrlLauncher opener);

enum class QrSaveOutcome { saved, cancelled, failed, unsupported };

// Saves the QR code of a text as a PNG picture where the user chooses; `fileName` is offered with ".png".
using QrImageSaver = std::function<QCoro::Task<QrSaveOutcome>(QString qrText, QString fileName)>;

// The saver over a save question: cancelled without a place, saved once written (a file there is replaced),
// failed on any failure of the question, the drawing or the writing.
QrImageSaver qrImageSaverOver(ui::SaveLocationPicker pick);

inline const auto qrImageSaverProvider = Provider<QrImageSaver>(
    "qrImageSaverProvider", [](Ref& ref) { return qrImageSaverOver(ref.watch(ui::saveLocationPickerProvider)); });

// The QR code of `text` (level M, the smallest version that holds it) 900 × 900 in black, in a white
// 1020 × 1020 picture with a margin of 60, as PNG bytes; drawn off the UI thread. Fails with "Không vẽ
// được ảnh QR" when nothing could be encoded.
QCoro::Task<QByteArray> renderQrPng(QString text);
// The same, on the calling thread.
QByteArray drawQrPng(const QString& text);

// Whether the device plays 4K: no answer on this platform.
inline const auto device4kCheckProvider = FutureProvider<std::optional<bool>>(
    "device4kCheckProvider", [](Ref&) -> QCoro::Task<std::optional<bool>> { co_return std::nullopt; }, AutoDispose);

}  // namespace tavirelo::vip
