#pragma once

// The free catalogue pages' plain rules: which source of an episode to play and which one next, which web
// player pages may be shown, the addresses of an episode, the ranges of 50 episodes of long series, and the
// short texts of cards, title and watch pages. The TV views use the tv* family, whose rules differ where said.
//
//     const int first = pickSourceIndex(play.sources, server);        // -1: nothing to play
//     const std::optional<int> then = nextSourceIndex(play.sources, first);
//     episodeRanges(episodes);                                        // 1–50, 51–100, 101–120

#include "data/free_hd/free_hd_title.h"

#include <QtCore/QStringList>

#include <optional>

namespace tavirelo {

// The outside source as the pages name it, and the hosts of its site and web player (build settings).
QString freeHdSourceName();
const QStringList& freeHdEmbedHosts();

// -1 for no sources; 0 without a server; else the first m3u8 source of the server, its first source of any
// kind, or 0 when it has none.
int pickSourceIndex(const QList<FreeHdSource>& sources, const std::optional<QString>& server);
// The next index in answer order, none after the last: no wrap-around.
std::optional<int> nextSourceIndex(const QList<FreeHdSource>& sources, int current);
// The server names in order of first appearance (an empty name counts).
QStringList sourceServers(const QList<FreeHdSource>& sources);
// An https page (scheme in any case) without user information, on port 443 or none, whose host is an embed
// host or a subdomain of one.
bool isAllowedEmbedUrl(const QString& url);
// The first m3u8 source among those of the server (all sources without one), else the first of them.
std::optional<FreeHdSource> tvPickSource(const QList<FreeHdSource>& sources, const std::optional<QString>& server);
// The server of the first m3u8 source, else of the first source.
std::optional<QString> tvDefaultServer(const QList<FreeHdSource>& sources);

// The watch page (watchBase, Routes::freeHdWatch(slug)) with "?tap=" and the key, then "&may-chu=" and the
// server when one is given; query values as forms encode them (a space is "+").
QString freeHdWatchPath(const QString& watchBase, const QString& key, const std::optional<QString>& server);
QString tvWatchPath(const QString& watchBase, const QString& key);
// The episode's page on the service's web site: base (one trailing "/" dropped) + "/hoat-hinh-full-hd/" +
// slug + "/" + key, both encoded as path segments.
QString freeHdWebWatchUrl(const QString& base, const QString& slug, const QString& key);

// The episodes of the first server of that name (even an empty list); the main list when none has it.
QList<FreeHdEpisode> episodesForServer(const FreeHdDetail& detail, const std::optional<QString>& server);

// One chunk of an episode list: indices start (inclusive) to end (exclusive) and the text of its chip.
struct FreeHdRange {
    int start = 0;
    int end = 0;
    QString label;

    friend bool operator==(const FreeHdRange&, const FreeHdRange&) = default;
};
using TvEpRange = FreeHdRange;

inline constexpr int kFreeHdRangeSize = 50;

// Chunks of 50 from the start. A chunk of one shows its episode's name; else the names of its first and last
// episode when both are digits only ("0001–0050"), else the positions ("51–100").
QList<FreeHdRange> episodeRanges(const QList<FreeHdEpisode>& episodes);
// The range that holds the episode of the key; the last range (the newest) when none does; 0 without ranges.
int rangeIndexOfKey(const QList<FreeHdRange>& ranges, const QList<FreeHdEpisode>& episodes,
                    const std::optional<QString>& key);
// The same chunks, every one labelled a–b: the first and last names as whole numbers ("01" as 1) when both
// read so, else the positions.
QList<TvEpRange> tvEpisodeRanges(const QList<FreeHdEpisode>& episodes);

// "Tập 12" for a name of digits only, else the name.
QString episodeLabel(const FreeHdEpisode& episode);
// The trimmed name, with "Tập " in front when it begins with a digit.
QString tvEpisodeLabel(const QString& name);
// The trimmed tag; "Full HD" for fhd or full hd in any case.
QString qualityLabel(const QString& quality);
// The trimmed tag; "Full HD" for fhd in any case.
QString tvQualityLabel(const QString& quality);
// "12/24 tập" when the total is at least the count and above 0, else "12 tập".
QString episodeCountText(qint64 count, const std::optional<qint64>& total);
// 1234567 → "1.234.567", -1000 → "-1.000".
QString groupThousands(qint64 n);
// "1.234 bộ · xem miễn phí, không cần đăng nhập"; on the desktop "1.234 bộ · trang 2/52" (pages at least 1).
QString listCountText(qint64 total, bool desktop = false, qint64 page = 1, qint64 pages = 1);
// The country's label and the year, joined by " · ".
QString cardMeta(const FreeHdCard& card);
// The trimmed episodeCurrent; for a finished title whose text begins with "hoàn tất", "24/24 tập" from its
// "a/b", else "24 tập" from its first number, else nothing.
QString cardEpisodeTag(const FreeHdCard& card);
// Year, countries, language, quality, then "Hoàn thành" or "Đang chiếu"; the empty ones left out.
QStringList detailFacts(const FreeHdDetail& detail);
// Original name, year, first country, language and quality, joined by " · "; the empty ones left out.
QString tvDetailMeta(const FreeHdDetail& detail);

}  // namespace tavirelo
