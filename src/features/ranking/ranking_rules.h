#pragma once

// The rankings page's rules, and the leaderboard pieces that the shop's leaderboard tab shares:
// the trend of a ranked title, its spoken form and meta line, the initials that stand in for a missing
// avatar, the rank text of a leaderboard row, the rows to show (the caller's own entry last when the
// service did not list it) and the shared leaderboard provider.
//
//     Watch { id: board; provider: "leaderboardProvider" }
//     RankingRules.displayRows(board.value)       // list of LeaderboardEntry

#include "data/account/account_providers.h"
#include "data/catalog/ranking.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ranking {

enum class RankTrend { up, down, same, isNew, unknown };

// New on the board first; then the sign of the rank change, unknown without one.
RankTrend rankTrendOf(const RankedMovie& movie);
// ", tăng 3 hạng", ", giảm 2 hạng", ", giữ nguyên hạng", ", mới lên bảng", or empty.
QString rankTrendSemantics(const RankedMovie& movie);
// "hôm nay", "tuần này", "tháng này".
QString rankingPeriodWords(RankingRange range);
// "Trung Quốc · 1,5 Tr lượt xem tháng này"; without a country only the views part.
QString rankingMeta(const RankedMovie& movie, RankingRange range);
// "—" below 1, else the digits.
QString leaderboardRankText(qint64 rank);
// The listed entries, and the caller's own entry last when none of them is flagged as the caller's.
QList<LeaderboardEntry> leaderboardDisplayRows(const Leaderboard& leaderboard);

// Read again whenever the signed-in user changes; the access token goes with it when there is one.
QCoro::Task<Leaderboard> fetchLeaderboard(Ref& ref);
inline const auto leaderboardProvider = FutureProvider<Leaderboard>(QStringLiteral("leaderboardProvider"), fetchLeaderboard);

// QML: RankingRules.trend(item) ("up", "down", "same", "isNew", "unknown"), RankingRules.meta(item, "week") ...
class RankingRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString trend(const tavirelo::RankedMovie& movie) const;
    Q_INVOKABLE QString trendSemantics(const tavirelo::RankedMovie& movie) const { return rankTrendSemantics(movie); }
    // range: "day", "week" or "month".
    Q_INVOKABLE QString meta(const tavirelo::RankedMovie& movie, const QString& range) const;
    // initialsOf (data/format/formatting.h).
    Q_INVOKABLE QString initials(const QString& name) const;
    Q_INVOKABLE QString rankText(double rank) const { return leaderboardRankText(qint64(rank)); }
    Q_INVOKABLE QVariantList displayRows(const tavirelo::Leaderboard& leaderboard) const;
};

// Makes leaderboardProvider reachable by name from QML Watch items; call once before the views load.
void registerRankingQmlProviders();

}  // namespace tavirelo::ranking
