/*
 * Keeps each pick as JSON text under two keys, one for the title and one for the whole device.
 * Reading tries the title's key and then the device's, and writing puts the same text under both,
 * so the latest pick also serves titles that have none of their own.
 */
#include "core/player/variant_choice_store.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::player {

namespace {

const QString deviceKey = QStringLiteral("player.variant._device");

QString titleKey(const QString& movieId) {
    return QStringLiteral("player.variant.") + movieId;
}

// Any one JSON value (also a bare number or literal): wrapped in an array, since QJsonDocument reads only
// objects and arrays.
std::optional<QJsonValue> parseJsonValue(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    // The size check rejects text that is valid only inside the added brackets: "1,2" gives two
    // values and empty text gives none.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// {"variant", "kind"[, "fps"]} in that order (a QJsonObject would sort its keys).
QString choiceText(const VariantChoice& choice) {
    // Adds the quotes without escaping, so it suits only names free of quotes and backslashes.
    const auto quotedOrNull = [](const std::optional<QString>& name) {
        return name ? QLatin1Char('"') + *name + QLatin1Char('"') : QStringLiteral("null");
    };
    QString text = QStringLiteral("{\"variant\":") +
                   quotedOrNull(choice.variant ? std::optional(sourceVariantApiName(*choice.variant)) : std::nullopt) +
                   QStringLiteral(",\"kind\":") +
                   quotedOrNull(choice.kind ? std::optional(sourceKindName(*choice.kind)) : std::nullopt);
    if (choice.fps)
        text += QStringLiteral(",\"fps\":") + QString::number(*choice.fps);
    return text + QLatin1Char('}');
}

}  // namespace

QCoro::Task<std::optional<VariantChoice>> KvVariantChoiceStore::readKey(QString key) {
    const std::optional<QString> stored = co_await database_.getValue(key);
    if (!stored)
        co_return std::nullopt;
    const std::optional<QJsonValue> value = parseJsonValue(*stored);
    if (!value)
        co_return std::nullopt;
    // JSON other than an object, such as a bare 5, yields the empty choice here and not none, so
    // read() then stops at the title's key.
    co_return VariantChoice::fromJson(*value);
}

QCoro::Task<VariantChoice> KvVariantChoiceStore::read(QString movieId) {
    const std::optional<VariantChoice> forTitle = co_await readKey(titleKey(movieId));
    if (forTitle)
        co_return VariantChoice(*forTitle);
    const std::optional<VariantChoice> forDevice = co_await readKey(deviceKey);
    co_return forDevice.value_or(VariantChoice{});
}

QCoro::Task<> KvVariantChoiceStore::write(QString movieId, VariantChoice choice) {
    const QString text = choiceText(choice);
    // The title's key is written first; if that throws, the device-wide choice stays as it was.
    co_await database_.setValue(titleKey(movieId), text);
    co_await database_.setValue(deviceKey, text);
}

}  // namespace tavirelo::player
