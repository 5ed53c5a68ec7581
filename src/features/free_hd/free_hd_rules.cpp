/*
 * Turns catalogue data into choices, addresses and short texts, with plain functions that keep no
 * state beyond constants built once. One group picks sources and servers, one builds watch
 * addresses, one cuts episode lists into ranges and finds the range of a key, and the rest format
 * labels. Both range builders share one chunking helper and differ in the label function they pass
 * to it.
 */
#include "features/free_hd/free_hd_rules.h"

#include "core/env/build_settings.h"
#include "core/links/safe_links.h"
#include "data/format/formatting.h"
#include "toolkit/router/route_path.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tavirelo {

namespace {

const QString kDash = QStringLiteral("–");

// Accepts ASCII 0 to 9 only, so an empty name, "1.5" or "12 " with its space does not count as a
// number.
bool digitsOnly(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Looser than digitsOnly: surrounding spaces, a sign and leading zeros are read, so " 01 " gives
// 1. A value too large for 64 bits gives nothing instead of a wrapped number.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<QString> countryLabelOf(const FreeHdCard& card) {
    return card.country ? std::optional<QString>(freeHdCountryLabel(*card.country)) : std::nullopt;
}

template <typename Label>
QList<FreeHdRange> chunks(const QList<FreeHdEpisode>& episodes, Label label) {
    QList<FreeHdRange> ranges;
    for (int start = 0; start < episodes.size(); start += kFreeHdRangeSize) {
        // The last chunk is cut at the list's end: 120 episodes give 0 to 50, 50 to 100 and 100 to
        // 120. The end is thus always above the start, so a label function may read episodes[end -
        // 1]; an empty list never calls it.
        const int end = std::min<int>(start + kFreeHdRangeSize, episodes.size());
        ranges.append({start, end, label(start, end)});
    }
    return ranges;
}

// Turns zero-based, end-exclusive indices into one-based, inclusive positions: 50 and 100 become
// 51–100.
QString positions(int start, int end) { return QString::number(start + 1) + kDash + QString::number(end); }

}  // namespace

QString freeHdSourceName() { return QString::fromUtf8(env::build_settings::freeHdSourceName); }

const QStringList& freeHdEmbedHosts() {
    // Built on the first call and kept, which is why a reference can be returned. Entries are
    // trimmed and lowercased and blank ones dropped: "A, ,b" gives a and b.
    static const QStringList hosts = [] {
        QStringList list;
        for (const QString& host : QString::fromUtf8(env::build_settings::freeHdEmbedHosts).split(QLatin1Char(','))) {
            if (!host.trimmed().isEmpty()) list.append(host.trimmed().toLower());
        }
        return list;
    }();
    return hosts;
}

int pickSourceIndex(const QList<FreeHdSource>& sources, const std::optional<QString>& server) {
    if (sources.isEmpty()) return -1;
    if (!server) return 0;
    // Remembers the server's first source of another kind while the search for an m3u8 one goes
    // on. For A m3u8, B embed, B m3u8 and server B the result is 2; without the last source it is
    // 1.
    int anyKind = -1;
    for (int i = 0; i < sources.size(); ++i) {
        if (sources[i].server != *server) continue;
        if (sources[i].kind == FreeHdSourceKind::m3u8) return i;
        if (anyKind < 0) anyKind = i;
    }
    // No match leaves -1, which becomes 0: an unknown server falls back to the first source,
    // whatever its kind.
    return std::max(anyKind, 0);
}

std::optional<int> nextSourceIndex(const QList<FreeHdSource>& sources, int current) {
    if (current + 1 < sources.size()) return current + 1;
    return std::nullopt;
}

QStringList sourceServers(const QList<FreeHdSource>& sources) {
    QStringList servers;
    for (const FreeHdSource& source : sources) {
        if (!servers.contains(source.server)) servers.append(source.server);
    }
    return servers;
}

bool isAllowedEmbedUrl(const QString& url) { return links::parseSafeHttpsUrl(url, freeHdEmbedHosts()).has_value(); }

// Unlike pickSourceIndex, a server that has no source gives nothing here rather than another
// server's source.
std::optional<FreeHdSource> tvPickSource(const QList<FreeHdSource>& sources, const std::optional<QString>& server) {
    std::optional<FreeHdSource> anyKind;
    for (const FreeHdSource& source : sources) {
        if (server && source.server != *server) continue;
        if (source.kind == FreeHdSourceKind::m3u8) return source;
        if (!anyKind) anyKind = source;
    }
    return anyKind;
}

std::optional<QString> tvDefaultServer(const QList<FreeHdSource>& sources) {
    const std::optional<FreeHdSource> first = tvPickSource(sources, std::nullopt);
    return first ? std::optional<QString>(first->server) : std::nullopt;
}

QString freeHdWatchPath(const QString& watchBase, const QString& key, const std::optional<QString>& server) {
    QString path = watchBase + QStringLiteral("?tap=") + router::encodeQueryValue(key);
    // An empty server name is left out like a missing one, so the address never ends in a bare
    // parameter.
    if (server && !server->isEmpty()) path += QStringLiteral("&may-chu=") + router::encodeQueryValue(*server);
    return path;
}

QString tvWatchPath(const QString& watchBase, const QString& key) { return freeHdWatchPath(watchBase, key, std::nullopt); }

QString freeHdWebWatchUrl(const QString& base, const QString& slug, const QString& key) {
    const QString origin = base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base;
    return origin + QStringLiteral("/hoat-hinh-full-hd/") + router::encodePathComponent(slug) + QLatin1Char('/') +
           router::encodePathComponent(key);
}

QList<FreeHdEpisode> episodesForServer(const FreeHdDetail& detail, const std::optional<QString>& server) {
    // A name that no server carries falls through to the main list, the same as no server at all.
    if (server) {
        for (const FreeHdServer& candidate : detail.servers) {
            if (candidate.name == *server) return candidate.episodes;
        }
    }
    return detail.episodes;
}

QList<FreeHdRange> episodeRanges(const QList<FreeHdEpisode>& episodes) {
    return chunks(episodes, [&episodes](int start, int end) -> QString {
        const QString& first = episodes[start].name;
        const QString& last = episodes[end - 1].name;
        // The single episode's name is used as it stands, even when it is not a number: with 101
        // episodes the third chip reads just the last name.
        if (end - start == 1) return first;
        // The names are joined as written, so leading zeros stay. One name such as "12.5" at
        // either end switches the whole label to positions.
        if (digitsOnly(first) && digitsOnly(last)) return first + kDash + last;
        return positions(start, end);
    });
}

int rangeIndexOfKey(const QList<FreeHdRange>& ranges, const QList<FreeHdEpisode>& episodes,
                    const std::optional<QString>& key) {
    // Without this check an empty list would give -1 from the last line.
    if (ranges.isEmpty()) return 0;
    // A missing key takes the same path as an unknown one, the end iterator. If a key occurs
    // twice, its first episode counts.
    const auto found = key ? std::find_if(episodes.cbegin(), episodes.cend(),
                                          [&key](const FreeHdEpisode& episode) { return episode.key == *key; })
                           : episodes.cend();
    if (found != episodes.cend()) {
        const int position = int(found - episodes.cbegin());
        for (int i = 0; i < ranges.size(); ++i) {
            // Position 73 is not in 0 to 50 but is in 50 to 100, so the answer is 1.
            if (position >= ranges[i].start && position < ranges[i].end) return i;
        }
    }
    return int(ranges.size()) - 1;
}

QList<TvEpRange> tvEpisodeRanges(const QList<FreeHdEpisode>& episodes) {
    return chunks(episodes, [&episodes](int start, int end) -> QString {
        const std::optional<qint64> first = wholeNumber(episodes[start].name);
        const std::optional<qint64> last = wholeNumber(episodes[end - 1].name);
        // Both numbers are printed afresh, which drops leading zeros: "0051" and "0100" give
        // 51–100. A chunk of one is not special here and reads 101–101.
        if (first && last) return QString::number(*first) + kDash + QString::number(*last);
        return positions(start, end);
    });
}

QString episodeLabel(const FreeHdEpisode& episode) {
    return digitsOnly(episode.name) ? QStringLiteral("Tập ") + episode.name : episode.name;
}

QString tvEpisodeLabel(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only the first character is tested, so "12.5" gets the prefix here while episodeLabel leaves
    // it bare.
    if (!trimmed.isEmpty() && trimmed.front() >= QLatin1Char('0') && trimmed.front() <= QLatin1Char('9'))
        return QStringLiteral("Tập ") + trimmed;
    return trimmed;
}

QString qualityLabel(const QString& quality) {
    const QString trimmed = quality.trimmed();
    const QString upper = trimmed.toUpper();
    // Compared in upper case, but any other tag is returned with its own letters: " full hd "
    // becomes "Full HD" and "Hd" stays "Hd".
    if (upper == QLatin1String("FHD") || upper == QLatin1String("FULL HD")) return QStringLiteral("Full HD");
    return trimmed;
}

QString tvQualityLabel(const QString& quality) {
    const QString trimmed = quality.trimmed();
    return trimmed.toUpper() == QLatin1String("FHD") ? QStringLiteral("Full HD") : trimmed;
}

QString episodeCountText(qint64 count, const std::optional<qint64>& total) {
    // A total below the count is dropped rather than shown: 30 episodes with a total of 24 read
    // "30 tập".
    if (total && *total >= count && *total > 0)
        return QString::number(count) + QLatin1Char('/') + QString::number(*total) + QStringLiteral(" tập");
    return QString::number(count) + QStringLiteral(" tập");
}

QString groupThousands(qint64 n) { return formatThousands(n); }

QString listCountText(qint64 total, bool desktop, qint64 page, qint64 pages) {
    if (!desktop) return groupThousands(total) + QStringLiteral(" bộ · xem miễn phí, không cần đăng nhập");
    // A page count of 0, as for an empty result, is shown as 1.
    return groupThousands(total) + QStringLiteral(" bộ · trang ") + QString::number(page) + QLatin1Char('/') +
           QString::number(pages > 0 ? pages : 1);
}

QString cardMeta(const FreeHdCard& card) {
    QStringList parts;
    if (const std::optional<QString> country = countryLabelOf(card)) parts.append(*country);
    if (card.year) parts.append(QString::number(*card.year));
    return parts.join(QStringLiteral(" · "));
}

QString cardEpisodeTag(const FreeHdCard& card) {
    const QString text = card.episodeCurrent.trimmed();
    // Only a finished title with the expected beginning is shortened; any other text passes
    // through trimmed.
    if (!card.done || !text.toLower().startsWith(QStringLiteral("hoàn tất"))) return text;
    static const QRegularExpression fraction(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // The fraction is tried before the lone number, which would otherwise take just the first half
    // of "12/24". Spaces around the slash are dropped: "Hoàn tất (24 / 24)" gives "24/24 tập".
    if (const QRegularExpressionMatch match = fraction.match(text); match.hasMatch())
        return match.captured(1) + QLatin1Char('/') + match.captured(2) + QStringLiteral(" tập");
    if (const QRegularExpressionMatch match = number.match(text); match.hasMatch())
        return match.captured(0) + QStringLiteral(" tập");
    return QString();
}

QStringList detailFacts(const FreeHdDetail& detail) {
    const FreeHdCard& card = detail.card;
    QStringList facts;
    const auto add = [&facts](const QString& fact) {
        if (!fact.isEmpty()) facts.append(fact);
    };
    if (card.year) add(QString::number(*card.year));
    // The title's own country list wins; the single country of the card is used only when that
    // list is empty.
    add(detail.countries.isEmpty() ? countryLabelOf(card).value_or(QString()) : detail.countries.join(QStringLiteral(", ")));
    add(card.language.trimmed());
    add(qualityLabel(card.quality));
    // Added without the emptiness check, so the list has at least this one entry.
    facts.append(card.done ? QStringLiteral("Hoàn thành") : QStringLiteral("Đang chiếu"));
    return facts;
}

QString tvDetailMeta(const FreeHdDetail& detail) {
    const FreeHdCard& card = detail.card;
    QStringList parts{card.originName, card.year ? QString::number(*card.year) : QString(),
                      detail.countries.isEmpty() ? countryLabelOf(card).value_or(QString()) : detail.countries.first(),
                      card.language, tvQualityLabel(card.quality)};
    // Removed before joining, so a missing part leaves no doubled separator.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

}  // namespace tavirelo
