#pragma once

// The seconds played offline that the service has not been told about yet, per user, and their sending in
// whole-minute batches. A batch gets an id of its own and is stored before it is sent, so a batch that may or
// may not have arrived is sent again under the same id and amount until the service confirms it.
// Key "offline.tuvi.<user id>" (kept at sign-out): {"seconds", "pendingBatchId", "pendingBatchSec"}.
//
//     co_await ledger->addPlayed(95);
//     co_await ledger->flush(*api);   // posts {"batchId": "<32 hex>", "seconds": 60}, keeps 35

#include "core/db/app_database_provider.h"
#include "core/network/api_client.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tavirelo::downloads {

class OfflineTuviLedger {
public:
    static inline const QString kKeyPrefix = QStringLiteral("offline.tuvi.");
    static inline const QString kDefaultUser = QStringLiteral("default");
    static constexpr qint64 kMinute = 60;
    static constexpr qint64 kLargestBatch = 86400;

    // The signed-in user's id, else the session's last known one, else "".
    using CurrentUser = std::function<QString()>;
    // A uniformly random number; the system's secure source in the program.
    using RandomSource = std::function<quint32()>;

    OfflineTuviLedger(db::AppDatabase& database, CurrentUser currentUser, RandomSource random = systemRandom);

    // "offline.tuvi." and the trimmed id, or "default" when that is empty.
    static QString storageKeyFor(const QString& userId);
    // The whole minutes of `seconds`, at most one day.
    static qint64 batchAmount(qint64 seconds);

    // Adds played seconds (nothing for 0 or less) to the given user, else the current one. The write is issued
    // before this returns, so it lands even when the ledger is destroyed at once.
    QCoro::Task<> addPlayed(qint64 seconds, std::optional<QString> userId = std::nullopt);
    // Sends the pending batch again, or forms one from at least a minute; a failed post (ApiException) keeps
    // the batch for the next flush, which is the only failure not passed on. A ledger destroyed meanwhile is
    // not touched again: its batch stays pending.
    QCoro::Task<> flush(network::ApiClient& api, std::optional<QString> userId = std::nullopt);

private:
    struct Record {
        qint64 seconds = 0;
        std::optional<QString> pendingBatchId;
        std::optional<qint64> pendingBatchSec;
    };

    static quint32 systemRandom();
    static Record parse(const std::optional<QString>& text);
    static QString serialize(const Record& record);
    QString keyFor(const std::optional<QString>& userId) const;
    QString newBatchId() const;
    QCoro::Task<Record> read(QString key);
    // Edits the stored record in one job of the database (`edit` runs on its thread).
    QCoro::Task<> change(QString key, std::function<void(Record&)> edit);

    db::AppDatabase& database_;
    CurrentUser currentUser_;
    RandomSource random_;
    AsyncLock chain_;  // one flush at a time
    LifeGuard life_;
};

inline const auto offlineTuviLedgerProvider = Provider<OfflineTuviLedger*>("offlineTuviLedgerProvider", [](Ref& ref) {
    const Ref current = ref;
    return std::make_unique<OfflineTuviLedger>(*ref.watch(db::appDatabaseProvider), [current] {
        const std::optional<auth::SignedIn> signedIn = current.read(auth::signedInProvider);
        return signedIn ? signedIn->ownerId() : QString();
    });
});

}  // namespace tavirelo::downloads
