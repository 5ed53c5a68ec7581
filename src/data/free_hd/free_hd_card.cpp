#include "data/free_hd/free_hd_card.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tavirelo {

namespace {

// Only https addresses are shown; anything else counts as no image.
std::optional<QString> secureAddress(const QJsonValue& value) {
    const QString text = value.toString().trimmed();
    if (!text.startsWith(QLatin1String("https://"))) return std::nullopt;
    return text;
}

QString textOf(const QJsonValue& value) {
    if (value.isDouble()) return QString::number(value.toInteger());
    return value.toString();
}

}  // namespace

FreeHdCard FreeHdCard::fromJson(const QJsonValue& value) {
    const QJsonObject json = value.toObject();
    FreeHdCard card;
    card.slug = json.value(QLatin1String("slug")).toString().trimmed();
    card.name = json.value(QLatin1String("name")).toString().trimmed();
    card.thumb = secureAddress(json.value(QLatin1String("thumb")));
    card.poster = secureAddress(json.value(QLatin1String("poster")));
    card.episodeCurrent = textOf(json.value(QLatin1String("episodeCurrent")));
    card.done = json.value(QLatin1String("done")).toBool(false);
    return card;
}

QList<FreeHdCard> FreeHdCard::listFrom(const QJsonValue& items) {
    QList<FreeHdCard> cards;
    for (const QJsonValue& item : items.toArray()) {
        FreeHdCard card = fromJson(item);
        if (!card.slug.isEmpty() && !card.name.isEmpty()) cards.append(std::move(card));
    }
    return cards;
}

}  // namespace tavirelo
