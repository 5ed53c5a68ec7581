#pragma once

// Web links that come from the configuration (the announcement's, the support channels): opened in the
// browser when clean and on their own host, else a snack bar gives the link to type on another device. On
// TV they show as a QR code (TvLinkQrDialog).
//
//     ExternalLink.open(root, announcement.url)                           // QML: the browser, or a snack bar
//     ExternalLink.showTvLinkQr(root, "Hỗ trợ: Facebook", channel.url)    // QML: the QR dialog

#include "core/links/safe_links.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::support {

inline const QString kOpenLinkFailedPrefix = QStringLiteral("Không mở được link. Mở trên máy khác: ");

// The link without a leading "https://" (that letter case only) and one final "/", for display.
QString shortLink(const QString& url);

// What opens a link outside the application: the system's browser. Tests replace it.
inline const auto externalLinkLauncherProvider = Provider<links::UrlLauncher>(
    QStringLiteral("externalLinkLauncherProvider"), [](Ref&) { return links::UrlLauncher(links::launchExternalApp); });

// Opens the link when cleanExternalHttpsUrl keeps it, pinned to its own host; true when the launcher took
// it. Otherwise, while the view is still shown, a snack bar with the short form of the link as given.
QCoro::Task<bool> openExternalLink(QQuickItem* view, ProviderScope& scope, QString url);

// The links for views, through the scope of the view's engine.
class ExternalLink : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ExternalLink)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Resolves with whether the browser took the link.
    Q_INVOKABLE QCoro::QmlTask open(QQuickItem* view, const QString& url) const;
    Q_INVOKABLE QString shortLink(const QString& url) const { return support::shortLink(url); }
    // Opens TvLinkQrDialog over the TV scrim; it removes itself once closed.
    Q_INVOKABLE void showTvLinkQr(QQuickItem* view, const QString& title, const QString& url) const;
};

}  // namespace tavirelo::support
