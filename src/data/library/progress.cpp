/*
 * Builds a playback position from one JSON object, filling the fields by position, so the reads
 * must keep the struct's order.
 */
#include "data/library/progress.h"

#include "data/account/account_json.h"

namespace tavirelo {

using namespace account_json;

ProgressItem ProgressItem::fromJson(const QJsonObject& json) {
    return {jStr(json.value(QLatin1String("episodeId"))), jInt(json.value(QLatin1String("positionSec"))),
            jInt(json.value(QLatin1String("durationSec"))), jFlag(json.value(QLatin1String("completed"))),
            jDate(json.value(QLatin1String("updatedAt")))};
}

}  // namespace tavirelo
