/*
 * Holds the home page's decisions as functions from plain values to plain values: which titles and
 * history entries appear, which Vietnamese texts describe them, how tall the hero is and when the
 * feed is old. They keep no state between calls, so providers and converters can call them in
 * whatever order they need. The hero's texts build on one another: the latest episode gives a
 * number, the number gives the tag, and the card stands in where the title page is not loaded.
 */
#include "features/home/home_rules.h"

#include "core/player/audio_tracks.h"
#include "data/catalog/episode_display.h"
#include "data/format/formatting.h"

#include <QtCore/QSet>

#include <algorithm>

namespace tavirelo::home {

namespace {

// Used both to recognise a finished title in the source's text and as the badge shown for it, so
// changing the wording changes the matching too.
const QString kCompleted = QStringLiteral("Hoàn tất");
const QString kPartSeparator = QStringLiteral(" · ");

bool isCompleted(const MovieCard& card) {
    return card.status() == MovieStatus::completed;
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The audio part of a track's label ("Tiếng Anh" of "Tiếng Anh · AAC 2.0").
QString languageOf(const AudioTrack& track, int position) {
    // The position counts from 1 and serves as the track's id and as an argument to the label.
    // Empty texts are passed as absent, and a channel count of 0 is left unset.
    player::AudioTrackInfo info;
    info.id = QString::number(position);
    info.title = nonEmpty(track.title);
    info.language = nonEmpty(track.lang);
    info.codec = nonEmpty(track.codec);
    if (track.channels > 0) info.channels = int(track.channels);
    const QString label = player::audioTrackLabel(info, position);
    return label.section(kPartSeparator, 0, 0);
}

}  // namespace

QString countryTabLabel(HomeCountryTab tab) {
    switch (tab) {
    case HomeCountryTab::china: return QStringLiteral("Phim Trung");
    case HomeCountryTab::japan: return QStringLiteral("Anime Nhật");
    case HomeCountryTab::all: break;
    }
    return QStringLiteral("Tất cả");
}

QString countryTabName(HomeCountryTab tab) {
    switch (tab) {
    case HomeCountryTab::china: return QStringLiteral("china");
    case HomeCountryTab::japan: return QStringLiteral("japan");
    case HomeCountryTab::all: break;
    }
    return QStringLiteral("all");
}

HomeFreeHdCard HomeFreeHdCard::fromCard(const FreeHdCard& card) {
    const QString raw = card.episodeCurrent.trimmed();
    // The done flag alone is not enough: done with "Tập 12" keeps "Tập 12" as its badge, while
    // done with an empty text gives "Hoàn tất".
    const bool done = card.done && (raw.isEmpty() || raw.toLower().contains(kCompleted.toLower()));
    HomeFreeHdCard home;
    home.slug = card.slug;
    home.title = card.name;
    home.image = card.poster.value_or(card.thumb.value_or(QString()));
    home.badge = done ? std::optional<QString>(kCompleted) : nonEmpty(raw);
    return home;
}

HomeHeroInfo HomeHeroInfo::of(const MovieCard& card, const std::optional<MovieDetail>& detail) {
    HomeHeroInfo info;
    info.card = card;
    info.detail = detail;
    info.qualityTag = heroQualityTag(detail);
    info.episodeTag = heroEpisodeTag(card, detail);
    info.languageLine = heroLanguageLine(card, detail);
    info.episodeNumber = heroEpisodeNumber(card, detail);
    info.latest = latestEpisode(detail);
    return info;
}

QString HomeHeroInfo::description() const {
    return detail ? detail->description.trimmed() : QString();
}

QString HomeHeroInfo::image() const {
    // A page without a banner falls back to the poster, just like a page not yet loaded.
    if (detail && !detail->banner.isEmpty()) return detail->banner;
    return card.poster;
}

bool homeIsStale(const std::optional<QDateTime>& fetchedAt, const QDateTime& now) {
    if (!fetchedAt || !fetchedAt->isValid()) return true;
    // The limit itself counts as stale: with 300 s, an age of 299,999 ms is fresh and 300,000 ms
    // is not. A fetch time ahead of now gives a negative age and counts as fresh.
    return fetchedAt->msecsTo(now) >= kStaleAfterSeconds * 1000;
}

std::optional<MovieCard> pickHeroMovie(const QList<MovieCard>& hot, const QList<MovieCard>& latest) {
    // The hot list goes first, and latest is searched when no hot card has an alias. The alias is
    // the key of the hero's title page, so a card without one cannot be the hero.
    for (const QList<MovieCard>* list : {&hot, &latest}) {
        for (const MovieCard& card : *list) {
            if (!card.alias.isEmpty()) return card;
        }
    }
    return std::nullopt;
}

QList<HistoryItem> continueWatchingItems(const QList<HistoryItem>& items) {
    QList<HistoryItem> kept;
    QSet<QString> seen;
    for (const HistoryItem& item : items) {
        if (item.movie.alias.isEmpty() || item.episode.id.isEmpty()) continue;
        const bool first = !seen.contains(item.movie.alias);
        // Marked as seen before the completed test, so the first entry of a title decides for it.
        // If that one is completed and a later one is half watched, the title stays out of the
        // row.
        seen.insert(item.movie.alias);
        if (!first || item.completed) continue;
        kept.append(item);
        if (kept.size() >= kContinueLimit) break;
    }
    return kept;
}

std::optional<Episode> latestEpisode(const std::optional<MovieDetail>& detail) {
    if (!detail || detail->episodes.isEmpty()) return std::nullopt;
    return detail->episodes.last();
}

// Reads the first run of digits, wherever it stands: "Tập 12-13" gives 12. No digits, a value
// below 1 or one too large for 64 bits gives none.
std::optional<qint64> leadingEpisodeNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && !(text[start] >= u'0' && text[start] <= u'9')) ++start;
    qsizetype end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    bool ok = false;
    const qint64 number = text.mid(start, end - start).toLongLong(&ok);
    if (!ok || number < 1) return std::nullopt;
    return number;
}

std::optional<qint64> heroEpisodeNumber(const MovieCard& card, const std::optional<MovieDetail>& detail) {
    if (const std::optional<Episode> latest = latestEpisode(detail)) {
        // The alias is read when the title is empty, not when the title lacks a number; in that
        // case the card's own progress answers.
        const QString& text = latest->title.isEmpty() ? latest->alias : latest->title;
        if (const std::optional<qint64> number = leadingEpisodeNumber(text)) return number;
    }
    return episodeProgress(card).current;
}

std::optional<QString> heroEpisodeTag(const MovieCard& card, const std::optional<MovieDetail>& detail) {
    const std::optional<qint64> number = heroEpisodeNumber(card, detail);
    const bool completed = isCompleted(card);
    if (!number) return completed ? std::optional<QString>(kCompleted) : std::nullopt;
    const QString tag = QStringLiteral("Tập ") + QString::number(*number);
    // Episode 12 of a running title reads "Tập 12 mới"; a completed one reads "Tập 12", as nothing
    // about it is new.
    return completed ? tag : tag + QStringLiteral(" mới");
}

QString heroQualityTag(const std::optional<MovieDetail>& detail) {
    QString resolution;
    QString range;
    if (const std::optional<Episode> latest = latestEpisode(detail)) {
        for (const EpisodeSource& source : latest->sources) {
            if (!source.video) continue;
            QString label = source.video->resolutionLabel();
            // The first label found stays unless a later one is 4K: 1080p, 720p, 4K passes through
            // 1080p, 1080p and ends at 4K.
            if (!resolution.isEmpty() && label != QLatin1String("4K")) label = resolution;
            resolution = label;
            const QString r = source.video->range.toLower();
            if (r.contains(QLatin1String("dv")) || r.contains(QLatin1String("dolby")) || r.contains(QLatin1String("dovi"))) {
                // Dolby Vision replaces an earlier HDR, while HDR is set when no range is known
                // yet, so the order of the sources does not matter.
                range = QStringLiteral("Dolby Vision");
            } else if (range.isEmpty()
                       && (r.contains(QLatin1String("hdr")) || r == QLatin1String("hlg") || r == QLatin1String("pq"))) {
                range = QStringLiteral("HDR");
            }
        }
    }
    // Without a labelled video source, as before the page loads, the tag reads 4K.
    if (resolution.isEmpty()) resolution = QStringLiteral("4K");
    return range.isEmpty() ? resolution : resolution + QLatin1Char(' ') + range;
}

QString heroLanguageLine(const MovieCard& card, const std::optional<MovieDetail>& detail) {
    QStringList parts;
    bool subtitles = false;
    if (const std::optional<Episode> latest = latestEpisode(detail)) {
        for (const EpisodeSource& source : latest->sources) {
            if (source.hasSubtitle) subtitles = true;
            for (int j = 1; j <= source.audio.size(); ++j) {
                const QString language = languageOf(source.audio.at(j - 1), j);
                // Labels beginning so name no language for the line, so they are skipped.
                if (language.startsWith(QStringLiteral("Luồng "))) continue;
                if (!parts.contains(language)) parts.append(language);
            }
        }
    }
    if (subtitles) parts.append(QStringLiteral("Phụ đề Việt"));
    // The country stands in when neither a language nor subtitles were found.
    if (parts.isEmpty() && !card.country.isEmpty()) parts.append(card.country);
    return parts.join(kPartSeparator);
}

double desktopHeroHeight(double width, double screenHeight) {
    // The outer max keeps the upper bound from falling below 300, as std::clamp requires. On a
    // screen 800 high the bound is 496, so a width of 1280 gives 720 and is cut to 496; a width of
    // 400 gives 225 and is raised to 300.
    const double upper = std::max(std::min(screenHeight * 0.62, 560.0), 300.0);
    return std::clamp(width * 9.0 / 16.0, 300.0, upper);
}

double phoneHeroHeight(double width, double screenHeight) {
    // The same guard with 204: a screen 300 high would allow 150, so the bound becomes 204. At 390
    // by 800 the height is 243.75.
    const double upper = std::max(screenHeight * 0.5, 204.0);
    return std::clamp(width / 1.6, 204.0, upper);
}

std::optional<QString> posterEpisodeBadge(const MovieCard& card) {
    if (std::optional<QString> badge = episodeBadgeText(card)) return badge;
    if (isCompleted(card)) return kCompleted;
    return std::nullopt;
}

std::optional<QString> posterEpisodeSubtitle(const MovieCard& card) {
    if (isSingleFilm(card)) return QStringLiteral("Phim lẻ");
    return episodeDisplayText(card);
}

bool showVipPromo(const std::optional<auth::SignedIn>& signedIn) {
    if (!signedIn) return true;
    // Offline, the promotion stays hidden whatever the stored VIP status says.
    if (signedIn->offline) return false;
    return !signedIn->vip.isVip && !signedIn->vip.isSuperadmin;
}

bool showRenewalStrip(const std::optional<auth::SignedIn>& signedIn) {
    return signedIn && !signedIn->offline && signedIn->vip.reminder.showBanner;
}

QString renewalDaysText(const VipStatus& vip) {
    // Zero or negative days read as 1, so the strip does not announce "0 ngày".
    const qint64 days = vip.daysLeft > 0 ? vip.daysLeft : 1;
    return QStringLiteral("VIP còn ") + QString::number(days) + QStringLiteral(" ngày");
}

QString renewalDesktopText(const VipStatus& vip) {
    QString text = renewalDaysText(vip);
    if (vip.expiresAt.isValid()) {
        // Converted to local time first, since near midnight the date can differ from the stored
        // one.
        text += QStringLiteral(" (hết hạn ") + vip.expiresAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
                + QLatin1Char(')');
    }
    return text;
}

QString continueImage(const HistoryItem& item) {
    return item.episode.thumb.isEmpty() ? item.movie.poster : item.episode.thumb;
}

QString continueMeta(const HistoryItem& item) {
    const QString label = item.episode.title.isEmpty() ? item.episode.alias : item.episode.title;
    if (item.durationSec <= 0) return label;
    const qint64 remaining = item.durationSec - item.positionSec;
    if (remaining <= 0) return label;
    // Rounds up to whole minutes by integer division: 61 s left gives 120 / 60 * 60 = 120 s, and
    // 60 s gives 119 / 60 * 60 = 60 s.
    const QString left = QStringLiteral("còn ") + formatDurationText(double((remaining + 59) / 60 * 60));
    return label.isEmpty() ? left : label + kPartSeparator + left;
}

bool countryMatches(const QString& country, HomeCountryTab tab) {
    // Trimmed and lower-cased once, so the patterns below must be lower case.
    const QString normalised = country.trimmed().toLower();
    switch (tab) {
    case HomeCountryTab::china: return normalised.contains(QStringLiteral("trung"));
    case HomeCountryTab::japan:
        // Accepts the Vietnamese name with or without its accents inside a longer text, but
        // "japan" must be the whole text.
        return normalised.contains(QStringLiteral("nhật")) || normalised.contains(QStringLiteral("nhat"))
               || normalised == QLatin1String("japan");
    case HomeCountryTab::all: break;
    }
    return true;
}

QList<MovieCard> filterByCountry(const QList<MovieCard>& cards, HomeCountryTab tab) {
    QList<MovieCard> kept;
    for (const MovieCard& card : cards) {
        if (countryMatches(card.country, tab)) kept.append(card);
    }
    return kept;
}

}  // namespace tavirelo::home
