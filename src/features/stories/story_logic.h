#pragma once

// The rules the story pages share: chapter labels and typed chapter numbers, chapters grouped under their
// parts, which voice is in effect, the narration clock and speed labels, and where a place in a chapter's
// narration falls among its parts. Pure functions; QML reaches them through StoryLogic.

#include "data/story/story.h"
#include "data/story/story_chapter.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <optional>
#include <variant>

namespace tavirelo {

// "12/ Mở đầu"; the number alone when the title is empty or only repeats it.
QString chapterLabel(qint64 n, const QString& title);

// The typed chapter number: a whole number of at least 1 and, when the story's count is known (1 or more),
// not above it. Anything else, digits beyond 64 bits included, is none.
std::optional<qint64> parseChapterNumber(const QString& text, qint64 chapterCount);

// The first part whose range holds the chapter.
std::optional<StoryPart> partOfChapter(const QList<StoryPart>& parts, qint64 n);

struct ChapterRow {
    StoryChapter chapter;
    friend bool operator==(const ChapterRow&, const ChapterRow&) = default;
};
struct ChapterPartHeader {
    QString label;
    friend bool operator==(const ChapterPartHeader&, const ChapterPartHeader&) = default;
};
using ChapterListEntry = std::variant<ChapterRow, ChapterPartHeader>;

// The chapter rows, with a header over every run of chapters of one part (also when a part comes back
// later); no headers at all with fewer than 2 parts.
QList<ChapterListEntry> groupChapters(const QList<StoryChapter>& chapters, const QList<StoryPart>& parts);

// The voice in effect: the chosen one, else the preferred one, else the story's default, each only when the
// story offers it; else the story's first voice. None when the story has no voices.
std::optional<QString> resolveStoryVoice(const Story& story, const std::optional<QString>& chosen,
                                         const std::optional<QString>& preferred);

// "4:05" under an hour, "12:03:09" from an hour; zero and below read "0:00".
QString storyClock(qint64 seconds);

// "1,25×", "2×".
QString rateLabel(double rate);

// The value of the preferred-voice setting: the voice's name (its key when unnamed), "Mặc định" when none
// is set or no voice has that key.
QString storyVoicePrefLabel(const std::optional<QString>& preferred, const QList<StoryVoice>& voices);

// The narration to play: among those with parts, the one in `voice`, else in `defaultVoice`, else the first.
std::optional<ChapterAudio> pickAudio(const QList<ChapterAudio>& audios, const std::optional<QString>& voice,
                                      const std::optional<QString>& defaultVoice);

struct PartPlace {
    qsizetype index = 0;
    double seconds = 0;  // into that part; the last part, or one of unknown length, keeps any overflow
    friend bool operator==(const PartPlace&, const PartPlace&) = default;
};
// Where a place in the whole narration falls: walks the parts while their lengths are known.
PartPlace locateInParts(const QList<AudioPart>& parts, double seconds);

// Whole minutes left on a sleep timer, rounded up and held within 1..1000.
int sleepMinutesLeft(std::chrono::milliseconds left);

}  // namespace tavirelo
