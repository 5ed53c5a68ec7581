/*
 * Keeps one JSON text with the last mirror id and its time for each network, and answers which id
 * is still fresh enough to use. Storing reads the whole text, drops what has expired, replaces the
 * current network's entry and writes everything back, under a lock. Looking up takes the same
 * parsing and age check but no lock. Both swallow exceptions, because playback can go on without a
 * remembered mirror.
 */
#include "core/player/mirror_memory.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace tavirelo::player {

namespace {

// The network's key, none without a network.
std::optional<QString> keyOf(netquality::NetKind kind) {
    return kind == netquality::NetKind::none ? std::nullopt : std::optional(netquality::netKindKey(kind));
}

}  // namespace

QMap<QString, MirrorChoice> readMirrorChoices(const QString& text) {
    QMap<QString, MirrorChoice> choices;
    const QJsonObject stored = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        // Indexing a value that is not an object gives undefined, so this is harmless before the
        // isObject() check.
        const QJsonValue id = entry.value()[u"id"];
        const QJsonValue at = entry.value()[u"at"];
        if (!entry.value().isObject() || !id.isString() || id.toString().isEmpty() || !at.isDouble() ||
            !std::isfinite(at.toDouble()))
            continue;
        choices.insert(entry.key(), MirrorChoice{id.toString(), qint64(std::trunc(at.toDouble()))});
    }
    return choices;
}

std::optional<QString> rememberedMirror(const QMap<QString, MirrorChoice>& choices, const QString& networkKey,
                                        qint64 nowMs, std::chrono::milliseconds ttl) {
    const auto choice = choices.constFind(networkKey);
    if (choice == choices.constEnd())
        return std::nullopt;
    const qint64 age = nowMs - choice->atMs;
    // Both ends count as fresh: with a limit of 86400000 ms, an age of 0 or 86400000 passes and
    // 86400001 does not. A negative age means the clock was set back since the choice was stored.
    return age >= 0 && age <= ttl.count() ? std::optional(choice->id) : std::nullopt;
}

std::unique_ptr<MirrorMemory> MirrorMemory::db(db::AppDatabase& database, netquality::NetworkInfoSource& network,
                                               const Clock& clock) {
    Store store;
    store.read = [&database] { return database.getValue(kKey); };
    store.write = [&database](QString text) { return database.setValue(kKey, std::move(text)); };
    store.networkKind = [&network]() -> QCoro::Task<netquality::NetKind> { co_return (co_await network.current()).kind; };
    return std::make_unique<MirrorMemory>(std::move(store), clock);
}

QCoro::Task<> MirrorMemory::remember(QString id) {
    if (id.isEmpty())
        co_return;
    // Copies: the write may outlive the memory.
    const Store store = store_;
    // A reference, not a copy like its neighbours: the clock has to outlive the write.
    const Clock& clock = clock_;
    AsyncLock writes = writes_;
    try {
        // Held from before the read until after the write. Otherwise two overlapping calls could
        // both start from the old text, and the later write would lose the other's entry.
        const auto guard = co_await writes.lock();
        const std::optional<QString> key = keyOf(co_await store.networkKind());
        if (!key)
            co_return;
        const std::optional<QString> stored = co_await store.read();
        const qint64 now = clock.nowUtc().toMSecsSinceEpoch();
        QJsonObject kept;
        const QMap<QString, MirrorChoice> choices = readMirrorChoices(stored.value_or(QString()));
        for (auto choice = choices.begin(); choice != choices.end(); ++choice) {
            if (rememberedMirror(choices, choice.key(), now))
                kept.insert(choice.key(), QJsonObject{{QStringLiteral("id"), choice->id}, {QStringLiteral("at"), choice->atMs}});
        }
        // Comes after the loop so that it replaces a still fresh choice for the same network.
        kept.insert(*key, QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("at"), now}});
        co_await store.write(QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
    } catch (...) {
        // A lost choice only costs the next watch a probe.
    }
}

QCoro::Task<std::optional<QString>> MirrorMemory::recent(std::chrono::milliseconds maxAge) {
    const Store store = store_;
    const Clock& clock = clock_;
    try {
        const std::optional<QString> key = keyOf(co_await store.networkKind());
        if (!key)
            co_return std::nullopt;
        const std::optional<QString> stored = co_await store.read();
        // An age above 24 hours finds older entries only until the next remember() drops them.
        co_return rememberedMirror(readMirrorChoices(stored.value_or(QString())), *key,
                                   clock.nowUtc().toMSecsSinceEpoch(), maxAge);
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace tavirelo::player
