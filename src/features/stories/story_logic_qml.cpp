/*
 * Passes QML calls on to the free functions of the same names, converting between QML's types and
 * theirs: fractional seconds are floored and an empty preferred voice becomes none.
 */
#include "features/stories/story_logic_qml.h"

#include "features/stories/story_logic.h"

#include <cmath>

namespace tavirelo {

QString StoryLogic::chapterLabel(qint64 n, const QString& title) const {
    return tavirelo::chapterLabel(n, title);
}

QVariant StoryLogic::parseChapterNumber(const QString& text, qint64 chapterCount) const {
    const std::optional<qint64> n = tavirelo::parseChapterNumber(text, chapterCount);
    // A QVariant holding nullptr reaches QML as null; an invalid QVariant would arrive as
    // undefined.
    return n ? QVariant(*n) : QVariant::fromValue(nullptr);
}

QString StoryLogic::storyClock(double seconds) const {
    return tavirelo::storyClock(qint64(std::floor(seconds)));
}

QString StoryLogic::rateLabel(double rate) const {
    return tavirelo::rateLabel(rate);
}

int StoryLogic::sleepMinutesLeft(double ms) const {
    return tavirelo::sleepMinutesLeft(std::chrono::milliseconds(qint64(ms)));
}

QString StoryLogic::storyVoicePrefLabel(const QString& preferred, const QVariantList& voices) const {
    QList<StoryVoice> list;
    // Entries that do not convert to StoryVoice are skipped, so a preferred key found only there
    // gets the default label.
    for (const QVariant& voice : voices)
        if (voice.canConvert<StoryVoice>())
            list.append(voice.value<StoryVoice>());
    return tavirelo::storyVoicePrefLabel(preferred.isEmpty() ? std::nullopt : std::optional(preferred), list);
}

}  // namespace tavirelo
