/*
 * Builds the address of the terms page and presents it, either through a URL launcher or as a QR
 * popup made by a small inline QML helper. The TermsLink methods find the provider scope of the
 * view and pass it to the free functions of the same name, which read the address and end quietly
 * when there is none. The browser path falls back to a snack bar, while the TV path completes once
 * the popup is destroyed.
 */
#include "features/auth/terms_link.h"

#include "core/config/https_urls.h"
#include "ui/dialogs/snack_bar.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::auth {

namespace {

// The module's views are known by name only to QML: the dialog is shown from there.
// Objects made there keep the helper's context, so the helper lives as long as they need it.
std::unique_ptr<QObject> viewHelper(QQuickItem* view) {
    // A null view, or one that belongs to no engine, gives null, and showTvTermsQr() then ends
    // without a dialog.
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine);
    component.setData(R"(
import QtQml
import Tavirelo
QtObject {
    function qrDialog(context, url) {
        const popup = Qt.createComponent("qrc:/qt/qml/Tavirelo/TvTermsQrPopup.qml").createObject(context, { url: url })
        popup.open()
        return popup
    }
})",
                      QUrl(QStringLiteral("qrc:/tavirelo/TermsViews.qml")));
    std::unique_ptr<QObject> helper(component.create(qmlContext(view)));
    if (!helper) qWarning().noquote() << "terms:" << component.errorString();
    return helper;
}

// Untyped QML functions take and return QVariant, so the arguments and the answer are declared as
// such for invokeMethod to find the function. If the call fails, the answer stays invalid and the
// caller reads a null popup from it.
QVariant callHelper(QObject* helper, QQuickItem* view, const char* function, const QVariant& argument) {
    QVariant answer;
    QMetaObject::invokeMethod(helper, function, Q_RETURN_ARG(QVariant, answer),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(view)), Q_ARG(QVariant, argument));
    return answer;
}

}  // namespace

std::optional<QString> termsUrlFor(const QString& base) {
    const std::optional<QString> normalized = config::normalizeHttpsBase(base);
    if (!normalized) return std::nullopt;
    return *normalized + QStringLiteral("/dieu-khoan");
}

QCoro::Task<bool> openTermsUrl(QString url, links::UrlLauncher launcher) {
    // Read before url is moved from below; this host is also the only one in the list given to
    // safeLaunchHttps.
    const QString host = QUrl(url).host();
    if (host.isEmpty()) co_return false;
    QCoro::Task<bool> opening = links::safeLaunchHttps(std::move(url), QStringList{host}, std::move(launcher));
    co_return co_await std::move(opening);
}

QCoro::Task<> openTermsInBrowser(QQuickItem* view, ProviderScope& scope) {
    const std::optional<QString> url = scope.read(termsUrlProvider);
    if (!url) co_return;
    // The view can be destroyed while the launch is awaited, and the raw pointer would then
    // dangle.
    const QPointer<QQuickItem> shown(view);
    QCoro::Task<bool> opening = openTermsUrl(*url, scope.read(termsUrlLauncherProvider));
    const bool opened = co_await std::move(opening);
    if (!opened && shown) ui::showSnackBar(shown, QStringLiteral("Không mở được trình duyệt. Mở trang trên máy khác: ") + *url);
}

QCoro::Task<> openTermsOnTv(QQuickItem* view, ProviderScope& scope) {
    const std::optional<QString> url = scope.read(termsUrlProvider);
    if (!url) co_return;
    QCoro::Task<> showing = showTvTermsQr(view, *url);
    co_await std::move(showing);
}

QCoro::Task<> showTvTermsQr(QQuickItem* view, QString url) {
    std::unique_ptr<QObject> helper = viewHelper(view);
    if (!helper) co_return;
    // The popup removes itself once closed, and goes with the view; the helper goes with the popup.
    const QPointer<QObject> popup = callHelper(helper.get(), view, "qrDialog", url).value<QObject*>();
    if (!popup) co_return;
    // The popup becomes the owner as QObject parent; without release() the unique_ptr would delete
    // the helper as well.
    helper.release()->setParent(popup);
    // Awaiting `destroyed` as a signal never resumes (the sender is gone by then); a promise it finishes does.
    auto gone = std::make_shared<QPromise<void>>();
    gone->start();
    QObject::connect(popup, &QObject::destroyed, [gone] { gone->finish(); });
    co_await gone->future();
}

QCoro::QmlTask TermsLink::openTermsInBrowser(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // Without a scope QML still gets a task, one that is already finished.
    if (!scope) return QCoro::QmlTask([]() -> QCoro::Task<> { co_return; }());
    return auth::openTermsInBrowser(view, *scope);
}

QCoro::QmlTask TermsLink::openTermsOnTv(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return QCoro::QmlTask([]() -> QCoro::Task<> { co_return; }());
    return auth::openTermsOnTv(view, *scope);
}

QString TermsLink::shortUrl(const QString& url) const {
    static const QString scheme = QStringLiteral("https://");
    return url.startsWith(scheme) ? url.mid(scheme.size()) : url;
}

}  // namespace tavirelo::auth
