/*
 * Keeps the favourites and the reading history as JSON text in the preferences store and merges
 * favourites into story lists. Every change goes through changeMarks, which holds the lock of the
 * list's key while it reads, decodes, edits, encodes and writes. Plain reads decode the stored
 * text without that lock. StoryMark does the JSON work for a single entry, and the pin functions
 * at the end work purely on lists already loaded.
 */
#include "data/story/story_library.h"

#include "data/account/account_json.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <algorithm>
#include <functional>

namespace tavirelo {

namespace {

// The dates the platform keeps: 100,000,000 days either side of the epoch.
constexpr qint64 kLatestMs = 8'640'000'000'000'000;

// Writes the text as a quoted JSON string in UTF-8. Only quotes, backslashes and control
// characters are escaped; the bytes of multi-byte characters are all 0x80 or above and pass
// through unchanged.
void appendJsonString(QByteArray& out, const QString& text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    for (const char byte : text.toUtf8()) {
        // Plain char may be signed, and then a byte such as 0xC3 would be negative and pass the
        // test for codes below 0x20.
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            out.append('\\').append(byte);
        } else if (byte == '\n') {
            out.append("\\n");
        } else if (byte == '\r') {
            out.append("\\r");
        } else if (byte == '\t') {
            out.append("\\t");
        } else if (code < 0x20) {
            out.append("\\u00").append(hex[code >> 4]).append(hex[code & 0xf]);
        } else {
            out.append(byte);
        }
    }
    out.append('"');
}

QString textOrEmpty(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

// The stored list; anything unreadable is an empty list, an unreadable entry is skipped.
QList<StoryMark> decodeMarks(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    QList<StoryMark> marks;
    // A failed parse or a top level that is not an array gives an empty array here, so the loop
    // simply does not run.
    for (const QJsonValue& element : document.array()) {
        if (std::optional<StoryMark> mark = StoryMark::fromJson(element)) marks.append(std::move(*mark));
    }
    return marks;
}

QString encodeMarks(const QList<StoryMark>& marks) {
    QByteArray text("[");
    for (const StoryMark& mark : marks) {
        // Beyond the opening bracket there is already an entry, so a comma is due. An empty list
        // comes out as "[]".
        if (text.size() > 1) text.append(',');
        text.append(mark.toJson());
    }
    text.append(']');
    return QString::fromUtf8(text);
}

// The mark, then every other story of the list in order, cut to the limit.
void putFirst(QList<StoryMark>& marks, StoryMark mark, qsizetype limit) {
    // Removing the old entry first keeps each slug in the list once. It must also precede the move
    // below, because the comparison still reads mark.slug.
    marks.removeIf([&](const StoryMark& old) { return old.slug == mark.slug; });
    marks.prepend(std::move(mark));
    // The cut falls on the oldest entries at the end. With a limit of 100 and a full list, a new
    // story makes 101 and the last one goes; a story already listed makes 99, then 100, and
    // nothing is lost.
    if (marks.size() > limit) marks.resize(limit);
}

// One change of the list under key: read, changed, written back, while no other change of that key runs.
QCoro::Task<> changeMarks(StoryPrefs* prefs, QString key, std::function<void(QList<StoryMark>&)> change) {
    // The guard lives until the coroutine ends, so it covers both the read and the write. Without
    // it two changes could start from the same list, and the later write would undo the earlier
    // one.
    const AsyncLock::Guard guard = co_await prefs->listChanges().lock(key);
    QList<StoryMark> marks = decodeMarks(co_await prefs->read(key));
    change(marks);
    // The whole list is replaced, so stored entries that decodeMarks skipped are gone after this
    // write.
    co_await prefs->write(key, encodeMarks(marks));
}

// Takes the story of that slug out of the list under key.
QCoro::Task<> removeMark(StoryPrefs* prefs, QString key, QString slug) {
    // Capturing slug by reference works because it lives in this coroutine's frame, which stays
    // alive while changeMarks is awaited.
    const std::function<void(QList<StoryMark>&)> drop = [&slug](QList<StoryMark>& marks) {
        marks.removeIf([&](const StoryMark& old) { return old.slug == slug; });
    };
    co_await changeMarks(prefs, std::move(key), drop);
}

QString foldedQuery(const QString& q) {
    return q.trimmed().toLower();
}

// The query must already be folded by foldedQuery, since only the title and author are lowered
// here.
bool passes(const StoryMark& favorite, const QString& query) {
    return query.isEmpty() || favorite.title.toLower().contains(query) || favorite.author.toLower().contains(query);
}

// The slugs of the favourites that pass the query.
QSet<QString> pinnedSlugs(const QList<StoryMark>& favorites, const QString& query) {
    QSet<QString> slugs;
    for (const StoryMark& favorite : favorites) {
        if (passes(favorite, query)) slugs.insert(favorite.slug);
    }
    return slugs;
}

void appendUnpinned(QList<Story>& result, const QList<Story>& stories, const QSet<QString>& pinned) {
    for (const Story& story : stories) {
        if (!pinned.contains(story.slug)) result.append(story);
    }
}

Story storyFromMark(const StoryMark& mark) {
    Story story;
    story.slug = mark.slug;
    story.title = mark.title;
    story.author = mark.author;
    story.chapterCount = mark.chapterCount;
    // A mark remembers only whether there was narration, so 1 stands for "some" and is not a real
    // count.
    story.audioChapterCount = mark.hasAudio ? 1 : 0;
    return story;
}

}  // namespace

// The object is written by hand because QJsonObject sorts its keys and would not keep the stored
// order.
QByteArray StoryMark::toJson() const {
    QByteArray out("{\"slug\":");
    appendJsonString(out, slug);
    out.append(",\"title\":");
    appendJsonString(out, title);
    out.append(",\"author\":");
    appendJsonString(out, author);
    out.append(",\"chapterCount\":").append(QByteArray::number(chapterCount));
    out.append(",\"hasAudio\":").append(hasAudio ? "true" : "false");
    out.append(",\"n\":").append(QByteArray::number(n));
    out.append(",\"chapterTitle\":");
    appendJsonString(out, chapterTitle);
    out.append(",\"at\":").append(QByteArray::number(at.toMSecsSinceEpoch()));
    out.append('}');
    return out;
}

std::optional<StoryMark> StoryMark::fromJson(const QJsonValue& value) {
    using account_json::jFlag;
    using account_json::jNumberOrNull;
    const QJsonObject json = value.toObject();
    const QJsonValue slug = json.value(QLatin1String("slug"));
    const QJsonValue title = json.value(QLatin1String("title"));
    if (!value.isObject() || !slug.isString() || slug.toString().isEmpty() || !title.isString()) return std::nullopt;
    // A mark whose time is missing or not a number is kept and dated to the epoch; only a number
    // that cannot be used rejects the entry.
    qint64 atMs = 0;
    const QJsonValue at = json.value(QLatin1String("at"));
    if (at.isDouble()) {
        const std::optional<qint64> ms = jNumberOrNull(at);
        if (!ms || *ms > kLatestMs || *ms < -kLatestMs) return std::nullopt;
        atMs = *ms;
    }
    return StoryMark{slug.toString(),
                     title.toString(),
                     textOrEmpty(json.value(QLatin1String("author"))),
                     jNumberOrNull(json.value(QLatin1String("chapterCount"))).value_or(0),
                     jFlag(json.value(QLatin1String("hasAudio"))),
                     jNumberOrNull(json.value(QLatin1String("n"))).value_or(0),
                     textOrEmpty(json.value(QLatin1String("chapterTitle"))),
                     QDateTime::fromMSecsSinceEpoch(atMs)};
}

// Reads without the list's lock, so a call made during a change may still give the list from
// before it.
QCoro::Task<QList<StoryMark>> StoryLibraryX::favorites() {
    co_return decodeMarks(co_await prefs_->read(kFavoritesKey));
}

QCoro::Task<bool> StoryLibraryX::toggleFavorite(StoryMark mark) {
    bool favorite = false;
    co_await changeMarks(prefs_, kFavoritesKey, [&](QList<StoryMark>& marks) {
        // The number of removed entries tells the case: 0 means the story was not a favourite and
        // is now added, while 1 means it was one and has just been taken out.
        favorite = marks.removeIf([&](const StoryMark& old) { return old.slug == mark.slug; }) == 0;
        if (favorite) putFirst(marks, mark, kFavoritesLimit);
    });
    co_return favorite;
}

QCoro::Task<> StoryLibraryX::removeFavorite(QString slug) {
    co_await removeMark(prefs_, kFavoritesKey, std::move(slug));
}

QCoro::Task<QList<StoryMark>> StoryLibraryX::history() {
    co_return decodeMarks(co_await prefs_->read(kHistoryKey));
}

QCoro::Task<> StoryLibraryX::recordHistory(StoryMark mark) {
    co_await changeMarks(prefs_, kHistoryKey, [&](QList<StoryMark>& marks) { putFirst(marks, mark, kHistoryLimit); });
}

QCoro::Task<> StoryLibraryX::removeHistory(QString slug) {
    co_await removeMark(prefs_, kHistoryKey, std::move(slug));
}

QCoro::Task<> StoryLibraryX::clearHistory() {
    // Clearing writes an empty list through the same lock, so it waits its turn behind a change
    // already running instead of being overwritten by it.
    co_await changeMarks(prefs_, kHistoryKey, [](QList<StoryMark>& marks) { marks.clear(); });
}

QList<Story> pinFavorites(const QList<Story>& stories, const QList<StoryMark>& favorites, const QString& q) {
    if (favorites.isEmpty()) return stories;
    const QString query = foldedQuery(q);
    QList<Story> result;
    for (const StoryMark& favorite : favorites) {
        if (!passes(favorite, query)) continue;
        const auto listed = std::find_if(stories.cbegin(), stories.cend(),
                                         [&](const Story& story) { return story.slug == favorite.slug; });
        // The listed story is preferred because it carries fields a mark does not hold, such as
        // series, parts and voices.
        result.append(listed != stories.cend() ? *listed : storyFromMark(favorite));
    }
    // Favourites that fail the query are not pinned and keep their listed place. With favourites A
    // and B, a query matching only A and the stories B, C, the result is A, B, C.
    appendUnpinned(result, stories, pinnedSlugs(favorites, query));
    return result;
}

QList<Story> pinFavoritesOnPage(const QList<Story>& stories, const QList<StoryMark>& favorites, qint64 page,
                                const QString& q) {
    // Page numbers of 0 or below count as the first page.
    if (page <= 1) return pinFavorites(stories, favorites, q);
    QList<Story> result;
    // A later page can come out shorter than the one passed in: with A a matching favourite, the
    // stories C, A give only C.
    appendUnpinned(result, stories, pinnedSlugs(favorites, foldedQuery(q)));
    return result;
}

}  // namespace tavirelo
