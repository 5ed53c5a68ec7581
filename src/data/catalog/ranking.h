#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The period a ranking covers.
enum class RankingRange { day, week, month };

QString rankingRangeText(RankingRange range);   // what the API takes and returns: "day", "week", "month"
QString rankingRangeLabel(RankingRange range);  // "Ngày", "Tuần", "Tháng"
RankingRange rankingRangeFromApi(const QJsonValue& value);  // week for anything unknown

struct RankedMovie {
    Q_GADGET
    Q_PROPERTY(qint64 rank MEMBER rank CONSTANT)
    Q_PROPERTY(qint64 viewCount MEMBER viewCount CONSTANT)
    Q_PROPERTY(tavirelo::MovieCard movie MEMBER movie CONSTANT)
    Q_PROPERTY(QVariant rankChange READ rankChangeValue CONSTANT)
    Q_PROPERTY(bool isNew MEMBER isNew CONSTANT)

public:
    qint64 rank = 0;
    qint64 viewCount = 0;
    MovieCard movie;  // read from the same object
    std::optional<qint64> rankChange;
    bool isNew = false;

    // position: the 1-based place of the entry in the answer, used when the entry has no rank.
    static RankedMovie fromJson(const QJsonValue& value, qint64 position);

    friend bool operator==(const RankedMovie&, const RankedMovie&) = default;

private:
    QVariant rankChangeValue() const { return variantOrNull(rankChange); }
};

struct Ranking {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::RankedMovie> items MEMBER items CONSTANT)

public:
    QList<RankedMovie> items;

    static Ranking fromJson(const QJsonValue& value);

    friend bool operator==(const Ranking&, const Ranking&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::RankedMovie)
Q_DECLARE_METATYPE(tavirelo::Ranking)
