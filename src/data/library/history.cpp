/*
 * Reads a page of the watch history from the service's JSON, from the page down to each item's
 * title and episode, and works out the share of an episode that was watched.
 */
#include "data/library/history.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <algorithm>

namespace tavirelo {

using namespace account_json;

HistoryEpisode HistoryEpisode::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    // Filled by position, so the reads must follow the order of the struct's fields. All four are
    // texts, so a swap would still compile.
    return {jStr(json.value(QLatin1String("id"))), jStr(json.value(QLatin1String("title"))),
            jStr(json.value(QLatin1String("alias"))), jStr(json.value(QLatin1String("thumb")))};
}

HistoryItem HistoryItem::fromJson(const QJsonObject& json) {
    HistoryItem item;
    item.movie = MovieRef::fromJson(json.value(QLatin1String("movie")));
    item.episode = HistoryEpisode::fromJson(json.value(QLatin1String("episode")));
    item.positionSec = jInt(json.value(QLatin1String("positionSec")));
    item.durationSec = jInt(json.value(QLatin1String("durationSec")));
    item.completed = jFlag(json.value(QLatin1String("completed")));
    item.watchedAt = jDate(json.value(QLatin1String("watchedAt")));
    if (const auto name = jStrOrNull(json.value(QLatin1String("deviceName")))) item.deviceName = name->trimmed();
    item.deviceType = jStrOrNull(json.value(QLatin1String("deviceType")));
    item.isThisDevice = jFlag(json.value(QLatin1String("isThisDevice")));
    return item;
}

double HistoryItem::fraction() const {
    if (durationSec < 1) return 0.0;
    // Position and duration are not compared when read, so the result is limited here: 300 of 1200
    // seconds gives 0.25, 1300 of 1200 gives 1.0. Without the casts, whole-number division would
    // give 0 for 300 of 1200.
    return std::clamp(double(positionSec) / double(durationSec), 0.0, 1.0);
}

QVariant HistoryItem::deviceNameValue() const {
    return variantOrNull(deviceName);
}

QVariant HistoryItem::deviceTypeValue() const {
    return variantOrNull(deviceType);
}

HistoryPage HistoryPage::fromJson(const QJsonObject& json) {
    // The 20 is the fallback for the limit and matches the field's own default; keep the two
    // equal.
    return {jInt(json.value(QLatin1String("limit")), 20), jListOf<HistoryItem>(json.value(QLatin1String("items")))};
}

}  // namespace tavirelo
