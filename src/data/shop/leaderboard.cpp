/*
 * Turns the leaderboard's JSON into plain values that QML can read. The board parses its list and
 * the user's own entry, and each entry parses its pet and treasures with the same reader, which
 * rejects untitled ones. Optional parts are exposed through QVariant getters.
 */
#include "data/shop/leaderboard.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <QtCore/QJsonArray>

namespace tavirelo {

using namespace account_json;

std::optional<LeaderboardPet> LeaderboardPet::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject json = value.toObject();
    const QString title = jStr(json.value(QLatin1String("title")));
    if (title.isEmpty()) return std::nullopt;
    return LeaderboardPet{jStr(json.value(QLatin1String("id"))), title, jStr(json.value(QLatin1String("image")))};
}

LeaderboardEntry LeaderboardEntry::fromJson(const QJsonObject& json) {
    LeaderboardEntry entry;
    entry.rank = jInt(json.value(QLatin1String("rank")));
    entry.name = jStr(json.value(QLatin1String("name")));
    entry.avatar = jStr(json.value(QLatin1String("avatar")));
    entry.tuvi = jInt(json.value(QLatin1String("tuvi")));
    entry.realm = jStr(json.value(QLatin1String("realm")));
    const QJsonValue items = json.value(QLatin1String("items"));
    if (items.isArray()) {
        const QJsonArray array = items.toArray();
        // The count is taken before filtering: three elements of which one has no title give
        // itemCount 3 but two items.
        entry.itemCount = array.size();
        for (const QJsonValue& element : array) {
            if (std::optional<LeaderboardPet> item = LeaderboardPet::fromJson(element)) entry.items.append(*item);
        }
    } else {
        entry.itemCount = jInt(items);
    }
    // An absent or untitled pet leaves this empty without rejecting the entry.
    entry.pet = LeaderboardPet::fromJson(json.value(QLatin1String("pet")));
    entry.isMe = jFlag(json.value(QLatin1String("isMe")));
    return entry;
}

QVariant LeaderboardEntry::petValue() const {
    return variantOrNull(pet);
}

Leaderboard Leaderboard::fromJson(const QJsonObject& json) {
    Leaderboard board;
    board.items = jListOf<LeaderboardEntry>(json.value(QLatin1String("items")));
    if (std::optional<QJsonObject> me = jMapOrNull(json.value(QLatin1String("me")))) {
        // The flag is set on a local copy of the object before parsing, so the user's own entry is
        // marked even if the service left it out or sent false. Entries in the list keep the flag
        // they came with.
        me->insert(QStringLiteral("isMe"), true);
        board.me = LeaderboardEntry::fromJson(*me);
    }
    return board;
}

QVariant Leaderboard::meValue() const {
    return variantOrNull(me);
}

}  // namespace tavirelo
