/*
 * Turns the loosely written episode fields of a card into a current number and a total, then into
 * poster badges and captions. The other functions build on episodeProgress, so a rule changed
 * there shows in the badge, the caption and the single-film test alike. The total stays text,
 * because it may be "?".
 */
#include "data/catalog/episode_display.h"

namespace tavirelo {

namespace {

// The first maximal run of the ASCII digits 0 to 9, as written; empty when there is none.
QString firstDigitRun(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && !(text[start] >= u'0' && text[start] <= u'9')) ++start;
    qsizetype end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    return text.mid(start, end - start).toString();
}

// A positive episode number, or none for no number, zero, or a run too long to be a number.
std::optional<qint64> positiveNumber(const QString& digits) {
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok || number < 1) return std::nullopt;
    return number;
}

QString numbersText(qint64 current, const QString& total) {
    return QString::number(current) + QStringLiteral(" / ") + total;
}

}  // namespace

QString EpisodeProgress::toString() const {
    return QStringLiteral("EpisodeProgress(current: ") + (current ? QString::number(*current) : QStringLiteral("null"))
           + QStringLiteral(", total: ") + total + QLatin1Char(')');
}

EpisodeProgress episodeProgress(const MovieCard& card) {
    const QString written = card.totalEpisodes.trimmed();
    const qsizetype slash = written.indexOf(QLatin1Char('/'));
    EpisodeProgress progress;
    if (slash >= 0) {
        // With a slash the text alone decides and episodeCount is not consulted. "12/24" gives 12
        // and "24", "12/?" gives 12 and "?", and "/24" gives no current episode.
        progress.current = positiveNumber(firstDigitRun(QStringView(written).left(slash)));
        const QString total = firstDigitRun(QStringView(written).mid(slash + 1));
        progress.total = total.isEmpty() ? QStringLiteral("?") : total;
        return progress;
    }
    // The whole text has to be a number here: "24" is kept, while "24 tập" becomes "?".
    progress.total = positiveNumber(written) ? written : QStringLiteral("?");
    if (card.episodeCount) {
        // A count below 1 leaves the current episode unknown; it does not fall back to the number
        // in the text.
        if (*card.episodeCount >= 1) progress.current = card.episodeCount;
    } else {
        // With no count the written number serves as both parts, so "24" gives 24 of "24".
        progress.current = positiveNumber(firstDigitRun(written));
    }
    return progress;
}

bool isSingleFilm(const MovieCard& card) {
    const EpisodeProgress progress = episodeProgress(card);
    // A total of "1" with no known episode still counts as a film. "2/1" does not, since more than
    // the one episode is already out.
    return progress.total == QLatin1String("1") && (!progress.current || *progress.current < 2);
}

std::optional<QString> episodeBadgeText(const MovieCard& card) {
    const EpisodeProgress progress = episodeProgress(card);
    if (isSingleFilm(card) || !progress.current) return std::nullopt;
    return QStringLiteral("Tập ") + numbersText(*progress.current, progress.total);
}

std::optional<QString> episodeDisplayText(const MovieCard& card) {
    const QString serverText = card.episodeText.trimmed();
    if (!serverText.isEmpty()) return serverText;
    const QString written = card.totalEpisodes.trimmed();
    // Returned exactly as written, so "12/24" keeps its missing spaces, unlike the text built by
    // numbersText.
    if (written.contains(QLatin1Char('/'))) return written;
    const EpisodeProgress progress = episodeProgress(card);
    if (progress.current) return numbersText(*progress.current, progress.total);
    if (progress.total == QLatin1String("?")) return std::nullopt;
    return progress.total + QStringLiteral(" / ") + progress.total;
}

}  // namespace tavirelo
