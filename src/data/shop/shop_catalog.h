#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

namespace tavirelo {

// One item for sale. Prices are in linh thạch.
struct ShopItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(qint64 price MEMBER price CONSTANT)
    Q_PROPERTY(qint64 requiredTuvi MEMBER requiredTuvi CONSTANT)
    Q_PROPERTY(QString requiredRealm MEMBER requiredRealm CONSTANT)
    Q_PROPERTY(bool stackable MEMBER stackable CONSTANT)
    Q_PROPERTY(QVariant owned READ ownedValue CONSTANT)
    Q_PROPERTY(QVariant canBuy READ canBuyValue CONSTANT)
    Q_PROPERTY(QVariant reason READ reasonValue CONSTANT)
    Q_PROPERTY(bool isEquippable READ isEquippable CONSTANT)

public:
    QString id;
    QString title;
    QString image;
    QString description;
    QString kind;  // "phap-bao" (a magic treasure, which can be equipped), a spirit pet, ...
    qint64 price = 0;  // 0 is a free item
    qint64 requiredTuvi = 0;  // cultivation points needed to buy it
    QString requiredRealm;    // empty when none
    bool stackable = false;   // can be held more than once
    std::optional<bool> owned;   // none when the service does not say
    std::optional<bool> canBuy;  // none when the service does not say
    std::optional<QString> reason;  // why it cannot be bought; never empty when present

    static ShopItem fromJson(const QJsonObject& json);

    bool isEquippable() const { return kind == QLatin1String("phap-bao"); }
    // A negative price cannot be right: such an item is left out of the catalogue.
    bool isForSale() const { return price >= 0; }

    friend bool operator==(const ShopItem&, const ShopItem&) = default;

private:
    QVariant ownedValue() const;
    QVariant canBuyValue() const;
    QVariant reasonValue() const;
};

// A category of the catalogue; categories nest to any depth.
struct ShopCategory {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QList<tavirelo::ShopItem> items MEMBER items CONSTANT)
    Q_PROPERTY(QVariantList children READ childrenValue CONSTANT)

public:
    QString id;
    QString title;
    QList<ShopItem> items;  // those for sale, in order
    // A standard vector: Qt's list of the type being defined cannot tell whether it can be compared.
    std::vector<ShopCategory> children;

    static ShopCategory fromJson(const QJsonObject& json);

    friend bool operator==(const ShopCategory&, const ShopCategory&) = default;

private:
    QVariantList childrenValue() const;
};

// The user's cultivation points and linh thạch as the catalogue reports them.
struct ShopBalance {
    Q_GADGET
    Q_PROPERTY(qint64 tuvi MEMBER tuvi CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)

public:
    qint64 tuvi = 0;
    qint64 linhthach = 0;

    // None unless the value is an object.
    static std::optional<ShopBalance> tryFromJson(const QJsonValue& value);

    friend bool operator==(const ShopBalance&, const ShopBalance&) = default;
};

// The catalogue: categories and, for a signed-in user, the balance.
struct ShopCatalog {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::ShopCategory> categories MEMBER categories CONSTANT)
    Q_PROPERTY(QVariant balance READ balanceValue CONSTANT)

public:
    QList<ShopCategory> categories;  // in the service's order
    std::optional<ShopBalance> balance;

    static ShopCatalog fromJson(const QJsonObject& json);

    friend bool operator==(const ShopCatalog&, const ShopCatalog&) = default;

private:
    QVariant balanceValue() const;
};

// The answer to a purchase; callers reload the user's shop state after it.
struct ShopBuyResult {
    Q_GADGET
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    QString message;  // the service's message to show; empty when none

    static ShopBuyResult fromJson(const QJsonObject& json);

    friend bool operator==(const ShopBuyResult&, const ShopBuyResult&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::ShopItem)
Q_DECLARE_METATYPE(tavirelo::ShopCategory)
Q_DECLARE_METATYPE(tavirelo::ShopBalance)
Q_DECLARE_METATYPE(tavirelo::ShopCatalog)
Q_DECLARE_METATYPE(tavirelo::ShopBuyResult)
