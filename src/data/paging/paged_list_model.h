#pragma once

#include "data/paging/paged_list_notifier.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

// A paged list as a view model. Give it the notifier of a paged-list provider:
//
//     Watch { id: results; provider: "searchResultsProvider"; arg: root.query }
//     PagedListModel { id: resultsModel; notifier: results.notifier }
//     GridView { model: resultsModel; delegate: KxPosterCard { title: model.item.title } }
//
// A page appended to the list inserts its rows; a page that replaces the items resets the model.
class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* notifier READ notifier WRITE setNotifier NOTIFY notifierChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool networkError READ networkError NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(qint64 page READ page NOTIFY stateChanged)
    Q_PROPERTY(qint64 limit READ limit NOTIFY stateChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY stateChanged)

public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit PagedListModel(QObject* parent = nullptr);

    QObject* notifier() const { return notifier_; }
    // A notifier that is not a paged list is ignored, as if none were given.
    void setNotifier(QObject* notifier);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rows_; }
    bool loading() const { return source() && source()->loading(); }
    bool loadingMore() const { return source() && source()->loadingMore(); }
    QString error() const { return source() ? source()->errorText() : QString(); }
    QString errorCode() const { return source() ? source()->errorCode() : QString(); }
    QString errorMessage() const { return source() ? source()->errorMessage() : QString(); }
    bool networkError() const { return source() && source()->networkError(); }
    bool isEmpty() const { return source() && source()->isEmpty(); }
    qint64 page() const { return source() ? source()->page() : 0; }
    qint64 limit() const { return source() ? source()->limit() : 0; }
    qint64 total() const { return source() ? source()->total() : 0; }

    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void retryPage();
    Q_INVOKABLE void goToPage(qint64 page);

signals:
    void notifierChanged();
    void stateChanged();

private:
    // The list while its notifier lives and is not disposed.
    PagedListSource* source() const;
    void sync();
    void clear();

    QPointer<QObject> notifier_;
    PagedListSource* source_ = nullptr;
    QMetaObject::Connection stateConnection_;
    QMetaObject::Connection destroyedConnection_;
    int rows_ = 0;
    quint64 revision_ = 0;
};

}  // namespace tavirelo
