#pragma once

// What the free title and watch pages hand their views alike: the chips of the episode ranges, the cells of
// the range shown, and a failed fetch.

#include "features/free_hd/free_hd_rules.h"

#include <QtCore/QVariant>

#include <exception>

namespace tavirelo {

QStringList rangeLabels(const QList<FreeHdRange>& ranges);
// The range to show: the chosen one, else the one holding the key; within the ranges. 0 without ranges.
int shownRangeIndex(const QList<FreeHdRange>& ranges, const QList<FreeHdEpisode>& episodes,
                    const std::optional<int>& chosen, const std::optional<QString>& key);
// The episodes of the range as {key, name, marked}: marked when the key is markedKey. None without ranges.
QVariantList rangeCells(const QList<FreeHdRange>& ranges, int range, const QList<FreeHdEpisode>& episodes,
                        const std::optional<QString>& markedKey);

}  // namespace tavirelo
