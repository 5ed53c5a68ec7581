#pragma once

#include "data/account/movie_ref.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The episode of a favourite title the viewer is at.
struct FavoriteWatching {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool completed MEMBER completed CONSTANT)

public:
    QString title;  // the episode's caption
    bool completed = false;

    // None unless the value is an object.
    static std::optional<FavoriteWatching> tryFromJson(const QJsonValue& value);

    friend bool operator==(const FavoriteWatching&, const FavoriteWatching&) = default;
};

// One favourite title, read from an object that is the title reference itself plus the fields below.
struct FavoriteItem {
    Q_GADGET
    Q_PROPERTY(tavirelo::MovieRef movie MEMBER movie CONSTANT)
    Q_PROPERTY(QDateTime addedAt MEMBER addedAt CONSTANT)
    Q_PROPERTY(QVariant newEpisodes READ newEpisodesValue CONSTANT)
    Q_PROPERTY(QVariant watchingEpisode READ watchingEpisodeValue CONSTANT)
    Q_PROPERTY(bool newEpisodesKnown MEMBER newEpisodesKnown CONSTANT)

public:
    MovieRef movie;
    QDateTime addedAt;  // invalid when none
    std::optional<qint64> newEpisodes;
    std::optional<FavoriteWatching> watchingEpisode;
    // Whether the service reports watch state for favourites at all (the key is present, even as null);
    // without it the views show no watch-state line.
    bool newEpisodesKnown = false;

    static FavoriteItem fromJson(const QJsonObject& json);

    friend bool operator==(const FavoriteItem&, const FavoriteItem&) = default;

private:
    QVariant newEpisodesValue() const;
    QVariant watchingEpisodeValue() const;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::FavoriteWatching)
Q_DECLARE_METATYPE(tavirelo::FavoriteItem)
