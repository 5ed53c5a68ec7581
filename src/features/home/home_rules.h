#pragma once

// The pure rules of the home feed: which title leads the page, what its tags say, which history entries
// are worth continuing, the poster captions (also used by the genre grids), the country chips, the VIP
// prompts and when the feed is old enough to fetch again. No state, no failures.

#include "data/account/vip_status.h"
#include "data/catalog/movie_card.h"
#include "data/catalog/movie_detail.h"
#include "data/free_hd/free_hd_card.h"
#include "data/library/history.h"
#include "data/session/session_state.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::home {

// The feed counts as old once its last fresh answer is this old.
inline constexpr qint64 kStaleAfterSeconds = 300;
// The most history entries the continue-watching row keeps.
inline constexpr int kContinueLimit = 10;

enum class HomeCountryTab { all, china, japan };

// "Tất cả", "Phim Trung", "Anime Nhật".
QString countryTabLabel(HomeCountryTab tab);
// "all", "china", "japan": the chips' keys follow "tab-".
QString countryTabName(HomeCountryTab tab);

// A free-catalogue card as the home row shows it.
struct HomeFreeHdCard {
    QString slug;
    QString title;
    QString image;                 // the poster, else the thumb, else empty
    std::optional<QString> badge;  // "Hoàn tất", the catalogue's caption, or none

    static HomeFreeHdCard fromCard(const FreeHdCard& card);

    friend bool operator==(const HomeFreeHdCard&, const HomeFreeHdCard&) = default;
};

// What the hero shows of a title: the card, its page when known, and the tags computed from both.
struct HomeHeroInfo {
    MovieCard card;
    std::optional<MovieDetail> detail;  // none while it first loads or after a failure
    QString qualityTag;
    std::optional<QString> episodeTag;
    QString languageLine;
    std::optional<qint64> episodeNumber;
    std::optional<Episode> latest;

    static HomeHeroInfo of(const MovieCard& card, const std::optional<MovieDetail>& detail);
    QString description() const;  // the page's description trimmed; empty without a page
    QString image() const;        // the page's banner, else the card's poster

    friend bool operator==(const HomeHeroInfo&, const HomeHeroInfo&) = default;
};

// True without a fetch time, or when the last fresh fetch is kStaleAfterSeconds or more before now.
bool homeIsStale(const std::optional<QDateTime>& fetchedAt, const QDateTime& now);

// The first card of hot, then latest, that has an alias.
std::optional<MovieCard> pickHeroMovie(const QList<MovieCard>& hot, const QList<MovieCard>& latest);

// The newest entry of each title, in service order, when it is unfinished; at most kContinueLimit.
QList<HistoryItem> continueWatchingItems(const QList<HistoryItem>& items);

std::optional<Episode> latestEpisode(const std::optional<MovieDetail>& detail);
// The first run of digits as a number above 0.
std::optional<qint64> leadingEpisodeNumber(const QString& text);
std::optional<qint64> heroEpisodeNumber(const MovieCard& card, const std::optional<MovieDetail>& detail);
// "Tập 12 mới" while airing, "Tập 12" when complete, "Hoàn tất" for a complete title without a number.
std::optional<QString> heroEpisodeTag(const MovieCard& card, const std::optional<MovieDetail>& detail);
// The latest episode's best known resolution ("4K" when nothing is known) and "HDR" or "Dolby Vision".
QString heroQualityTag(const std::optional<MovieDetail>& detail);
// The audio languages and "Phụ đề Việt" of the latest episode joined with " · ", else the country.
QString heroLanguageLine(const MovieCard& card, const std::optional<MovieDetail>& detail);

double desktopHeroHeight(double width, double screenHeight);
double phoneHeroHeight(double width, double screenHeight);

// The episode badge of home and genre posters: "Tập 5 / 12", "Hoàn tất" for a complete title, or none.
std::optional<QString> posterEpisodeBadge(const MovieCard& card);
// The caption under home and genre posters: "Phim lẻ" for a single film, else the episode caption.
std::optional<QString> posterEpisodeSubtitle(const MovieCard& card);

// The VIP invitation shows to signed-out viewers and to online users who are neither VIP nor superadmin.
bool showVipPromo(const std::optional<auth::SignedIn>& signedIn);
// The renewal strip shows to an online user whose VIP reminder asks for the banner.
bool showRenewalStrip(const std::optional<auth::SignedIn>& signedIn);
// "VIP còn 3 ngày"; a day count of 0 or less reads 1.
QString renewalDaysText(const VipStatus& vip);
// The days text and, with a known expiry, " (hết hạn dd/MM/yyyy)" in local time.
QString renewalDesktopText(const VipStatus& vip);

// The episode's thumb, else the title's poster.
QString continueImage(const HistoryItem& item);
// "Tập 3 · còn 2 phút": the episode and the time left rounded up to whole minutes.
QString continueMeta(const HistoryItem& item);

// Whether a title of that country belongs under the chip (every title belongs under "all").
bool countryMatches(const QString& country, HomeCountryTab tab);
QList<MovieCard> filterByCountry(const QList<MovieCard>& cards, HomeCountryTab tab);

}  // namespace tavirelo::home
