#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// A cultivation realm and the way to the next one.
struct Realm {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant nextName READ nextNameValue CONSTANT)
    Q_PROPERTY(QVariant nextAt READ nextAtValue CONSTANT)
    Q_PROPERTY(double percent MEMBER percent CONSTANT)

public:
    QString name;
    std::optional<QString> nextName;  // none at the top realm; never empty when present
    std::optional<qint64> nextAt;     // the cultivation points at which the next realm begins
    double percent = 0.0;             // progress toward the next realm, as the service computes it

    static Realm fromJson(const QJsonValue& value);

    friend bool operator==(const Realm&, const Realm&) = default;

private:
    QVariant nextNameValue() const;
    QVariant nextAtValue() const;
};

// An item the user holds.
struct InventoryItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
    Q_PROPERTY(bool equipped MEMBER equipped CONSTANT)

public:
    QString id;
    QString title;
    QString image;
    bool equipped = false;

    static InventoryItem fromJson(const QJsonObject& json);
    // Every object of the list, in order.
    static QList<InventoryItem> listFrom(const QJsonValue& value);

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// The signed-in user's shop state: cultivation points ("tu vi"), linh thạch, realm and inventory.
struct ShopMe {
    Q_GADGET
    Q_PROPERTY(qint64 tuvi MEMBER tuvi CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)
    Q_PROPERTY(tavirelo::Realm realm MEMBER realm CONSTANT)
    Q_PROPERTY(QList<tavirelo::InventoryItem> inventory MEMBER inventory CONSTANT)

public:
    qint64 tuvi = 0;
    qint64 linhthach = 0;
    Realm realm;
    QList<InventoryItem> inventory;

    static ShopMe fromJson(const QJsonObject& json);

    friend bool operator==(const ShopMe&, const ShopMe&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::Realm)
Q_DECLARE_METATYPE(tavirelo::InventoryItem)
Q_DECLARE_METATYPE(tavirelo::ShopMe)
