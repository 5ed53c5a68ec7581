/*
 * Carries the page's questions and messages to a QML helper object and turns its untyped answers
 * into C++ values. dialogs() makes the helper on first use, and the calls name one of its
 * functions and pass a list of arguments whose order must match that function. The questions wait
 * for an answer, while snack bars and toasts are sent without one. Navigation bypasses the helper
 * and does nothing once the router is gone.
 */
#include "features/downloads/qml_downloads_view.h"

#include "features/downloads/confirm_download_rules.h"
#include "features/downloads/confirm_download_sheet_model.h"
#include "features/downloads/downloads_dialogs.h"

#include <QtQml/QJSEngine>
#include <QtQuick/QQuickWindow>

namespace tavirelo::downloads {

// The guarded pointer turns null when the item is destroyed, so this can be asked at any time,
// also after a long wait.
bool QmlDownloadsView::mounted() const { return view_ && view_->window(); }

void QmlDownloadsView::push(const QString& location) {
    if (router_) router_->push(location, QJSValue());
}

void QmlDownloadsView::go(const QString& location) {
    if (router_) router_->go(location);
}

QObject* QmlDownloadsView::dialogs() {
    // When no helper could be made the pointer stays null, and the next call tries again.
    if (!dialogs_) dialogs_ = makeDownloadsDialogs(view_);
    return dialogs_.get();
}

QCoro::Task<bool> QmlDownloadsView::confirm(DownloadsQuestion question) {
    const QVariantList arguments{question.title, question.message, question.confirmLabel, question.cancelLabel,
                                 question.destructive, layout_};
    const QVariant answer = co_await askDownloadsDialogs(dialogs(), view_, "confirm", arguments);
    // An invalid answer converts to false, so a question closed without a choice counts as
    // declined.
    co_return answer.toBool();
}

QCoro::Task<> QmlDownloadsView::notice(QString title, QString message) {
    const QVariantList arguments{title, message};
    co_await askDownloadsDialogs(dialogs(), view_, "notice", arguments);
}

QCoro::Task<std::optional<offline::StorageLocation>> QmlDownloadsView::pickStorage(
    QList<offline::StorageLocation> locations, offline::StorageLocation initial, QString confirmLabel) {
    // QML gets only the id, name and line of each place. It answers with an id, which is looked up
    // in the same list to return the full location.
    QVariantList options;
    for (const offline::StorageLocation& location : locations)
        options.append(QVariantMap{{QStringLiteral("id"), location.id},
                                   {QStringLiteral("name"), location.name},
                                   {QStringLiteral("line"), storagePickerLine(location)}});
    const QVariantList arguments{QVariant(options), initial.id, confirmLabel};
    const QVariant answer = co_await askDownloadsDialogs(dialogs(), view_, "pickStorage", arguments);
    if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
    const QString chosen = answer.toString();
    for (const offline::StorageLocation& location : locations)
        if (location.id == chosen) co_return location;
    // An id that matches none of the offered places counts as no choice.
    co_return std::nullopt;
}

QCoro::Task<std::optional<int>> QmlDownloadsView::showConfirmSheet(ConfirmDownloadSheetModel* sheet) {
    // Without this the QML engine could take ownership of a sheet that has no parent and delete it
    // while C++ still uses it.
    QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
    const QVariantList arguments{QVariant::fromValue<QObject*>(sheet)};
    const QVariant answer = co_await askDownloadsDialogs(dialogs(), view_, "showConfirmSheet", arguments);
    // Called after an answer and after a plain close alike, before the two are told apart.
    sheet->dismiss();
    // Tested before the conversion, because toInt() would turn a missing answer into 0, which
    // could not be told from a real 0.
    if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
    co_return answer.toInt();
}

void QmlDownloadsView::showSnackBar(QString message, QString actionLabel, QString actionLocation) {
    // The list is wrapped in one more QVariant because the QML function receives a single argument
    // holding all the values.
    if (QObject* helper = dialogs())
        QMetaObject::invokeMethod(helper, "snackBar",
                                  Q_ARG(QVariant, QVariant(QVariantList{QVariant::fromValue<QObject*>(view_.data()), message,
                                                                        actionLabel, actionLocation,
                                                                        QVariant::fromValue<QObject*>(router_.data())})));
}

void QmlDownloadsView::showToast(QString message) {
    if (QObject* helper = dialogs())
        QMetaObject::invokeMethod(helper, "toast",
                                  Q_ARG(QVariant, QVariant(QVariantList{QVariant::fromValue<QObject*>(view_.data()), message})));
}

}  // namespace tavirelo::downloads
