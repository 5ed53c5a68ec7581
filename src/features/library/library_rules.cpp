/*
 * Works out the order and the wording of the favourites and history pages from the items it is
 * given, keeping no state between calls. For favourites it offers the orders the data allows,
 * settles on one and sorts by it. For history it groups entries by day and words each entry's
 * title, remaining time and device. Functions that compare with the present take now as an
 * argument, so one caller can use a single moment throughout.
 */
#include "features/library/library_rules.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::library {

using namespace Qt::StringLiterals;

namespace {

qint64 newEpisodesOf(const FavoriteItem& item) {
    return item.newEpisodes.value_or(0);
}

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.front().isDigit();
}

}  // namespace

QString favoriteSortLabel(FavoriteSort sort) {
    switch (sort) {
    case FavoriteSort::newEpisodes: return u"Có tập mới"_s;
    case FavoriteSort::recent: return u"Mới thêm"_s;
    case FavoriteSort::titleAz: return u"Tên A–Z"_s;
    }
    return {};
}

QString favoriteSortName(FavoriteSort sort) {
    switch (sort) {
    case FavoriteSort::newEpisodes: return u"newEpisodes"_s;
    case FavoriteSort::recent: return u"recent"_s;
    case FavoriteSort::titleAz: return u"titleAz"_s;
    }
    return {};
}

std::optional<FavoriteSort> favoriteSortNamed(const QString& name) {
    for (FavoriteSort sort : {FavoriteSort::newEpisodes, FavoriteSort::recent, FavoriteSort::titleAz}) {
        if (favoriteSortName(sort) == name) return sort;
    }
    return std::nullopt;
}

// Sorts a copy. The recent order is the incoming order untouched, so it relies on the list
// arriving that way. The others are stable and keep that order among equals: new-episode counts 0,
// 3, none, 1 come out as 3, 1, 0, none, since the partition does not rank by count.
QList<FavoriteItem> sortFavorites(const QList<FavoriteItem>& items, FavoriteSort sort) {
    QList<FavoriteItem> sorted = items;
    if (sort == FavoriteSort::titleAz) {
        std::stable_sort(sorted.begin(), sorted.end(), [](const FavoriteItem& a, const FavoriteItem& b) {
            return a.movie.title.toLower() < b.movie.title.toLower();
        });
    } else if (sort == FavoriteSort::newEpisodes) {
        std::stable_partition(sorted.begin(), sorted.end(), [](const FavoriteItem& item) { return newEpisodesOf(item) > 0; });
    }
    return sorted;
}

bool favoritesHaveWatchInfo(const QList<FavoriteItem>& items) {
    return std::any_of(items.cbegin(), items.cend(), [](const FavoriteItem& item) { return item.newEpisodesKnown; });
}

QList<FavoriteSort> favoriteSortOptions(const QList<FavoriteItem>& items) {
    if (favoritesHaveWatchInfo(items)) return {FavoriteSort::newEpisodes, FavoriteSort::recent, FavoriteSort::titleAz};
    return {FavoriteSort::recent, FavoriteSort::titleAz};
}

FavoriteSort effectiveFavoriteSort(std::optional<FavoriteSort> chosen, const QList<FavoriteItem>& items) {
    const QList<FavoriteSort> options = favoriteSortOptions(items);
    // A choice counts only while it is offered; otherwise the first option applies, which is
    // newEpisodes with watch information and recent without. The options are never empty, so
    // first() is valid.
    return chosen && options.contains(*chosen) ? *chosen : options.first();
}

std::optional<QString> favoriteNewLabel(const FavoriteItem& item) {
    const qint64 count = newEpisodesOf(item);
    if (count < 1) return std::nullopt;
    return QString::number(count) + u" tập mới"_s;
}

std::optional<QString> favoriteMeta(const FavoriteItem& item) {
    // Unknown watch information gives no text at all, which is different from "not watched yet":
    // the caller can then show something else.
    if (!item.newEpisodesKnown) return std::nullopt;
    if (!item.watchingEpisode) return u"Chưa xem"_s;
    const QString label = episodeLabel(item.watchingEpisode->title);
    if (!item.watchingEpisode->completed) return label.isEmpty() ? u"Đang xem dở"_s : u"Đang xem "_s + label;
    if (newEpisodesOf(item) > 0 && !label.isEmpty()) return u"Đã xem "_s + label;
    return u"Đã xem hết"_s;
}

// Brings episode titles to one lower-case form for use inside a sentence: "TẬP5" and "5" both
// become "tập 5", while "Trailer" stays as it is. The outer trim removes the space left when the
// title is the bare word.
QString episodeLabel(const QString& title) {
    const QString trimmed = title.trimmed();
    const QString word = u"tập"_s;
    if (trimmed.startsWith(word, Qt::CaseInsensitive)) return (word + u' ' + trimmed.mid(word.size()).trimmed()).trimmed();
    if (startsWithDigit(trimmed)) return word + u' ' + trimmed;
    return trimmed;
}

QList<HistoryGroup> groupHistoryByDay(const QList<HistoryItem>& items, const QDateTime& now) {
    QList<HistoryGroup> groups;
    for (const HistoryItem& item : items) {
        const QString label = historyDayLabel(item.watchedAt, now);
        // Only the last group is compared, so the items' order is kept; entries of one day that do
        // not follow each other would get that day's label twice.
        if (groups.isEmpty() || groups.last().label != label) groups.append({label, {}});
        groups.last().items.append(item);
    }
    return groups;
}

// Calendar days of the device's time zone, so that a summer-time change cannot make yesterday today.
QString historyDayLabel(const QDateTime& watchedAt, const QDateTime& now) {
    if (!watchedAt.isValid()) return u"TRƯỚC ĐÂY"_s;
    const QDate day = watchedAt.toLocalTime().date();
    // Counts calendar days, not hours: watched at 23:50 and seen at 00:10 gives 1, "yesterday",
    // after only twenty minutes. A date ahead of now gives a negative number and is written out as
    // a date.
    const qint64 days = day.daysTo(now.toLocalTime().date());
    if (days == 0) return u"HÔM NAY"_s;
    if (days == 1) return u"HÔM QUA"_s;
    return day.toString(u"dd/MM/yyyy"_s);
}

QString historyMeta(const HistoryItem& item) {
    if (item.completed) return u"Đã xem hết"_s;
    if (item.durationSec < 1) return u"Đang xem dở"_s;
    const qint64 remaining = item.durationSec - item.positionSec;
    // Also catches a position past the end, where the remainder is negative. From 60 seconds up
    // the minutes are rounded: 1200 - 1110 leaves 90 seconds, 1.5 minutes, shown as 2.
    if (remaining < 60) return u"Còn dưới 1 phút"_s;
    return u"Còn "_s + QString::number(std::lround(double(remaining) / 60.0)) + u" phút"_s;
}

double historyProgress(const HistoryItem& item) {
    // A completed entry fills the bar wherever its position stopped, in keeping with
    // historyMeta().
    return item.completed ? 1.0 : item.fraction();
}

std::optional<QString> historyDevice(const HistoryItem& item) {
    const QString type = item.deviceType.value_or(QString());
    QString kind;
    if (type == u"phone") kind = u"Điện thoại"_s;
    else if (type == u"tv") kind = u"Android TV"_s;
    else if (type == u"desktop") kind = u"Máy tính"_s;
    // This device is worded by type alone and its name is ignored; a desktop and an unknown type
    // share the general wording.
    if (item.isThisDevice) {
        if (type == u"phone") return u"Điện thoại này"_s;
        if (type == u"tv") return u"TV này"_s;
        return u"Máy này"_s;
    }
    const QString name = item.deviceName.value_or(QString()).trimmed();
    if (name.isEmpty()) return kind.isEmpty() ? std::nullopt : std::optional<QString>(kind);
    // A name that already contains the kind stands alone, so "Android TV Sony" is not prefixed
    // again, while "Sony" on a TV becomes "Android TV · Sony".
    if (kind.isEmpty() || name.toLower().contains(kind.toLower())) return name;
    return kind + u" · "_s + name;
}

QString historyTitle(const HistoryItem& item) {
    QString episode = item.episode.title.trimmed();
    if (episode.isEmpty()) return item.movie.title;
    if (startsWithDigit(episode)) episode = u"Tập "_s + episode;
    return item.movie.title + u" · "_s + episode;
}

}  // namespace tavirelo::library
