/*
 * Turns a QML dialog's signal into a value that a coroutine can await. ask() builds the dialog,
 * connects its done signal to a DialogAnswer, opens it and waits on the future that the answer
 * completes. The callers supply the QML, which must declare done(string) and have an open() method
 * and a visible property.
 */
#include "quick_dialog.h"

#include "toolkit/async/errors.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QPromise>
#include <QtCore/QUrl>
#include <QtGui/QWindow>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::ui {

namespace {

class DialogAnswer : public QObject {
    Q_OBJECT
public:
    // The promise must be started before it can take a result.
    DialogAnswer() { promise->start(); }

    std::shared_ptr<QPromise<std::optional<QString>>> promise = std::make_shared<QPromise<std::optional<QString>>>();

public slots:
    void done(const QString& chosen) {
        // Only the first report counts; a later one finds the future finished and is dropped.
        if (promise->future().isFinished()) return;
        const QUrl address(chosen);
        if (chosen.isEmpty() || !address.isLocalFile()) promise->addResult(std::nullopt);
        else promise->addResult(QDir::toNativeSeparators(address.toLocalFile()));
        promise->finish();
    }
};

}  // namespace

// The mode is pasted into the source as an enum name: "SaveFile" gives "fileMode:
// FileDialog.SaveFile".
QByteArray fileDialogQml(const char* fileMode) {
    return QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog {\n    signal done(string chosen)\n    fileMode: FileDialog.")
           + fileMode
           + QByteArrayLiteral("\n    onAccepted: done(selectedFile.toString())\n    onRejected: done(\"\")\n}\n");
}

QuickDialogHost::QuickDialogHost(QWindow* parent) : parent_(parent) {}

QuickDialogHost::~QuickDialogHost() = default;

QCoro::Task<std::optional<QString>> QuickDialogHost::ask(QByteArray qml, QVariantMap properties, QString failure) {
    if (!engine_) engine_ = std::make_unique<QQmlEngine>();
    QQmlComponent component(engine_.get());
    component.setData(qml, QUrl(u"qrc:/tavirelo/quick_dialog.qml"_s));
    // The dialog lives in this coroutine's frame until the answer comes, and it belongs to
    // engine_, so the host must outlive the task.
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog) throw Exception(failure);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) dialog->setProperty(it.key().toUtf8().constData(), it.value());
    if (parent_) dialog->setProperty("parentWindow", QVariant::fromValue(parent_.data()));
    DialogAnswer answer;
    // The signal is declared in QML and has no C++ member pointer, so the connection is made by
    // name.
    QObject::connect(dialog.get(), SIGNAL(done(QString)), &answer, SLOT(done(QString)));
    const QFuture<std::optional<QString>> chosen = answer.promise->future();
    QMetaObject::invokeMethod(dialog.get(), "open");
    // A dialog that could not be shown (no native one and no Qt Quick one) would never answer.
    if (!dialog->property("visible").toBool()) throw Exception(failure);
    co_return co_await chosen;
}

}  // namespace tavirelo::ui

#include "quick_dialog.moc"
