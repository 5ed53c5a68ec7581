/*
 * Reads a title card from service JSON, writes it back under the same keys, and derives the labels
 * shown for it. Numbers that may be missing stay optional from reading to writing, and reach QML
 * as null through variantOrNull. The status is held as the raw code and is turned into a
 * MovieStatus only when asked for, so a code unknown to the app does not spoil the card.
 */
#include "data/catalog/movie_card.h"

#include "core/network/image_address.h"
#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonArray>

namespace tavirelo {

using namespace catalog_json;

namespace {

// ISO-8601 date-time text: with a zone suffix a UTC time, without one local time; anything else invalid.
QDateTime readTimestamp(const QJsonValue& value) {
    if (!value.isString()) return {};
    QString text = value.toString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A date such as 2024-05-01 takes ten characters, so index 10 is where the time is separated
    // from it. If "2024-05-01 12:30:00" is refused as it stands, it is tried again with a T there.
    // The size check keeps at(10) within the text.
    if (!parsed.isValid() && text.size() > 10 && text.at(10) == QLatin1Char(' ')) {
        text[10] = QLatin1Char('T');
        parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!parsed.isValid()) return {};
    // Text with an offset is brought to UTC: 12:30+07:00 becomes 05:30 UTC. Text without one keeps
    // its local meaning.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

// Writes a missing number as null, so that it stays distinct from a real 0.
QJsonValue intOrNull(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

int movieStatusCode(MovieStatus status) {
    return static_cast<int>(status);
}

QString movieStatusLabel(MovieStatus status) {
    switch (status) {
    case MovieStatus::airing:
        return QStringLiteral("Đang chiếu");
    case MovieStatus::upcoming:
        return QStringLiteral("Sắp chiếu");
    case MovieStatus::completed:
        return QStringLiteral("Hoàn thành");
    }
    // Reached only by a value outside the three enumerators. With no default case, a compiler can
    // warn when a new status lacks its label.
    return {};
}

std::optional<MovieStatus> movieStatusFromCode(std::optional<qint64> code) {
    // The bounds must follow the enum: 2 becomes completed and 3 gives none. A status added at the
    // end needs a higher limit here, or it would be read as unknown.
    if (!code || *code < 0 || *code > 2) return std::nullopt;
    return static_cast<MovieStatus>(*code);
}

MovieCard MovieCard::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    MovieCard card;
    card.id = jStr(json.value(QLatin1String("id")));
    card.alias = jStr(json.value(QLatin1String("alias")));
    card.title = jStr(json.value(QLatin1String("title")));
    card.titleEn = jStr(json.value(QLatin1String("titleEn")));
    card.titleCn = jStr(json.value(QLatin1String("titleCn")));
    // The result of this call is what toJson writes, so a card read back from its own JSON passes
    // its address through here a second time.
    card.poster = network::loadableImageAddress(jStr(json.value(QLatin1String("poster"))));
    card.year = jStr(json.value(QLatin1String("year")));
    card.statusCode = jIntOrNull(json.value(QLatin1String("status")));
    card.type = jIntOrNull(json.value(QLatin1String("type")));
    card.score = jDouble(json.value(QLatin1String("score")));
    card.views = jInt(json.value(QLatin1String("views")));
    card.totalEpisodes = jStr(json.value(QLatin1String("totalEpisodes")));
    card.episodeCount = jIntOrNull(json.value(QLatin1String("episodeCount")));
    card.episodeText = jStr(json.value(QLatin1String("episodeText")));
    card.hot = jBool(json.value(QLatin1String("hot")));
    card.schedule = jStr(json.value(QLatin1String("schedule")));
    card.country = jStr(json.value(QLatin1String("country")));
    card.updatedAt = readTimestamp(json.value(QLatin1String("updatedAt")));
    return card;
}

QList<MovieCard> MovieCard::listFrom(const QJsonValue& value) {
    return jMapListOf<MovieCard>(value);
}

// The keys must stay those that fromJson reads, which is why statusCode goes out as "status". The
// update time is written in UTC with milliseconds, so it names the same instant even if the local
// zone changes before it is read again.
QJsonObject MovieCard::toJson() const {
    return QJsonObject{
        {QLatin1String("id"), id},
        {QLatin1String("alias"), alias},
        {QLatin1String("title"), title},
        {QLatin1String("titleEn"), titleEn},
        {QLatin1String("titleCn"), titleCn},
        {QLatin1String("poster"), poster},
        {QLatin1String("year"), year},
        {QLatin1String("status"), intOrNull(statusCode)},
        {QLatin1String("type"), intOrNull(type)},
        {QLatin1String("score"), score},
        {QLatin1String("views"), views},
        {QLatin1String("totalEpisodes"), totalEpisodes},
        {QLatin1String("episodeCount"), intOrNull(episodeCount)},
        {QLatin1String("episodeText"), episodeText},
        {QLatin1String("hot"), hot},
        {QLatin1String("schedule"), schedule},
        {QLatin1String("country"), country},
        {QLatin1String("updatedAt"), updatedAt.isValid()
                                         ? QJsonValue(updatedAt.toUTC().toString(Qt::ISODateWithMs))
                                         : QJsonValue(QJsonValue::Null)},
    };
}

std::optional<QString> MovieCard::typeLabel() const {
    if (!type) return std::nullopt;
    // Any code other than 0 gives "2D"; only a missing code gives no label.
    return *type == 0 ? QStringLiteral("3D") : QStringLiteral("2D");
}

QVariant MovieCard::statusValue() const {
    return variantOrNull(statusCode);
}

QString MovieCard::statusLabel() const {
    // A missing or unknown code gives empty text here, while statusValue still hands the unknown
    // code to QML.
    const std::optional<MovieStatus> known = status();
    return known ? movieStatusLabel(*known) : QString();
}

QVariant MovieCard::typeValue() const {
    return variantOrNull(type);
}

QVariant MovieCard::typeLabelValue() const {
    return variantOrNull(typeLabel());
}

QVariant MovieCard::episodeCountValue() const {
    return variantOrNull(episodeCount);
}

}  // namespace tavirelo
