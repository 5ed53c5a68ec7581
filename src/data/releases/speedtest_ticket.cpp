/*
 * Reads the speed test's ticket from JSON and builds its range text only when both ends fit
 * together.
 */
#include "data/releases/speedtest_ticket.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

SpeedtestTicket SpeedtestTicket::fromJson(const QJsonObject& json) {
    SpeedtestTicket ticket;
    ticket.url = jStr(json.value(QLatin1String("url")));
    const qint64 duration = jInt(json.value(QLatin1String("durationSec")), kDefaultDurationSec);
    // A duration of 0 or -5 becomes 10, while 3 stays 3.
    ticket.durationSec = duration > 0 ? duration : kDefaultDurationSec;
    ticket.rangeStart = jInt(json.value(QLatin1String("rangeStart")));
    ticket.rangeEnd = jNumberOrNull(json.value(QLatin1String("rangeEnd")));
    return ticket;
}

std::optional<QString> SpeedtestTicket::rangeHeader() const {
    // Both ends are inclusive in HTTP, so 0 to 0 is a proper one-byte range, but 5 to 4 is not.
    if (!rangeEnd || rangeStart < 0 || *rangeEnd < rangeStart) return std::nullopt;
    return QStringLiteral("bytes=%1-%2").arg(rangeStart).arg(*rangeEnd);
}

QVariant SpeedtestTicket::rangeEndValue() const {
    return variantOrNull(rangeEnd);
}

}  // namespace tavirelo
