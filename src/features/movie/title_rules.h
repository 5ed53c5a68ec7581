#pragma once

// The rules of a title's page: who may play, download or open an episode elsewhere, which episode the play
// button starts, which episode is the newest, how a long list is cut into ranges, which images the page
// offers, and the short texts derived from the title record. Pure functions: no input or output, no state.
//
//     const std::optional<WatchTarget> target = resolveWatchTarget(detail.episodes, progress);
//     for (const EpisodeRange& range : buildEpisodeRanges(detail.episodes)) addTab(range.label);

#include "data/catalog/movie_detail.h"
#include "data/library/progress.h"
#include "data/payments/vip_snapshot.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::movie {

enum class PlayGate { login, vip, allowed };
enum class WatchKind { start, resume, next, rewatch };
enum class DetailImageKind { poster, banner, other };

// "PlayGate.login", "WatchKind.next", "DetailImageKind.banner".
QString enumText(PlayGate gate);
QString enumText(WatchKind kind);
QString enumText(DetailImageKind kind);

using ProgressMap = QHash<QString, ProgressItem>;

struct WatchTarget {
    Episode episode;
    int index = 0;
    WatchKind kind = WatchKind::start;
    // "Xem tiếp tập 3", "Xem lại tập 12", "Xem tập 1".
    QString label() const;
};

struct LatestEpisodeTarget {
    Episode episode;
    int index = 0;
    // "Xem tập mới nhất · Tập 12".
    QString label() const;
};

struct EpisodeRange {
    int start = 0;  // first position, inclusive
    int end = 0;    // exclusive
    QString label;
    bool operator==(const EpisodeRange&) const = default;
};
size_t qHash(const EpisodeRange& range, size_t seed = 0);
// "EpisodeRange(0, 50, Tập 1–50)".
QString toString(const EpisodeRange& range);

struct DetailImage {
    QString url;
    DetailImageKind kind = DetailImageKind::other;
    bool operator==(const DetailImage&) const = default;
};

// Playing: signed out must sign in; VIP (or superadmin) plays; others play only while "freeHls" is on.
PlayGate watchGate(bool isVip, bool freeHls, bool signedIn);
// Downloading and outside players: the same without the "freeHls" exception.
PlayGate downloadGate(bool isVip, bool signedIn);

// Some source of kind exactly "mkv".
bool canDownloadEpisode(const Episode& episode);
// No "mkv" source and some "hls" one.
bool isHlsOnlyEpisode(const Episode& episode);
bool canOfferDownload(const Episode& episode);

// In list order, the episodes without progress or whose progress is not completed.
QList<Episode> unwatchedEpisodes(const QList<Episode>& episodes, const ProgressMap& progress);

std::optional<WatchTarget> resolveWatchTarget(const QList<Episode>& episodes, const ProgressMap& progress);
// The episode with the greatest number (the later on a tie); none when it is the watch target's.
std::optional<LatestEpisodeTarget> resolveLatestEpisode(const QList<Episode>& episodes,
                                                        const std::optional<WatchTarget>& target);
// The first run of digits in the title; none without digits or beyond an int.
std::optional<int> episodeNumber(const Episode& episode);

// Chunks of 50 positions labelled by the numbers they hold: "Tập 1–50", "Tập 7".
QList<EpisodeRange> buildEpisodeRanges(const QList<Episode>& episodes);
// The range holding the position; 0 when none does.
int rangeIndexOf(const QList<EpisodeRange>& ranges, int episodeIndex);

// The poster, the banner and the gallery, trimmed, without blanks or repeats.
QList<DetailImage> buildDetailImages(const MovieDetail& detail);
// The first image of the kind; 0 when none.
int imageIndexOf(const QList<DetailImage>& images, DetailImageKind kind);

// The monthly price of the shortest offered plan, rounded; none without one.
std::optional<qint64> minMonthlyPrice(const QList<VipPlan>& plans);
// "Lên VIP", "Lên VIP từ 50.000 đ/tháng".
QString vipButtonLabel(const std::optional<qint64>& price);

// 999, "1k", "1,5k", "12,3k", "1tr", "2,5tr": floored to tenths; negatives are "0".
QString formatCompactCount(qint64 n);

// "tập 12" for "Tập 12", "tập" for a blank title, other titles trimmed.
QString episodeInlineTitle(const Episode& episode);

// The most common original language, "Thuyết minh", "Phụ đề Việt", in that order when present.
QStringList languageTagLabels(const MovieDetail& detail);
// "4K HDR", "1080p", "DV"; none when there is nothing to say.
std::optional<QString> qualityTagLabel(const MovieDetail& detail);
// "Tập 12/24 · Đang ra", "Phim lẻ · Hoàn thành".
std::optional<QString> episodesTagLabel(const MovieDetail& detail);
// "Phim lẻ", the card's episode text, or "<count> tập".
std::optional<QString> episodeCountLabel(const MovieDetail& detail);

// "DV", "HDR", "HQ", "SDR" or "H.264".
QString sourceVariantTag(const EpisodeSource& source);
// "HDR 60 FPS MKV 2,3 GB".
QString sourceLabel(const EpisodeSource& source);
QStringList episodeSourceLines(const Episode& episode);
// "24 phút · SDR HLS · HDR MKV 1,2 GB".
QString episodeMeta(const Episode& episode);
// The thumb, else the banner, else the poster.
QString episodeImageUrl(const Episode& episode, const MovieDetail& detail);

// "Chưa", "Xong" or "37%".
QString watchedLabel(const std::optional<ProgressItem>& item);
// 0 to 1.
double progressFraction(const std::optional<ProgressItem>& item);

}  // namespace tavirelo::movie
