#pragma once

// The download records in the key-value database: "offline.item.<id>" holds a record's JSON and
// "offline.index" the ids in queue order. Writes run one at a time in the order they were started; each
// written, moved or removed record is then announced by `changed` on a later turn of the event loop.
//
//     OfflineStore* store = scope.read(offlineStoreProvider);
//     co_await store->put(item);
//     const QList<OfflineItem> queue = co_await store->all();

#include "core/db/app_database_provider.h"
#include "core/offline/offline_item.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tavirelo::offline {

class OfflineStore : public QObject {
    Q_OBJECT
public:
    static inline const QString kItemPrefix = QStringLiteral("offline.item.");
    static inline const QString kIndexKey = QStringLiteral("offline.index");

    explicit OfflineStore(db::AppDatabase& database, QObject* parent = nullptr);
    ~OfflineStore() override;

    static QString itemKey(const QString& id) { return kItemPrefix + id; }

    // The record, or none when it is absent or unreadable.
    QCoro::Task<std::optional<OfflineItem>> get(QString id);
    // The readable records of the index, in its order.
    QCoro::Task<QList<OfflineItem>> all();

    // Stores the record; a new id joins the end of the index, a listed one keeps its place.
    QCoro::Task<> put(OfflineItem item);
    // Stores transform(record) and gives it; none, with nothing written, when there is no readable record.
    // The transform runs on the database's thread: it may use only what it holds. An update still waiting
    // for earlier writes when the store goes is written then, after what they had already written (what
    // they had not yet written is abandoned), and its caller gets the store's closed error.
    QCoro::Task<std::optional<OfflineItem>> update(QString id, std::function<OfflineItem(const OfflineItem&)> transform);
    // Deletes the record and its index entry.
    QCoro::Task<> remove(QString id);
    // Moves a listed id to the front of the index; an unlisted id changes nothing.
    QCoro::Task<> moveToFront(QString id);

    // No change is announced any more; the updates still waiting are written now.
    void dispose();

signals:
    // A record after a write that stored, moved or removed it (a removal looks like an update: read it again).
    void changed(const tavirelo::offline::OfflineItem& item);

private:
    // The ids in queue order. An index that cannot be read as an array is rebuilt from the stored records,
    // oldest first, so that the next write does not drop them.
    QCoro::Task<QStringList> readIndex();
    QCoro::Task<> writeIndex(const QStringList& ids);
    void announce(const OfflineItem& item);

    struct WaitingUpdate {
        QString key;
        db::AppDatabase::ValueChange change;
    };

    db::AppDatabase& database_;
    AsyncLock writes_;
    // The updates waiting for the lock, in the order they came: written at once when the store goes, so that
    // one asked for just before the end (a player's last position) is not lost behind a download's write.
    std::vector<std::shared_ptr<WaitingUpdate>> waitingUpdates_;
    LifeGuard life_;
};

inline const auto offlineStoreProvider = Provider<OfflineStore*>("offlineStoreProvider", [](Ref& ref) {
    return std::make_unique<OfflineStore>(*ref.watch(db::appDatabaseProvider));
});

}  // namespace tavirelo::offline

Q_DECLARE_METATYPE(tavirelo::offline::OfflineItem)
