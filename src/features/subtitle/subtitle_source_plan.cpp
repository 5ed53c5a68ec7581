/*
 * Chooses the kind of subtitle file from the source and style, then compares the choices for the
 * old and new style to decide whether a reload is needed. Both sides go through the same planning
 * function, with the new source kind applied to each.
 */
#include "features/subtitle/subtitle_source_plan.h"

namespace tavirelo::subtitle {

using player::SourceKind;
using player::SubtitleStyle;

SubtitleSourcePlan subtitleSourcePlan(SourceKind kind, const SubtitleStyle& style) {
    // Tested before the source kind, so informational lines win for HLS too.
    if (style.infoOnly)
        return SubtitleSourcePlan::infoOnly;
    // The streams carry no subtitle of their own, so the styled file is what gives them the app's look.
    if (kind == SourceKind::hls)
        return SubtitleSourcePlan::styled;
    return style.hasDefaultLook() ? SubtitleSourcePlan::external : SubtitleSourcePlan::styled;
}

SubtitleChangeAction subtitleChangeAction(const std::optional<SubtitleStyle>& previous, bool hasSubtitle,
                                          SourceKind kind, const SubtitleStyle& next) {
    if (!hasSubtitle)
        return SubtitleChangeAction::none;
    const SubtitleSourcePlan plan = subtitleSourcePlan(kind, next);
    const std::optional<SubtitleSourcePlan> oldPlan =
        previous ? std::optional(subtitleSourcePlan(kind, *previous)) : std::nullopt;
    // An empty oldPlan differs from every plan, so a missing previous style counts as a change.
    // The || tests below then stop before they dereference previous.
    const bool planChanged = oldPlan != plan;
    switch (plan) {
        case SubtitleSourcePlan::infoOnly:
            return planChanged || previous->timeOffsetSec != next.timeOffsetSec ? SubtitleChangeAction::reloadInfoOnly
                                                                                 : SubtitleChangeAction::none;
        case SubtitleSourcePlan::styled:
            // Showing or hiding alone needs no new file.
            return planChanged || previous->copyWith({.show = true}) != next.copyWith({.show = true})
                       ? SubtitleChangeAction::reloadStyled
                       : SubtitleChangeAction::none;
        case SubtitleSourcePlan::external:
            // The service's file is reloaded only when replacing another plan's file; without a
            // previous style nothing is asked for.
            return oldPlan && planChanged ? SubtitleChangeAction::reloadExternal : SubtitleChangeAction::none;
    }
    return SubtitleChangeAction::none;
}

}  // namespace tavirelo::subtitle
