#pragma once

// The terms of use and privacy page ("/dieu-khoan" on the service's origin): its address, opened in the
// browser on phone and desktop, shown as a QR code on TV.
//
//     TermsLink.openTermsInBrowser(page)   // QML: the browser, or a snack bar with the address
//     TermsLink.openTermsOnTv(page)        // QML: the QR dialog; resolves when it is closed

#include "core/config/app_config_provider.h"
#include "core/config/config_providers.h"
#include "core/links/safe_links.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <optional>

class QQuickItem;

namespace tavirelo::auth {

// The terms address on the base (normalised, so one "/" before "dieu-khoan"); none for a base that is not
// a usable https base.
std::optional<QString> termsUrlFor(const QString& base);

// Opens the address through the launcher only when it is https on the default port without user
// information; a refusal, a launcher that throws or answers no all answer false.
QCoro::Task<bool> openTermsUrl(QString url, links::UrlLauncher launcher);

// The terms address on the origin the API client uses: the configuration's API base, else the built-in one.
inline const auto termsUrlProvider = Provider<std::optional<QString>>(QStringLiteral("termsUrlProvider"), [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    if (loaded.hasValue() && loaded.value().config.apiBase) return termsUrlFor(*loaded.value().config.apiBase);
    return termsUrlFor(ref.watch(config::appEnvProvider).apiOrigin);
});

// What opens the terms page: the system's browser.
inline const auto termsUrlLauncherProvider = Provider<links::UrlLauncher>(
    QStringLiteral("termsUrlLauncherProvider"), [](Ref&) { return links::UrlLauncher(links::launchExternalApp); });

// Opens the current address in the browser; when that fails and the view is still shown, a snack bar gives
// the address instead. Nothing without an address.
QCoro::Task<> openTermsInBrowser(QQuickItem* view, ProviderScope& scope);
// Shows the QR dialog of the current address; completes when it is closed. Nothing without an address.
QCoro::Task<> openTermsOnTv(QQuickItem* view, ProviderScope& scope);
// Shows TvTermsQrDialog for the address over the TV scrim; completes when it is closed.
QCoro::Task<> showTvTermsQr(QQuickItem* view, QString url);

// The terms link for views, through the scope of the view's engine.
class TermsLink : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TermsLink)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QCoro::QmlTask openTermsInBrowser(QQuickItem* view) const;
    Q_INVOKABLE QCoro::QmlTask openTermsOnTv(QQuickItem* view) const;
    // The address as a TV shows it: without a leading "https://".
    Q_INVOKABLE QString shortUrl(const QString& url) const;
};

}  // namespace tavirelo::auth
