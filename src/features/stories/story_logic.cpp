/*
 * Turns story data into what the story pages show or play: short labels, typed numbers checked
 * against a chapter count, chapter rows with part headers, and the choice of voice and narration.
 * Each function works from its arguments alone and keeps no state, so calls may come in any order.
 * Where nothing fits, the result is an empty optional or a plain fallback that callers must
 * expect.
 */
#include "features/stories/story_logic.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

QString chapterLabel(qint64 n, const QString& title) {
    const QString trimmed = title.trimmed();
    const QString number = QString::number(n);
    // The comparison uses the trimmed title, so " 12 " for chapter 12 gives just "12", while
    // "Chương 12" is kept and gives "12/ Chương 12".
    if (trimmed.isEmpty() || trimmed == number)
        return number;
    return number + u"/ "_s + trimmed;
}

std::optional<qint64> parseChapterNumber(const QString& text, qint64 chapterCount) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    // A chapterCount below 1 switches the upper check off: "51" is refused with a count of 50 and
    // accepted with 0.
    if (!ok || n < 1 || (chapterCount >= 1 && n > chapterCount))
        return std::nullopt;
    return n;
}

std::optional<StoryPart> partOfChapter(const QList<StoryPart>& parts, qint64 n) {
    for (const StoryPart& part : parts)
        if (part.fromN <= n && n <= part.toN)
            return part;
    return std::nullopt;
}

QList<ChapterListEntry> groupChapters(const QList<StoryChapter>& chapters, const QList<StoryPart>& parts) {
    QList<ChapterListEntry> entries;
    if (parts.size() < 2) {
        for (const StoryChapter& chapter : chapters)
            entries.append(ChapterRow{chapter});
        return entries;
    }
    QHash<QString, QString> labels;
    // An untitled part goes by its key; if two parts share a key, the later label replaces the
    // earlier one.
    for (const StoryPart& part : parts)
        labels.insert(part.key, part.title.isEmpty() ? part.key : part.title);
    // Starts as none rather than "", so the first chapter counts as a change of part even when its
    // partKey is empty.
    std::optional<QString> previous;
    for (const StoryChapter& chapter : chapters) {
        if (previous != chapter.partKey) {
            const QString label = labels.value(chapter.partKey);
            // A key without a known part gets no header, yet previous still moves on: keys a, x, a
            // with x unknown put a header over both runs of a.
            if (!label.isEmpty())
                entries.append(ChapterPartHeader{label});
            previous = chapter.partKey;
        }
        entries.append(ChapterRow{chapter});
    }
    return entries;
}

std::optional<QString> resolveStoryVoice(const Story& story, const std::optional<QString>& chosen,
                                         const std::optional<QString>& preferred) {
    if (story.voices.isEmpty())
        return std::nullopt;
    const auto offered = [&](const std::optional<QString>& key) {
        return key && std::any_of(story.voices.cbegin(), story.voices.cend(),
                                  [&](const StoryVoice& voice) { return voice.key == *key; });
    };
    // The order is the priority: with voices b and c, chosen "a" and preferred "b", "a" is passed
    // over and "b" is returned.
    for (const std::optional<QString>& candidate : {chosen, preferred, story.defaultVoice})
        if (offered(candidate))
            return candidate;
    return story.voices.first().key;
}

QString storyClock(qint64 seconds) {
    const qint64 total = std::max<qint64>(seconds, 0);
    // 3845 seconds give h = 1, m = 245 / 60 = 4 and s = 5, shown as "1:04:05".
    const qint64 h = total / 3600;
    const qint64 m = total % 3600 / 60;
    const qint64 s = total % 60;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    if (h == 0)
        return QString::number(m) + u':' + two(s);
    return QString::number(h) + u':' + two(m) + u':' + two(s);
}

QString rateLabel(double rate) {
    // The shortest precision writes only the digits needed to read the same double back, so 2.0
    // has no trailing zeros.
    return QString::number(rate, 'g', QLocale::FloatingPointShortest).replace(u'.', u',') + u"×"_s;
}

QString storyVoicePrefLabel(const std::optional<QString>& preferred, const QList<StoryVoice>& voices) {
    if (preferred && !preferred->isEmpty())
        for (const StoryVoice& voice : voices)
            if (voice.key == *preferred)
                return voice.label();
    return u"Mặc định"_s;
}

std::optional<ChapterAudio> pickAudio(const QList<ChapterAudio>& audios, const std::optional<QString>& voice,
                                      const std::optional<QString>& defaultVoice) {
    QList<ChapterAudio> candidates;
    // Narrations without parts are dropped before the voices are compared, so an empty one in the
    // wanted voice gives way to the default voice.
    std::copy_if(audios.cbegin(), audios.cend(), std::back_inserter(candidates),
                 [](const ChapterAudio& audio) { return !audio.parts.isEmpty(); });
    if (candidates.isEmpty())
        return std::nullopt;
    for (const std::optional<QString>& wanted : {voice, defaultVoice}) {
        if (!wanted || wanted->isEmpty())
            continue;
        for (const ChapterAudio& audio : candidates)
            if (audio.voice == *wanted)
                return audio;
    }
    return candidates.first();
}

PartPlace locateInParts(const QList<AudioPart>& parts, double seconds) {
    // With lengths 10, 20 and 5, second 32 becomes 22, then 2, and lands at index 2, second 2;
    // second 10 is already the start of index 1. An empty list also returns index 0, so check the
    // list before using the index.
    PartPlace place{0, std::max(seconds, 0.0)};
    while (place.index < parts.size() - 1) {
        const double length = parts[place.index].duration;
        if (length <= 0 || place.seconds < length)
            break;
        place.seconds -= length;
        ++place.index;
    }
    return place;
}

int sleepMinutesLeft(std::chrono::milliseconds left) {
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // Adding 59 rounds up: 61 seconds give 120 / 60 = 2 minutes, 60 give 1. Zero or less comes out
    // as 1 through the clamp.
    const qint64 minutes = seconds <= 0 ? 0 : (seconds + 59) / 60;
    return int(std::clamp<qint64>(minutes, 1, 1000));
}

}  // namespace tavirelo
