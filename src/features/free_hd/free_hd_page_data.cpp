/*
 * Turns episode ranges into the values the views show, and keeps the answer of one followed
 * episode up to date. The range functions hold no state and accept empty lists; follow() replaces
 * its subscription when the episode changes.
 */
#include "features/free_hd/free_hd_page_data.h"

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

QStringList rangeLabels(const QList<FreeHdRange>& ranges) {
    QStringList labels;
    for (const FreeHdRange& range : ranges) labels.append(range.label);
    return labels;
}

int shownRangeIndex(const QList<FreeHdRange>& ranges, const QList<FreeHdEpisode>& episodes,
                    const std::optional<int>& chosen, const std::optional<QString>& key) {
    // An empty list has no range to hold: clamping to 0 .. -1 would be undefined.
    if (ranges.isEmpty()) return 0;
    // A choice wins over the key. With 3 ranges, a choice of 7 gives 2 and -1 gives 0.
    const int wanted = chosen ? *chosen : rangeIndexOfKey(ranges, episodes, key);
    return std::clamp(wanted, 0, int(ranges.size()) - 1);
}

QVariantList rangeCells(const QList<FreeHdRange>& ranges, int range, const QList<FreeHdEpisode>& episodes,
                        const std::optional<QString>& markedKey) {
    QVariantList cells;
    if (range < 0 || range >= ranges.size()) return cells;
    // end is exclusive, and the list's size bounds it too: a range of 50 to 100 over 73 episodes
    // gives the cells 50 to 72.
    for (int i = ranges.at(range).start; i < ranges.at(range).end && i < episodes.size(); ++i) {
        const FreeHdEpisode& episode = episodes.at(i);
        cells.append(QVariantMap{{u"key"_s, episode.key},
                                 {u"name"_s, episode.name},
                                 {u"marked"_s, markedKey && *markedKey == episode.key}});
    }
    return cells;
}

void FreeHdEpisodeFollow::follow(ProviderScope& scope, const FreeHdEpisodeRef& ref, std::function<void()> changed) {
    if (followed_ == ref) return;
    followed_ = ref;
    // Reset before listening, so the previous episode's answer is not shown for the new one.
    answer_ = AsyncValue<FreeHdPlay>::loading();
    // The callback captures this, so the object must stay where it is while it listens.
    listener_ = scope.listen(
        freeHdEpisodeProvider(ref),
        [this, changed = std::move(changed)](const AsyncValue<FreeHdPlay>& state) {
            answer_ = state;
            changed();
        },
        true);
}

}  // namespace tavirelo
