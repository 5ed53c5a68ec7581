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

// A spirit pet or a magic treasure as a leaderboard entry shows it.
struct LeaderboardPet {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)

public:
    QString id;
    QString title;
    QString image;

    // None unless the value is an object with a non-empty title (a blank title is kept).
    static std::optional<LeaderboardPet> fromJson(const QJsonValue& value);

    friend bool operator==(const LeaderboardPet&, const LeaderboardPet&) = default;
};

// One cultivator of the leaderboard.
struct LeaderboardEntry {
    Q_GADGET
    Q_PROPERTY(qint64 rank MEMBER rank CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(qint64 tuvi MEMBER tuvi CONSTANT)
    Q_PROPERTY(QString realm MEMBER realm CONSTANT)
    Q_PROPERTY(qint64 itemCount MEMBER itemCount CONSTANT)
    Q_PROPERTY(QVariant pet READ petValue CONSTANT)
    Q_PROPERTY(QList<tavirelo::LeaderboardPet> items MEMBER items CONSTANT)
    Q_PROPERTY(bool isMe MEMBER isMe CONSTANT)

public:
    qint64 rank = 0;
    QString name;
    QString avatar;
    qint64 tuvi = 0;
    QString realm;  // the realm's name
    qint64 itemCount = 0;  // how many magic treasures the user holds
    std::optional<LeaderboardPet> pet;
    QList<LeaderboardPet> items;  // the treasures the entry shows
    bool isMe = false;

    // "items" is either the treasures (their count is the array's length, untitled ones are not shown) or a
    // plain count.
    static LeaderboardEntry fromJson(const QJsonObject& json);

    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;

private:
    QVariant petValue() const;
};

// The strongest cultivators, and the signed-in user's own entry.
struct Leaderboard {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::LeaderboardEntry> items MEMBER items CONSTANT)
    Q_PROPERTY(QVariant me READ meValue CONSTANT)

public:
    QList<LeaderboardEntry> items;  // in rank order as sent
    std::optional<LeaderboardEntry> me;  // always isMe

    static Leaderboard fromJson(const QJsonObject& json);

    friend bool operator==(const Leaderboard&, const Leaderboard&) = default;

private:
    QVariant meValue() const;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::LeaderboardPet)
Q_DECLARE_METATYPE(tavirelo::LeaderboardEntry)
Q_DECLARE_METATYPE(tavirelo::Leaderboard)
