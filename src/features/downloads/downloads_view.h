#pragma once

// What the downloads flows need of the view that started them: whether it is still shown, navigation, the
// questions and notices, the storage picker, the confirm sheet and the messages at the bottom. Views get the QML one
// (QmlDownloadsView); tests give their own.

#include "core/offline/storage_locations.h"
#include "features/auth/view_context.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo::downloads {

class ConfirmDownloadSheetModel;

struct DownloadsQuestion {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel = QStringLiteral("Hủy");
    bool destructive = false;
};

class DownloadsView {
public:
    virtual ~DownloadsView() = default;

    virtual bool mounted() const = 0;
    virtual void push(const QString& location) = 0;
    virtual void go(const QString& location) = 0;
    // True only when the confirm button was pressed.
    virtual QCoro::Task<bool> confirm(DownloadsQuestion question) = 0;
    // A notice with the one button "Đã hiểu"; completes when it closes.
    virtual QCoro::Task<> notice(QString title, QString message) = 0;
    // The chosen location, none when the picker was dismissed.
    virtual QCoro::Task<std::optional<offline::StorageLocation>> pickStorage(QList<offline::StorageLocation> locations,
                                                                            offline::StorageLocation initial,
                                                                            QString confirmLabel) = 0;
    // The number the sheet closed with, none when it was dismissed.
    virtual QCoro::Task<std::optional<int>> showConfirmSheet(ConfirmDownloadSheetModel* sheet) = 0;
    // A message that stays until closed, with an action that goes to `actionLocation`.
    virtual void showSnackBar(QString message, QString actionLabel, QString actionLocation) = 0;
    virtual void showToast(QString message) = 0;
};

}  // namespace tavirelo::downloads
