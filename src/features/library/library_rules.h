#pragma once

// The plain rules of the favourites and history pages: the favourites' sort orders and short texts, the
// history's day groups and the texts of one entry. Only the day label depends on the time, which the caller
// passes from its clock.

#include "data/library/favorite.h"
#include "data/library/history.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::library {

// In the order of the sort menu.
enum class FavoriteSort { newEpisodes, recent, titleAz };

// "Có tập mới", "Mới thêm", "Tên A–Z".
QString favoriteSortLabel(FavoriteSort sort);
// The name views pass around: "newEpisodes", "recent", "titleAz".
QString favoriteSortName(FavoriteSort sort);
std::optional<FavoriteSort> favoriteSortNamed(const QString& name);

// A new list: by lower-cased title code unit by code unit (equal titles keep their order), in the given
// order, or the titles with new episodes first.
QList<FavoriteItem> sortFavorites(const QList<FavoriteItem>& items, FavoriteSort sort);
// Whether the service reported watch information for any item.
bool favoritesHaveWatchInfo(const QList<FavoriteItem>& items);
QList<FavoriteSort> favoriteSortOptions(const QList<FavoriteItem>& items);
// The chosen order while it is offered, else the first offered.
FavoriteSort effectiveFavoriteSort(std::optional<FavoriteSort> chosen, const QList<FavoriteItem>& items);

// "3 tập mới"; none without new episodes.
std::optional<QString> favoriteNewLabel(const FavoriteItem& item);
// The watch line: "Chưa xem", "Đang xem tập 5", "Đã xem hết"...; none without watch information.
std::optional<QString> favoriteMeta(const FavoriteItem& item);
// An episode's title inside a sentence: "Tập 12" and "12" give "tập 12", "OVA" stays.
QString episodeLabel(const QString& title);

// One day of the history, in list order.
struct HistoryGroup {
    QString label;
    QList<HistoryItem> items;

    friend bool operator==(const HistoryGroup&, const HistoryGroup&) = default;
};

// Consecutive entries with the same day label form a group.
QList<HistoryGroup> groupHistoryByDay(const QList<HistoryItem>& items, const QDateTime& now);
// "HÔM NAY", "HÔM QUA", "05/03/2025" by the device's calendar; "TRƯỚC ĐÂY" without a time.
QString historyDayLabel(const QDateTime& watchedAt, const QDateTime& now);

// "Đã xem hết", "Đang xem dở", "Còn 3 phút", "Còn dưới 1 phút".
QString historyMeta(const HistoryItem& item);
double historyProgress(const HistoryItem& item);
// The device that played the entry: "Máy này", "Android TV · Phòng khách"...; none when nothing is known.
std::optional<QString> historyDevice(const HistoryItem& item);
// The title and, when known, the episode: "Tiên Nghịch · Tập 88".
QString historyTitle(const HistoryItem& item);

}  // namespace tavirelo::library
