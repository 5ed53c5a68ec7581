/*
 * Turns ranking data into the texts, trend keys and rows that the ranking views show, with
 * RankingRules offering the same rules to QML. One trend classification feeds both the spoken text
 * and the QML key, so the two agree. Leaderboard rows are worked out from the fetched result at
 * display time, leaving that result unchanged.
 */
#include "features/ranking/ranking_rules.h"

#include "data/format/formatting.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <algorithm>

namespace tavirelo::ranking {

// A new entry wins over any rankChange it carries. A missing change is unknown, while a change of
// 0 means the rank was kept.
RankTrend rankTrendOf(const RankedMovie& movie) {
    if (movie.isNew) return RankTrend::isNew;
    if (!movie.rankChange) return RankTrend::unknown;
    if (*movie.rankChange > 0) return RankTrend::up;
    return *movie.rankChange == 0 ? RankTrend::same : RankTrend::down;
}

QString rankTrendSemantics(const RankedMovie& movie) {
    // Up and down are returned only when rankChange holds a value, so those cases can dereference
    // it.
    switch (rankTrendOf(movie)) {
    case RankTrend::up: return QStringLiteral(", tăng %1 hạng").arg(*movie.rankChange);
    // The sign is flipped because the word already says the direction: -3 reads "giảm 3 hạng".
    case RankTrend::down: return QStringLiteral(", giảm %1 hạng").arg(-*movie.rankChange);
    case RankTrend::same: return QStringLiteral(", giữ nguyên hạng");
    case RankTrend::isNew: return QStringLiteral(", mới lên bảng");
    case RankTrend::unknown: break;
    }
    return {};
}

QString rankingPeriodWords(RankingRange range) {
    switch (range) {
    case RankingRange::day: return QStringLiteral("hôm nay");
    case RankingRange::week: return QStringLiteral("tuần này");
    case RankingRange::month: return QStringLiteral("tháng này");
    }
    return {};
}

QString rankingMeta(const RankedMovie& movie, RankingRange range) {
    const QString views = formatViews(movie.viewCount) + QStringLiteral(" lượt xem ") + rankingPeriodWords(range);
    // Trimming first makes a country of blanks count as empty, so no stray separator precedes the
    // views.
    const QString country = movie.movie.country.trimmed();
    return country.isEmpty() ? views : country + QStringLiteral(" · ") + views;
}

QString leaderboardRankText(qint64 rank) { return rank < 1 ? QStringLiteral("—") : QString::number(rank); }

QList<LeaderboardEntry> leaderboardDisplayRows(const Leaderboard& leaderboard) {
    if (!leaderboard.me) return leaderboard.items;
    // The viewer's own row is added only when no item is marked isMe, otherwise it would appear
    // twice. It goes last, whatever its rank.
    const bool listed = std::any_of(leaderboard.items.cbegin(), leaderboard.items.cend(),
                                    [](const LeaderboardEntry& entry) { return entry.isMe; });
    if (listed) return leaderboard.items;
    QList<LeaderboardEntry> rows = leaderboard.items;
    rows.append(*leaderboard.me);
    return rows;
}

QCoro::Task<Leaderboard> fetchLeaderboard(Ref& ref) {
    // The returned value is dropped; the call is there for its watch on the signed-in user, as the
    // isMe marks and the me row depend on who is asking. Both watches come before the coroutine
    // first suspends.
    auth::watchSignedInUserId(ref);
    ShopRepository* shop = ref.watch(shopRepositoryProvider);
    co_return co_await shop->leaderboard();
}

QString RankingRules::trend(const RankedMovie& movie) const {
    switch (rankTrendOf(movie)) {
    case RankTrend::up: return QStringLiteral("up");
    case RankTrend::down: return QStringLiteral("down");
    case RankTrend::same: return QStringLiteral("same");
    case RankTrend::isNew: return QStringLiteral("isNew");
    case RankTrend::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString RankingRules::meta(const RankedMovie& movie, const QString& range) const {
    // The range arrives from QML as a string and is wrapped as JSON for the parser.
    return rankingMeta(movie, rankingRangeFromApi(QJsonValue(range)));
}

QString RankingRules::initials(const QString& name) const { return initialsOf(name); }

QVariantList RankingRules::displayRows(const Leaderboard& leaderboard) const {
    QVariantList rows;
    // Each entry is boxed in a QVariant, keeping the order of the display rows.
    for (const LeaderboardEntry& entry : leaderboardDisplayRows(leaderboard)) rows.append(QVariant::fromValue(entry));
    return rows;
}

void registerRankingQmlProviders() { registerQmlProvider(QStringLiteral("leaderboardProvider"), leaderboardProvider); }

}  // namespace tavirelo::ranking
