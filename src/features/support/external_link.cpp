/*
 * Opens configured links in the browser, or shows them as a QR code on a TV. A link is cleaned
 * first, and its own host becomes the one host the launcher may open; a failure at either step
 * ends in the same snack bar.
 */
#include "features/support/external_link.h"

#include "core/config/https_urls.h"
#include "ui/dialogs/snack_bar.h"

#include <QtCore/QJsonValue>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::support {

QString shortLink(const QString& url) {
    static const QString scheme = QStringLiteral("https://");
    QString text = url.startsWith(scheme) ? url.mid(scheme.size()) : url;
    if (text.endsWith(QLatin1Char('/'))) text.chop(1);
    return text;
}

QCoro::Task<bool> openExternalLink(QQuickItem* view, ProviderScope& scope, QString url) {
    // The view may be destroyed while the launch is awaited; the QPointer then turns null and the
    // snack bar is skipped.
    const QPointer<QQuickItem> shown(view);
    const std::optional<QString> cleaned = config::cleanExternalHttpsUrl(QJsonValue(url));
    // A refused link gives an empty host, so the one test below covers both cases.
    const QString host = cleaned ? QUrl(*cleaned).host() : QString();
    bool opened = false;
    if (!host.isEmpty()) {
        QCoro::Task<bool> opening = links::safeLaunchHttps(*cleaned, {host}, scope.read(externalLinkLauncherProvider));
        opened = co_await std::move(opening);
    }
    if (!opened && shown && shown->isVisible()) ui::showSnackBar(shown, kOpenLinkFailedPrefix + shortLink(url));
    co_return opened;
}

QCoro::QmlTask ExternalLink::open(QQuickItem* view, const QString& url) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // Without a scope there is no launcher to read; QML still gets a promise, resolved with false.
    if (!scope) return QCoro::QmlTask([]() -> QCoro::Task<bool> { co_return false; }());
    return openExternalLink(view, *scope, url);
}

void ExternalLink::showTvLinkQr(QQuickItem* view, const QString& title, const QString& url) const {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavirelo/TvLinkQrPopup.qml")));
    // beginCreate stops before the bindings are evaluated, which leaves room to set the parent and
    // the properties until completeCreate.
    QObject* popup = component.beginCreate(qmlContext(view));
    if (!popup) {
        qWarning().noquote() << "link QR:" << component.errorString();
        return;
    }
    // A child of the view before its bindings run, so that it finds the view's window overlay.
    popup->setParent(view);
    component.setInitialProperties(popup, {{QStringLiteral("title"), title}, {QStringLiteral("url"), url}});
    component.completeCreate();
    QMetaObject::invokeMethod(popup, "open");
}

}  // namespace tavirelo::support
