/*
 * Keeps each record as one JSON value and the queue order as a separate JSON array of ids. Writers
 * take the writes_ lock, so that two changes of the index cannot interleave, while plain reads
 * take no lock. The store may go while a coroutine is suspended, so a life token is taken before
 * the first await and checked before members are touched again. Updates that wait for the lock are
 * also listed in waitingUpdates_, from where dispose() can still issue them.
 */
#include "core/offline/offline_store.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <utility>

namespace tavirelo::offline {
namespace {

// Absent text, malformed JSON and a top level that is not an object all give none, so one damaged
// record does not fail a whole listing.
std::optional<OfflineItem> decode(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return OfflineItem::fromJson(document.object());
}

QString encode(const OfflineItem& item) {
    return QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

// Not a member: it runs after a co_await, when the store may have gone, and must touch nothing of it.
void requireOpen(const AliveToken& alive) {
    if (!alive) throw Exception(QStringLiteral("Kho tải xuống đã đóng."));
}

}  // namespace

OfflineStore::OfflineStore(db::AppDatabase& database, QObject* parent) : QObject(parent), database_(database) {}

OfflineStore::~OfflineStore() { dispose(); }

void OfflineStore::dispose() {
    // The destructor calls this again after an explicit dispose(), so a second call must do
    // nothing. Life ends before the updates are issued: a coroutine that resumes later then stops
    // at requireOpen and does not write its change twice. The database must outlive the store, as
    // the store holds only a reference to it.
    if (life_.isDisposed()) return;
    life_.dispose();
    for (const std::shared_ptr<WaitingUpdate>& waiting : std::exchange(waitingUpdates_, {}))
        runDetached(database_.updateValue(waiting->key, waiting->change));
}

void OfflineStore::announce(const OfflineItem& item) {
    if (life_.isDisposed()) return;
    // The record is copied into the queued call, and the token is looked at on delivery, because
    // dispose() may come between queueing and delivery.
    QMetaObject::invokeMethod(
        this, [this, item, alive = life_.alive()] {
            if (alive) emit changed(item);
        },
        Qt::QueuedConnection);
}

QCoro::Task<std::optional<OfflineItem>> OfflineStore::get(QString id) {
    const std::optional<QString> text = co_await database_.getValue(itemKey(id));
    co_return decode(text);
}

QCoro::Task<QList<OfflineItem>> OfflineStore::all() {
    const AliveToken alive = life_.alive();
    const QStringList ids = co_await readIndex();
    QList<OfflineItem> items;
    for (const QString& id : ids) {
        // get() reads a member, so the token is checked before each call. An id without a readable
        // record is skipped; this also covers a removal that has deleted the value but not yet
        // rewritten the index.
        requireOpen(alive);
        const std::optional<OfflineItem> item = co_await get(id);
        if (item) items.append(*item);
    }
    co_return items;
}

QCoro::Task<QStringList> OfflineStore::readIndex() {
    const AliveToken alive = life_.alive();
    db::AppDatabase& database = database_;
    const std::optional<QString> text = co_await database.getValue(kIndexKey);
    // An absent index counts as an empty queue; only one that is present but unreadable leads to
    // the rebuild below.
    if (!text) co_return QStringList();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isArray()) {
        QStringList ids;
        for (const QJsonValue& entry : document.array())
            if (entry.isString()) ids.append(entry.toString());
        co_return ids;
    }
    requireOpen(alive);
    struct Found {
        QString id;
        QDateTime createdAt;
    };
    // The rebuild takes each id from its key, so "offline.item.ab12" gives "ab12", and leaves out
    // unreadable records. The result is only returned here; it reaches the database with the next
    // writeIndex.
    QList<Found> found;
    const QStringList keys = co_await database.keysWithPrefix(kItemPrefix);
    for (const QString& key : keys) {
        requireOpen(alive);
        const std::optional<OfflineItem> item = decode(co_await database.getValue(key));
        if (item) found.append({key.mid(kItemPrefix.size()), item->createdAt});
    }
    // The stable sort keeps records of equal creation time in the order the database listed their
    // keys.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.createdAt < b.createdAt; });
    QStringList ids;
    for (const Found& entry : found) ids.append(entry.id);
    co_return ids;
}

QCoro::Task<> OfflineStore::writeIndex(const QStringList& ids) {
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    co_await database_.setValue(kIndexKey, text);
}

QCoro::Task<> OfflineStore::put(OfflineItem item) {
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard guard = co_await writes_.lock();
    requireOpen(alive);
    const QString id = item.id();
    // The index is read first, so that a rebuilt index lists a new record at the end.
    QStringList ids = co_await readIndex();
    requireOpen(alive);
    co_await database_.setValue(itemKey(id), encode(item));
    requireOpen(alive);
    // A listed id needs no index write, which is what keeps its place in the queue.
    if (!ids.contains(id)) {
        ids.append(id);
        co_await writeIndex(ids);
        requireOpen(alive);
    }
    announce(item);
}

QCoro::Task<std::optional<OfflineItem>> OfflineStore::update(QString id,
                                                             std::function<OfflineItem(const OfflineItem&)> transform) {
    const AliveToken alive = life_.alive();
    requireOpen(alive);
    // Read and written in one job of the database, issued as soon as nothing writes before it.
    auto next = std::make_shared<std::optional<OfflineItem>>();
    // The change may run on the database's thread after this coroutine has ended, so it owns all
    // it uses and hands its result back through the shared `next`. With no readable record `next`
    // stays empty: nothing is announced and the caller gets none.
    auto update = std::make_shared<WaitingUpdate>(WaitingUpdate{
        itemKey(id), [transform = std::move(transform), next](const std::optional<QString>& text) -> std::optional<QString> {
            const std::optional<OfflineItem> current = decode(text);
            if (!current) return std::nullopt;
            *next = transform(*current);
            return encode(**next);
        }});
    // Asked before locking, since afterwards this update holds the lock itself. Only an update
    // that has to wait is listed for dispose().
    const bool waits = writes_.isLocked();
    if (waits) waitingUpdates_.push_back(update);
    const AsyncLock::Guard guard = co_await writes_.lock();
    requireOpen(alive);  // gone meanwhile: dispose() has written it
    // Taken off the list before it is issued, so that dispose() cannot write it a second time.
    if (waits) std::erase(waitingUpdates_, update);
    QCoro::Task<> updating = database_.updateValue(update->key, update->change);
    co_await std::move(updating);
    // If the store closes during the job, the caller gets the closed error although the change may
    // have been written.
    requireOpen(alive);
    if (*next) announce(**next);
    co_return *next;
}

QCoro::Task<> OfflineStore::remove(QString id) {
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard guard = co_await writes_.lock();
    requireOpen(alive);
    // Read before the deletion, because the announcement needs the record's content. Without a
    // readable record the value and index entry are still removed, but nothing is announced.
    const std::optional<OfflineItem> removed = co_await get(id);
    requireOpen(alive);
    co_await database_.removeValue(itemKey(id));
    requireOpen(alive);
    QStringList ids = co_await readIndex();
    requireOpen(alive);
    ids.removeAll(id);
    co_await writeIndex(ids);
    requireOpen(alive);
    if (removed) announce(*removed);
}

QCoro::Task<> OfflineStore::moveToFront(QString id) {
    const AliveToken alive = life_.alive();
    const AsyncLock::Guard guard = co_await writes_.lock();
    requireOpen(alive);
    QStringList ids = co_await readIndex();
    requireOpen(alive);
    if (!ids.contains(id)) co_return;
    // Removing before prepending avoids a duplicate: moving c in [a, b, c] gives [c, a, b].
    ids.removeAll(id);
    ids.prepend(id);
    co_await writeIndex(ids);
    requireOpen(alive);
    // The record itself does not change; it is read only to be announced.
    const std::optional<OfflineItem> moved = co_await get(id);
    requireOpen(alive);
    if (moved) announce(*moved);
}

}  // namespace tavirelo::offline
