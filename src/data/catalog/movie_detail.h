#pragma once

#include "data/catalog/episode.h"
#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The story that an animated title links to; only its slug is kept.
struct MovieStoryRef {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)

public:
    QString slug;

    // None unless the value is an object with a non-empty slug.
    static std::optional<MovieStoryRef> fromJson(const QJsonValue& value);

    friend bool operator==(const MovieStoryRef&, const MovieStoryRef&) = default;
};

// The record of a title page: the title's card and the page's own fields, read from one object.
struct MovieDetail {
    Q_GADGET
    Q_PROPERTY(tavirelo::MovieCard card MEMBER card CONSTANT)
    Q_PROPERTY(QString banner MEMBER banner CONSTANT)
    Q_PROPERTY(QStringList gallery MEMBER gallery CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(qint64 likeCount MEMBER likeCount CONSTANT)
    Q_PROPERTY(qint64 commentCount MEMBER commentCount CONSTANT)
    Q_PROPERTY(QVariant liked READ likedValue CONSTANT)
    Q_PROPERTY(QList<tavirelo::Episode> episodes MEMBER episodes CONSTANT)
    Q_PROPERTY(QVariant story READ storyValue CONSTANT)

public:
    MovieCard card;
    QString banner;
    QStringList gallery;  // image addresses
    QString description;
    qint64 likeCount = 0;
    qint64 commentCount = 0;
    std::optional<bool> liked;  // none: the viewer's like is not known
    QList<Episode> episodes;    // in server order
    std::optional<MovieStoryRef> story;

    static MovieDetail fromJson(const QJsonValue& value);

    friend bool operator==(const MovieDetail&, const MovieDetail&) = default;

private:
    QVariant likedValue() const { return variantOrNull(liked); }
    QVariant storyValue() const { return variantOrNull(story); }
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::MovieStoryRef)
Q_DECLARE_METATYPE(tavirelo::MovieDetail)
