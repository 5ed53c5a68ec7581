#pragma once

// The downloads view of a QML item: shown while the item is in a window; it navigates with the router and
// shows its questions, notices, the storage picker, the confirm sheet and the snack bars through
// DownloadsDialogs.qml.

#include "features/downloads/downloads_view.h"
#include "toolkit/router/router.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <memory>

namespace tavirelo::downloads {

class QmlDownloadsView final : public DownloadsView {
public:
    // `layout` is the form of the questions: "phone" or "desktop".
    QmlDownloadsView(QQuickItem* view, router::Router* router, QString layout = QStringLiteral("phone"))
        : view_(view), router_(router), layout_(std::move(layout)) {}

    bool mounted() const override;
    void push(const QString& location) override;
    void go(const QString& location) override;
    QCoro::Task<bool> confirm(DownloadsQuestion question) override;
    QCoro::Task<> notice(QString title, QString message) override;
    QCoro::Task<std::optional<offline::StorageLocation>> pickStorage(QList<offline::StorageLocation> locations,
                                                                    offline::StorageLocation initial,
                                                                    QString confirmLabel) override;
    QCoro::Task<std::optional<int>> showConfirmSheet(ConfirmDownloadSheetModel* sheet) override;
    void showSnackBar(QString message, QString actionLabel, QString actionLocation) override;
    void showToast(QString message) override;

private:
    // The dialogs' helper, made once in the view's context; none without an engine.
    QObject* dialogs();

    QPointer<QQuickItem> view_;
    QPointer<router::Router> router_;
    QString layout_;
    std::unique_ptr<QObject> dialogs_;
};

}  // namespace tavirelo::downloads
