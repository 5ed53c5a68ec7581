#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>

namespace tavirelo {

// The four title lists of the home page.
struct HomeData {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::MovieCard> hot MEMBER hot CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> latest MEMBER latest CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> popular MEMBER popular CONSTANT)
    Q_PROPERTY(QList<tavirelo::MovieCard> airing MEMBER airing CONSTANT)

public:
    QList<MovieCard> hot;
    QList<MovieCard> latest;
    QList<MovieCard> popular;
    QList<MovieCard> airing;

    static HomeData fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // No list has a title: nothing worth keeping as the stored copy.
    bool isEmpty() const;

    friend bool operator==(const HomeData&, const HomeData&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::HomeData)
