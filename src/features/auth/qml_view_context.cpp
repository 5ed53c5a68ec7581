#include "features/auth/qml_view_context.h"

#include <QCoro/QCoroSignal>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace tavirelo {

namespace {

// Hears the answer of one dialog's promise.
class ConfirmAnswer : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void answer(bool confirmed) { emit answered(confirmed); }
signals:
    void answered(bool confirmed);
};

}  // namespace

bool QmlViewContext::mounted() const { return view_ && view_->window(); }

std::optional<QString> QmlViewContext::location() const {
    for (const QQuickItem* item = view_; item; item = item->parentItem()) {
        const QVariant state = item->property("routeState");
        if (state.isValid() && !state.isNull()) return state.toMap().value(QStringLiteral("location")).toString();
    }
    if (router_ && !router_->location().isEmpty()) return router_->location();
    return std::nullopt;
}

void QmlViewContext::push(const QString& location) {
    if (router_) router_->push(location, QJSValue());
}

void QmlViewContext::go(const QString& location) {
    if (router_) router_->go(location);
}

QCoro::Task<bool> QmlViewContext::confirm(ConfirmQuestion question) {
    QQmlEngine* engine = view_ ? qmlEngine(view_) : nullptr;
    if (!engine) co_return false;
    const QJSValue dialogs = engine->singletonInstance<QJSValue>(qmlTypeId("Tavirelo", 1, 0, "KxDialogs"));
    QJSValue options = engine->newObject();
    options.setProperty(QStringLiteral("cancelLabel"), question.cancelLabel);
    const QJSValue promise = dialogs.property(QStringLiteral("showKxConfirmDialog"))
                                 .callWithInstance(dialogs, {engine->newQObject(view_), question.title, question.message,
                                                             question.confirmLabel, options});
    ConfirmAnswer receiver;
    QJSEngine::setObjectOwnership(&receiver, QJSEngine::CppOwnership);
    // A view that goes while the dialog is open takes the dialog with it: that keeps the account as it is.
    QObject::connect(view_, &QObject::destroyed, &receiver, [&receiver] { receiver.answer(false); });
    const QJSValue follow = engine->evaluate(QStringLiteral(
        "(function (promise, receiver) {"
        "  Promise.resolve(promise).then(function (v) { receiver.answer(v === true) },"
        "                                function () { receiver.answer(false) })"
        "})"));
    follow.call({promise, engine->newQObject(&receiver)});
    co_return co_await qCoro(&receiver, &ConfirmAnswer::answered);
}

}  // namespace tavirelo

#include "qml_view_context.moc"
