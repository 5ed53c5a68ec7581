/*
 * Gives the sign-in coroutines their hold on a QML page: whether it is shown, which route it
 * belongs to, navigation, and a yes/no question. The view and the router are held by pointers that
 * turn null when the object dies, so they are tested again at each use. confirm crosses into
 * JavaScript and back: a small QML object opens the dialog, its promise calls a receiver, and the
 * receiver's signal resumes the coroutine.
 */
#include "features/auth/qml_view_context.h"

#include <QCoro/QCoroSignal>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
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

std::shared_ptr<ViewContext> viewContextOf(QQuickItem* view, QObject* router) {
    // The cast gives null for a null router or an object of another type; push and go then do
    // nothing.
    return std::make_shared<QmlViewContext>(view, qobject_cast<router::Router*>(router));
}

bool QmlViewContext::mounted() const { return view_ && view_->window(); }

std::optional<QString> QmlViewContext::location() const {
    // The search starts at the view itself and stops at the first non-null state. A state without
    // a "location" entry therefore gives an empty string, not none.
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
    // Asked from QML, where the module's dialogs are known by name.
    QQmlComponent component(engine);
    component.setData(R"(
import QtQml
import Tavirelo
QtObject {
    function ask(context, title, message, confirmLabel, cancelLabel, receiver) {
        KxDialogs.showKxConfirmDialog(context, title, message, confirmLabel, { cancelLabel: cancelLabel })
            .then(confirmed => { if (receiver) receiver.answer(confirmed === true) },
                  () => { if (receiver) receiver.answer(false) })
    }
})",
                      QUrl(QStringLiteral("qrc:/tavirelo/ConfirmQuestion.qml")));
    std::unique_ptr<QObject> asker(component.create(qmlContext(view_)));
    if (!asker) {
        qWarning().noquote() << "confirm:" << component.errorString();
        co_return false;
    }
    ConfirmAnswer receiver;
    // The receiver lives in this coroutine's frame, so the JavaScript garbage collector must not
    // delete it.
    QJSEngine::setObjectOwnership(&receiver, QJSEngine::CppOwnership);
    // A view that goes while the dialog is open takes the dialog with it: that keeps things as they are (the
    // promise settles later, when this receiver is gone).
    QObject::connect(view_, &QObject::destroyed, &receiver, [&receiver] { receiver.answer(false); });
    // A QML function with untyped parameters takes each argument as a QVariant, hence the wrapping
    // of strings and objects alike.
    QMetaObject::invokeMethod(asker.get(), "ask", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view_.data())),
                              Q_ARG(QVariant, question.title), Q_ARG(QVariant, question.message),
                              Q_ARG(QVariant, question.confirmLabel), Q_ARG(QVariant, question.cancelLabel),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(&receiver)));
    // The first answer, from the dialog or from the view's destruction, ends the wait.
    co_return co_await qCoro(&receiver, &ConfirmAnswer::answered);
}

}  // namespace tavirelo

#include "qml_view_context.moc"
