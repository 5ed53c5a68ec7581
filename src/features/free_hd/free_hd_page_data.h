#pragma once

// What the free title and watch pages hand their views alike: the chips of the episode ranges, the cells of
// the range shown, and a failed fetch; and what the watch pages share: the answer of the episode shown.

#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_rules.h"

#include <QtCore/QVariant>

#include <exception>
#include <functional>
#include <optional>

namespace tavirelo {

QStringList rangeLabels(const QList<FreeHdRange>& ranges);
// The range to show: the chosen one, else the one holding the key; within the ranges. 0 without ranges.
int shownRangeIndex(const QList<FreeHdRange>& ranges, const QList<FreeHdEpisode>& episodes,
                    const std::optional<int>& chosen, const std::optional<QString>& key);
// The episodes of the range as {key, name, marked}: marked when the key is markedKey. None without ranges.
QVariantList rangeCells(const QList<FreeHdRange>& ranges, int range, const QList<FreeHdEpisode>& episodes,
                        const std::optional<QString>& markedKey);

// The answer of the episode a watch page shows, listened to from the moment its key is known.
class FreeHdEpisodeFollow {
public:
    // Another episode starts loading and is listened to, `changed` running after each of its states; the
    // episode already followed is left as it is.
    void follow(ProviderScope& scope, const FreeHdEpisodeRef& ref, std::function<void()> changed);
    const AsyncValue<FreeHdPlay>& answer() const { return answer_; }

private:
    std::optional<FreeHdEpisodeRef> followed_;
    AsyncValue<FreeHdPlay> answer_ = AsyncValue<FreeHdPlay>::loading();
    ProviderSubscription listener_;
};

}  // namespace tavirelo
