#pragma once

// The mirror chosen last on each kind of network, kept for 24 hours in the key-value database under
// "player.mirror.byNetwork" as {"<network>": {"id": mirror id, "at": epoch milliseconds UTC}}, so that the
// next watch on the same network starts there. Without a network nothing is read or written.

#include "core/db/app_database_provider.h"
#include "core/netquality/network_info_providers.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/clock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>

#include <chrono>
#include <functional>
#include <optional>

namespace tavirelo::player {

struct MirrorChoice {
    QString id;
    qint64 atMs = 0;  // epoch milliseconds, UTC

    bool operator==(const MirrorChoice&) const = default;
};

inline constexpr std::chrono::milliseconds kMirrorChoiceTtl = std::chrono::hours(24);

// The choices of a stored text by network key. Text that is not a JSON object reads as none; an entry
// without a non-empty text "id" and a number "at" is skipped.
QMap<QString, MirrorChoice> readMirrorChoices(const QString& text);
// The id chosen on that network when the choice is at most ttl old and not from the future.
std::optional<QString> rememberedMirror(const QMap<QString, MirrorChoice>& choices, const QString& networkKey,
                                        qint64 nowMs, std::chrono::milliseconds ttl = kMirrorChoiceTtl);

class MirrorMemory {
public:
    // What the memory reads and writes: the stored text (none when absent), and the current network kind.
    struct Store {
        std::function<QCoro::Task<std::optional<QString>>()> read;
        std::function<QCoro::Task<>(QString)> write;
        std::function<QCoro::Task<netquality::NetKind>()> networkKind;
    };

    static inline const QString kKey = QStringLiteral("player.mirror.byNetwork");

    MirrorMemory(Store store, const Clock& clock) : store_(std::move(store)), clock_(clock) {}
    // Over the key of the database and the network source, which must outlive it.
    static std::unique_ptr<MirrorMemory> db(db::AppDatabase& database, netquality::NetworkInfoSource& network,
                                            const Clock& clock);

    // Stores the id for the current network, keeping the other networks' choices younger than 24 hours.
    // Writes run one after another, so two in quick succession both land. An empty id, no network or any
    // failure stores nothing; it never fails.
    QCoro::Task<> remember(QString id);
    // The id remembered for the current network when at most that old; none on any failure.
    QCoro::Task<std::optional<QString>> recent(std::chrono::milliseconds maxAge);
    QCoro::Task<std::optional<QString>> preferred() { return recent(kMirrorChoiceTtl); }

private:
    Store store_;
    const Clock& clock_;
    AsyncLock writes_;
};

inline const auto mirrorMemoryProvider =
    Provider<MirrorMemory*>("mirrorMemoryProvider", [](Ref& ref) -> std::unique_ptr<MirrorMemory> {
        return MirrorMemory::db(*ref.watch(db::appDatabaseProvider), *ref.watch(netquality::networkInfoSourceProvider),
                                *ref.watch(clockProvider));
    });

}  // namespace tavirelo::player
