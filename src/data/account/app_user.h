#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// The fields AppUser::copyWith may replace; the others are kept.
struct AppUserChanges {
    std::optional<QString> avatar;
    std::optional<QString> name;
    std::optional<qint64> tuvi;
};

// The signed-in user. Read strictly by type: a numeric id or a numeric text of points is not taken.
struct AppUser {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(qint64 tuvi MEMBER tuvi CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)

public:
    QString id;
    QString name;
    QString email;
    QString avatar;  // an image address, or empty
    qint64 tuvi = 0;       // cultivation points
    qint64 linhthach = 0;  // the in-app currency "linh thạch"

    static AppUser fromJson(const QJsonValue& value);
    // The local session cache's form; fromJson reads it back unchanged.
    QJsonObject toJson() const;
    AppUser copyWith(const AppUserChanges& changes) const;

    friend bool operator==(const AppUser&, const AppUser&) = default;
};

size_t qHash(const AppUser& user, size_t seed = 0);

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::AppUser)
