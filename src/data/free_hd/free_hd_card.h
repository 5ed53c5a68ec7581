#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// One title of the free catalogue as its lists give it. Read leniently: any JSON value gives a card.
struct FreeHdCard {
    QString slug;
    QString name;
    std::optional<QString> thumb;   // a secure web address, or none
    std::optional<QString> poster;  // a secure web address, or none
    QString episodeCurrent;         // the catalogue's own caption, such as "Tập 24"
    bool done = false;              // the title is complete

    static FreeHdCard fromJson(const QJsonValue& value);
    // The cards of a list answer's "items", without those that lack a slug or a name.
    static QList<FreeHdCard> listFrom(const QJsonValue& items);

    friend bool operator==(const FreeHdCard&, const FreeHdCard&) = default;
};

}  // namespace tavirelo
