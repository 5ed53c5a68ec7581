#include "save_file_dialog.h"

#include "toolkit/async/errors.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QWindow>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::ui {

namespace {

// The dialog reports once through `done`: the chosen file's address, or an empty text.
constexpr char kDialogQml[] = R"qml(
import QtQuick.Dialogs
FileDialog {
    signal done(string chosen)
    fileMode: FileDialog.SaveFile
    onAccepted: done(selectedFile.toString())
    onRejected: done("")
}
)qml";

class DialogAnswer : public QObject {
    Q_OBJECT
public:
    DialogAnswer() { promise->start(); }

    std::shared_ptr<QPromise<std::optional<QString>>> promise = std::make_shared<QPromise<std::optional<QString>>>();

public slots:
    void done(const QString& chosen) {
        if (promise->future().isFinished()) return;
        const QUrl address(chosen);
        if (chosen.isEmpty() || !address.isLocalFile()) promise->addResult(std::nullopt);
        else promise->addResult(QDir::toNativeSeparators(address.toLocalFile()));
        promise->finish();
    }
};

class QuickSaveDialog {
public:
    explicit QuickSaveDialog(QWindow* parent) : parent_(parent) {}

    QCoro::Task<std::optional<QString>> pick(SaveFileRequest request) {
        if (!engine_) engine_ = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine_.get());
        component.setData(kDialogQml, QUrl(u"qrc:/tavirelo/save_file_dialog.qml"_s));
        std::unique_ptr<QObject> dialog(component.create());
        if (!dialog) throw Exception(u"Không mở được hộp thoại lưu tệp."_s);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        dialog->setProperty("title", u"Lưu ảnh"_s);
        dialog->setProperty("nameFilters", QStringList{request.filterLabel + u" (*."_s + request.extension + u')'});
        dialog->setProperty("defaultSuffix", request.extension);
        if (!folder.isEmpty()) dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName)));
        if (parent_) dialog->setProperty("parentWindow", QVariant::fromValue(parent_.data()));
        DialogAnswer answer;
        QObject::connect(dialog.get(), SIGNAL(done(QString)), &answer, SLOT(done(QString)));
        const QFuture<std::optional<QString>> chosen = answer.promise->future();
        QMetaObject::invokeMethod(dialog.get(), "open");
        // A dialog that could not be shown (no native one and no Qt Quick one) would never answer.
        if (!dialog->property("visible").toBool()) throw Exception(u"Không mở được hộp thoại lưu tệp."_s);
        co_return co_await chosen;
    }

private:
    QPointer<QWindow> parent_;
    std::unique_ptr<QQmlEngine> engine_;
};

}  // namespace

SaveLocationPicker quickSaveLocationPicker(QWindow* parent) {
    auto dialog = std::make_shared<QuickSaveDialog>(parent);
    return [dialog](SaveFileRequest request) { return dialog->pick(std::move(request)); };
}

}  // namespace tavirelo::ui

#include "save_file_dialog.moc"
