/*
 * Serves a small library of stories from a fixture: searchable lists, story pages, chapter lists,
 * chapter texts and the audio that narrates them. The constructor reads the stories and voices
 * into memory, and the route handlers derive their answers from them. Handlers for one story look
 * it up by slug first and answer 404 when there is none. Chapters are not stored one by one: their
 * titles and texts are computed from the story's short lists and the chapter number, so the same
 * chapter reads the same on every request.
 */
#include "stories.h"

#include "fixtures.h"
#include "poster_art.h"

#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

// A missing key, or a value that isn't a string, gives an empty string; callers use that as "not
// set".
QString text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

// 0 when the fixture gives no count, which leaves the chapter list empty and makes every chapter
// number a 404.
int chapterCount(const QJsonObject& story) {
    return story.value(QStringLiteral("chapterCount")).toInt();
}

// A query value as an HTML form sends it: "+" is a blank.
QString formText(const HttpRequest& request, const char* name) {
    // Taken still encoded, because a typed plus (%2B) and a blank (+) look alike once decoded.
    // "a+b%2Bc" becomes "a%20b%2Bc" and then "a b+c".
    QString value = request.query.queryItemValue(QLatin1String(name), QUrl::FullyEncoded);
    value.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrl::fromPercentEncoding(value.toLatin1());
}

HttpResponse storyNotFound() {
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy truyện."));
}

// The part (volume) that holds chapter n, and its 1-based position; none when the story has no parts.
std::pair<QJsonObject, int> partOf(const QJsonObject& story, int n) {
    // Both ends of a part's range are included, and the first part that fits wins. A chapter
    // outside every range gets position 0 too, which callers send as a null volume.
    const QJsonArray parts = story.value(QStringLiteral("parts")).toArray();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QJsonObject part = parts[i].toObject();
        if (n >= part.value(QStringLiteral("fromN")).toInt() && n <= part.value(QStringLiteral("toN")).toInt())
            return {part, int(i + 1)};
    }
    return {{}, 0};
}

QString chapterTitle(const QJsonObject& story, int n) {
    const QJsonArray titles = story.value(QStringLiteral("chapterTitles")).toArray();
    // The names repeat when a story has more chapters than titles: with 4 titles, chapter 6 takes
    // index 5 % 4 = 1, the second. n must be at least 1, or the index would be negative;
    // chapters() and chapter() see to that.
    const QString name = titles.isEmpty() ? QString() : titles[(n - 1) % titles.size()].toString();
    return QStringLiteral("Chương %1: %2").arg(n).arg(name);
}

// 307200 bytes, measured as UTF-8; Vietnamese letters often take two or three bytes, so counting
// characters would give a different length.
constexpr qsizetype kLongChapterBytes = 300 * 1024;

// The chapter's text from the story's paragraphs, with the line ends and blank lines that real uploads
// mix: LF, CRLF, and blank lines holding spaces and tabs.
QString chapterText(const QJsonObject& story, int n) {
    const QJsonArray paragraphs = story.value(QStringLiteral("paragraphs")).toArray();
    // Without paragraphs the % below would divide by zero.
    if (paragraphs.isEmpty())
        return {};
    QString separator = QStringLiteral("\n\n");
    // Tested before 4, so chapter 20, a multiple of both, gets the CRLF form. Chapters that are
    // multiples of neither keep plain blank lines.
    if (n % 5 == 0)
        separator = QStringLiteral("\r\n\r\n");
    else if (n % 4 == 0)
        separator = QStringLiteral("\n \t\n\n");
    // A long chapter (a whole volume uploaded as one) runs past 300 KB of UTF-8.
    const bool isLong = story.value(QStringLiteral("longChapters")).toArray().contains(n);
    QStringList pieces;
    qsizetype bytes = 0;
    // An ordinary chapter has 3 to 5 paragraphs, starting two further on for each chapter and
    // wrapping round. With 10 paragraphs, chapter 7 takes 3 + 1 = 4 of them, from index 14 % 10 =
    // 4 to 7. A long chapter goes on until the byte count is reached.
    for (int i = 0; i < 3 + n % 3 || (isLong && bytes < kLongChapterBytes); ++i) {
        pieces.append(paragraphs[(n * 2 + i) % paragraphs.size()].toString());
        // Counting the separator makes each pass add at least two bytes, so a long chapter comes
        // to an end even if the paragraphs are empty strings.
        bytes += pieces.last().toUtf8().size() + separator.size();
    }
    return pieces.join(separator);
}

// A flat list: an entry names its chapter (n), its voice and its audio parts, so a chapter read by
// two voices has two entries.
QJsonArray narrationsOf(const QJsonObject& story) {
    return story.value(QStringLiteral("narrations")).toArray();
}

// The voices that narrate chapter n, in fixture order.
QJsonArray narratedVoices(const QJsonObject& story, int n) {
    // A voice with several entries for the chapter is listed once.
    QJsonArray voices;
    for (const QJsonValue& narration : narrationsOf(story)) {
        if (narration[QLatin1String("n")].toInt() == n && !voices.contains(narration[QLatin1String("voice")]))
            voices.append(narration[QLatin1String("voice")]);
    }
    return voices;
}

}  // namespace

// audio_ serves files from the "story" folder of the media directory; narrations() builds
// addresses for the same slug/file layout.
Stories::Stories(const QString& mediaDir, const Endpoints& endpoints)
    : endpoints_(endpoints), audio_(mediaDir + QStringLiteral("/story"), endpoints) {
    const QJsonObject fixture = loadFixture(QStringLiteral("stories.json")).object();
    for (const QJsonValue& value : fixture.value(QStringLiteral("stories")).toArray())
        stories_.append(value.toObject());
    voices_ = fixture.value(QStringLiteral("voices")).toArray();
}

void Stories::registerRoutes(Router& api) {
    // The fixed paths first: "/api/v1/stories/{slug}" would take them.
    api.get(QStringLiteral("/api/v1/stories/voices"), [this](const HttpRequest&) { return voices(); });
    api.get(QStringLiteral("/api/v1/stories/authors"), [this](const HttpRequest&) { return authors(); });
    // The catch-all is needed because a file's address holds a slash, between the story's slug and
    // the file name.
    api.get(QStringLiteral("/api/v1/stories/audio/{*file}"),
            [this](const HttpRequest& request) { return audio_.serve(request); });
    api.get(QStringLiteral("/api/v1/stories"), [this](const HttpRequest& request) { return list(request); });
    api.get(QStringLiteral("/api/v1/stories/{slug}"), [this](const HttpRequest& request) { return detail(request); });
    api.get(QStringLiteral("/api/v1/stories/{slug}/chapters"),
            [this](const HttpRequest& request) { return chapters(request); });
    api.get(QStringLiteral("/api/v1/stories/{slug}/chapters/{n}"),
            [this](const HttpRequest& request) { return chapter(request); });
}

// Returns a pointer into stories_, or null for an unknown slug. It stays good as long as that list
// isn't changed; the constructor fills it.
const QJsonObject* Stories::story(const QString& slug) const {
    const auto found = std::find_if(stories_.cbegin(), stories_.cend(),
                                    [&](const QJsonObject& story) { return text(story, "slug") == slug; });
    return found == stories_.cend() ? nullptr : &*found;
}

QJsonObject Stories::summary(const QJsonObject& story, const HttpRequest& request) const {
    QJsonObject summary;
    // A key the story lacks is left out of the answer: value() gives Undefined, and inserting that
    // into a QJsonObject adds nothing.
    for (const char* key : {"slug", "title", "author", "authorSlug", "series", "description", "chapterCount"})
        summary.insert(QLatin1String(key), story.value(QLatin1String(key)));
    // A set, so that a chapter with several voices counts once: narrations for chapters 1, 1 and 2
    // give 2.
    QSet<int> narrated;
    for (const QJsonValue& narration : narrationsOf(story))
        narrated.insert(narration[QLatin1String("n")].toInt());
    summary.insert(QStringLiteral("audioChapterCount"), narrated.size());
    const QString movie = text(story, "movie");
    // The film a story belongs to, or null when it has none. It carries the story's own title, and
    // its poster address is made from the alias.
    summary.insert(QStringLiteral("movie"),
                   movie.isEmpty() ? QJsonValue(QJsonValue::Null)
                                   : QJsonObject{{QStringLiteral("alias"), movie},
                                                 {QStringLiteral("title"), story.value(QStringLiteral("title"))},
                                                 {QStringLiteral("poster"),
                                                  PosterArt::address(request, PosterArt::Shape::Poster, movie)}});
    return summary;
}

// Filters first and pages afterwards, so "total" counts all matches and not just those on this
// page. The author slug must match exactly, the search text may occur anywhere in the title or the
// author's name, and a story has to pass both when both are given.
HttpResponse Stories::list(const HttpRequest& request) const {
    const QString query = formText(request, "q").trimmed();
    const QString author = queryText(request, "author");
    const int page = queryNumber(request, "page", 1, 1, 100000);
    const int limit = queryNumber(request, "limit", 20, 1, 50);
    QList<QJsonObject> found;
    for (const QJsonObject& story : stories_) {
        if (!author.isEmpty() && text(story, "authorSlug") != author)
            continue;
        if (!query.isEmpty() && !text(story, "title").contains(query, Qt::CaseInsensitive) &&
            !text(story, "author").contains(query, Qt::CaseInsensitive))
            continue;
        found.append(story);
    }
    QJsonArray items;
    // Pages count from 1: page 3 with a limit of 20 skips 40 stories and takes up to 20. A page
    // past the end gives an empty list with the right total.
    for (const QJsonObject& story : found.mid(qsizetype(page - 1) * limit, limit))
        items.append(summary(story, request));
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), qint64(found.size())}});
}

// Authors come in the order of their first story in the fixture, and that story supplies the name.
// The count then runs over all stories, including those before and after it.
HttpResponse Stories::authors() const {
    QJsonArray authors;
    QStringList seen;
    for (const QJsonObject& story : stories_) {
        const QString slug = text(story, "authorSlug");
        if (seen.contains(slug))
            continue;
        seen.append(slug);
        const auto count = std::count_if(stories_.cbegin(), stories_.cend(),
                                         [&](const QJsonObject& other) { return text(other, "authorSlug") == slug; });
        authors.append(QJsonObject{{QStringLiteral("slug"), slug},
                                   {QStringLiteral("name"), story.value(QStringLiteral("author"))},
                                   {QStringLiteral("storyCount"), qint64(count)}});
    }
    return HttpResponse::json({{QStringLiteral("authors"), authors}});
}

HttpResponse Stories::voices() const {
    return HttpResponse::json({{QStringLiteral("voices"), voices_}});
}

HttpResponse Stories::detail(const HttpRequest& request) const {
    const QJsonObject* found = story(request.params[0]);
    if (!found)
        return storyNotFound();
    QJsonObject page = summary(*found, request);
    page.insert(QStringLiteral("parts"), found->value(QStringLiteral("parts")));
    QJsonArray voices;
    const QJsonArray keys = found->value(QStringLiteral("voices")).toArray();
    // Walks the full voice list, not the story's keys, so voices keep the order of
    // /stories/voices, and a key without a voice there is dropped.
    for (const QJsonValue& voice : voices_) {
        if (keys.contains(voice[QLatin1String("key")]))
            voices.append(voice);
    }
    page.insert(QStringLiteral("voices"), voices);
    page.insert(QStringLiteral("defaultVoice"), text(*found, "defaultVoice"));
    return HttpResponse::json(page);
}

HttpResponse Stories::chapters(const HttpRequest& request) const {
    const QJsonObject* found = story(request.params[0]);
    if (!found)
        return storyNotFound();
    const int count = chapterCount(*found);
    const int from = queryNumber(request, "from", 1, 1, 1000000);
    const int limit = queryNumber(request, "limit", 50, 1, 200);
    // The last chapter of this page, both ends included. With 120 chapters, from 51 and limit 50
    // give 51 to 100 and next 101; from 101 stops at 120 with next null. A start past the end,
    // such as 130, makes last 120, so the loop doesn't run and hasNext is false.
    const int last = std::min(count, from + limit - 1);
    QJsonArray items;
    for (int n = from; n <= last; ++n) {
        const auto [part, volume] = partOf(*found, n);
        items.append(QJsonObject{{QStringLiteral("n"), n},
                                 {QStringLiteral("title"), chapterTitle(*found, n)},
                                 {QStringLiteral("partKey"), part.value(QStringLiteral("key")).toString()},
                                 {QStringLiteral("volume"), volume ? QJsonValue(volume) : QJsonValue(QJsonValue::Null)},
                                 {QStringLiteral("voices"), narratedVoices(*found, n)}});
    }
    const bool hasNext = last < count;
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("hasNext"), hasNext},
                               {QStringLiteral("from"), from},
                               {QStringLiteral("next"), hasNext ? QJsonValue(last + 1) : QJsonValue(QJsonValue::Null)}});
}

// The audio of chapter n, one entry for each matching narration, with its parts in fixture order.
// Unlike narratedVoices(), it doesn't merge entries of the same voice.
QJsonArray Stories::narrations(const QJsonObject& story, int n) const {
    const QString slug = text(story, "slug");
    QJsonArray audio;
    for (const QJsonValue& value : narrationsOf(story)) {
        const QJsonObject narration = value.toObject();
        if (narration.value(QStringLiteral("n")).toInt() != n)
            continue;
        QJsonArray parts;
        for (const QJsonValue& partValue : narration.value(QStringLiteral("parts")).toArray()) {
            const QJsonObject part = partValue.toObject();
            const QString file = slug + QLatin1Char('/') + text(part, "file");
            const QString form = text(part, "address");
            // The fixture picks the form of each part's address, so a client meets all the kinds
            // it has to resolve: relative, with the full API path, from the root without the API
            // prefix, or absolute on the mirror host. An unknown or missing form keeps the
            // relative one.
            QString url = QStringLiteral("stories/audio/") + file;  // relative to the API
            if (form == u"api")
                url = QStringLiteral("/api/v1/stories/audio/") + file;
            else if (form == u"rooted")
                url = QStringLiteral("/stories/audio/") + file;
            else if (form == u"mirror")
                url = endpoints_.httpsOrigin(mirrorHost) + QStringLiteral("/media/story/") + file;
            parts.append(QJsonObject{{QStringLiteral("index"), part.value(QStringLiteral("index"))},
                                     {QStringLiteral("duration"), part.value(QStringLiteral("duration"))},
                                     {QStringLiteral("url"), url}});
        }
        const QString voice = text(narration, "voice");
        // Stays empty when the voice isn't in the list, and the narration is still sent.
        QString name;
        for (const QJsonValue& known : voices_) {
            if (known[QLatin1String("key")].toString() == voice)
                name = known[QLatin1String("name")].toString();
        }
        audio.append(QJsonObject{{QStringLiteral("voice"), voice},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("duration"), narration.value(QStringLiteral("duration"))},
                                 {QStringLiteral("parts"), parts}});
    }
    return audio;
}

HttpResponse Stories::chapter(const HttpRequest& request) const {
    const QJsonObject* found = story(request.params[0]);
    if (!found)
        return storyNotFound();
    bool ok = false;
    const int n = request.params[1].toInt(&ok);
    const int count = chapterCount(*found);
    // Also guards the helpers below, which count on n being at least 1. Text such as "abc" fails
    // in toInt() and gets the same 404 as a number out of range.
    if (!ok || n < 1 || n > count)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy chương."));
    // A chapter without text is still a normal answer: the text is empty, textAvailable is false,
    // and any narration is listed as usual.
    const bool textless = found->value(QStringLiteral("textless")).toArray().contains(n);
    // The neighbours in the answer below are null at the ends: of 10 chapters, the first has no
    // prev, and the tenth has prev 9 and no next.
    const auto [part, volume] = partOf(*found, n);
    return HttpResponse::json(
        {{QStringLiteral("n"), n},
         {QStringLiteral("title"), chapterTitle(*found, n)},
         {QStringLiteral("text"), textless ? QString() : chapterText(*found, n)},
         {QStringLiteral("textAvailable"), !textless},
         {QStringLiteral("prev"), n > 1 ? QJsonValue(n - 1) : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("next"), n < count ? QJsonValue(n + 1) : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("partKey"), part.value(QStringLiteral("key")).toString()},
         {QStringLiteral("volume"), volume ? QJsonValue(volume) : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("audio"), narrations(*found, n)}});
}

}  // namespace tavirelo::devserver
