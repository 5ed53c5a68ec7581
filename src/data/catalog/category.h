#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tavirelo {

// A genre of the catalogue.
struct Category {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
    Q_PROPERTY(qint64 count MEMBER count CONSTANT)

public:
    QString id;
    QString title;
    QString alias;  // the category's address
    QString image;  // image address
    qint64 count = 0;  // number of titles

    static Category fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // The categories under the body's "items" that have an alias, in server order.
    static QList<Category> listFromBody(const QJsonValue& body);

    friend bool operator==(const Category&, const Category&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::Category)
