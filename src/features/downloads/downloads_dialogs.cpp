/*
 * Builds the QML helper in a view's context and turns its callback into an awaitable result. Each
 * question gets its own receiver object, and the receiver's signal resumes the waiting coroutine,
 * whether QML or the view's destruction fires it.
 */
#include "features/downloads/downloads_dialogs.h"

#include <QCoro/QCoroSignal>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace tavirelo::downloads {

namespace {

// Hears the one answer of a dialog, a picker or a sheet.
class Answer : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void answer(const QVariant& value) { emit answered(value); }
signals:
    void answered(const QVariant& value);
};

}  // namespace

std::unique_ptr<QObject> makeDownloadsDialogs(QQuickItem* view) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavirelo/DownloadsDialogs.qml")));
    std::unique_ptr<QObject> dialogs(component.create(qmlContext(view)));
    if (!dialogs) qWarning().noquote() << "downloads:" << component.errorString();
    return dialogs;
}

QCoro::Task<QVariant> askDownloadsDialogs(QObject* dialogs, QQuickItem* view, const char* method, QVariantList arguments) {
    if (!dialogs || !view) co_return QVariant();
    Answer receiver;
    // The receiver lives in the coroutine, so the JS engine must not collect it.
    QJSEngine::setObjectOwnership(&receiver, QJSEngine::CppOwnership);
    // Without this, a destroyed view would leave the coroutine waiting. The receiver as context
    // ends the connection with it.
    QObject::connect(view, &QObject::destroyed, &receiver, [&receiver] { receiver.answer(QVariant()); });
    arguments.prepend(QVariant::fromValue<QObject*>(view));
    arguments.append(QVariant::fromValue<QObject*>(&receiver));
    // The method gets one list: view first, receiver last.
    QMetaObject::invokeMethod(dialogs, method, Q_ARG(QVariant, QVariant(arguments)));
    co_return co_await qCoro(&receiver, &Answer::answered);
}

}  // namespace tavirelo::downloads

#include "downloads_dialogs.moc"
