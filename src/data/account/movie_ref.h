#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// A short reference to a title, as notifications, favourites and the watch history carry it. Any JSON
// value gives one (a numeric id becomes its text).
struct MovieRef {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString poster MEMBER poster CONSTANT)

public:
    QString id;
    QString alias;  // the title's address in in-app paths
    QString title;
    QString poster;  // an image address

    static MovieRef fromJson(const QJsonValue& value);
    // None unless the value is an object.
    static std::optional<MovieRef> tryFromJson(const QJsonValue& value);

    friend bool operator==(const MovieRef&, const MovieRef&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::MovieRef)
