#pragma once

// Wipes the local data of the user who signs out or is replaced: the key-value rows under "user." and
// "auth.", and whatever other areas registered a named callback for (the downloads, the background
// notification poll). A part that fails is kept in the pending list "cleanup.pending.v1" and tried again
// at the next wipe, the next start without a session and the next sign-in.
//
//     cleanup->registerCallback(u"offline-downloads"_s, [queue] { return queue->signOutWipe(); });
//     co_await cleanup->run();   // never fails

#include "core/db/app_database.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>

namespace tavirelo::auth {

class UserDataCleanup {
public:
    // Completes when the area's own wipe is done; fails when it could not finish.
    using Callback = std::function<QCoro::Task<>()>;

    static inline const QString kPendingKey = QStringLiteral("cleanup.pending.v1");
    // A pending entry for a failed row deletion is this marker followed by the key prefix.
    static inline const QString kPrefixEntry = QStringLiteral("prefix:");
    static inline const QStringList kWipedPrefixes = {QStringLiteral("user."), QStringLiteral("auth.")};

    // The database outlives the cleanup.
    explicit UserDataCleanup(db::AppDatabase& db) : db_(&db) {}

    // Adds or replaces the callback of that name. A name left pending from an earlier run and deferred by
    // retryPending runs at once, in the background, and leaves the pending list when it succeeds.
    void registerCallback(QString name, Callback callback);
    void unregisterCallback(const QString& name);

    // The wipe: the rows of both prefixes, then every callback in registration order, one after another.
    QCoro::Task<> run();
    // Redoes the pending entries in their stored order; with deferUnregistered, names without a callback
    // yet are remembered and run when they register.
    QCoro::Task<> retryPending(bool deferUnregistered = false);
    void cancelDeferred() { deferred_.clear(); }
    const QSet<QString>& deferredNames() const { return deferred_; }

    // Moves the keys of an older release under "user." when the device still holds a session (an existing
    // new key is kept), and drops them otherwise.
    QCoro::Task<> migrateLegacyKeys(bool tokensFound);

private:
    using PendingChange = std::function<QSet<QString>(QSet<QString>)>;

    const Callback* callback(const QString& name) const;
    QCoro::Task<> runDeferred(QString name, Callback callback);
    // Reads the pending list, changes it and writes it back, one change at a time, so that a wipe, a retry
    // and a deferred callback finishing together lose no entry. A failure leaves the list as it was.
    QCoro::Task<> updatePending(PendingChange change);

    db::AppDatabase* db_;
    QList<QPair<QString, Callback>> callbacks_;
    QSet<QString> deferred_;
    AsyncLock pendingLock_;
    LifeGuard life_;
};

}  // namespace tavirelo::auth
