#pragma once

// The notifications list for the views: the rows of notificationsControllerProvider's state and its
// actions. A changed list moves only the rows that changed, so a merged batch, a page appended or a row
// marked read keep the view's position.
//
//     Watch { id: list; provider: "notificationsControllerProvider" }
//     NotificationListModel { id: notifications; controller: list.notifier }
//     ListView { model: notifications; delegate: NotificationTile { notification: model } }

#include "data/notifications/notification.h"

#include "data/paging/diffed_rows_model.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::notifications {

class NotificationsController;

class NotificationListModel : public DiffedRowsModel<AppNotification> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    // "loading", "ready" or "error".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(qint64 unread READ unread NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool markingAll READ markingAll NOTIFY stateChanged)
    // Ready, something unread and no mark-all running.
    Q_PROPERTY(bool canMarkAll READ canMarkAll NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool networkError READ networkError NOTIFY stateChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        TimeRole,
        UnreadRole,
        KindRole,
        IconRole,
        TypeRole,
        AliasRole,
        CommentIdRole,
        ThreadIdRole,
    };

    explicit NotificationListModel(QObject* parent = nullptr);

    QObject* controller() const;
    void setController(QObject* controller);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString status() const;
    int count() const { return int(rows().size()); }
    qint64 unread() const;
    bool loadingMore() const;
    bool markingAll() const;
    bool canMarkAll() const;
    QString errorMessage() const;
    bool networkError() const;

    // Resolves once the load has ended.
    Q_INVOKABLE QCoro::QmlTask refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void markRead(const QString& id);
    // Resolves with true once everything is read, false when the service refused.
    Q_INVOKABLE QCoro::QmlTask markAllRead();
    // Asks once per installation for system notifications; failures are ignored.
    Q_INVOKABLE void requestSystemPermissionOnce();

signals:
    void controllerChanged();
    void stateChanged();

private:
    NotificationsController* live() const;
    void sync();

    QPointer<NotificationsController> controller_;
    QMetaObject::Connection stateConnection_;
    QDateTime now_;  // relative times are written against the clock of the last change
};

}  // namespace tavirelo::notifications
