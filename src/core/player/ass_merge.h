#pragma once

// Joins an episode's split subtitle scripts (the dialogue script and the informational one: signs, songs,
// notes) into one script: the dialogue script's header, both scripts' styles and events, with every style
// and event of the informational script moved onto styles named "TT_…", which the dialogue classification
// always counts as informational, so the restyling never takes them for dialogue.

#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

// None when either script has no "[Events]" section or their PlayResX x PlayResY texts differ (compared as
// written: "1920.0" is not "1920"). Every line of the result ends with "\n".
std::optional<QString> mergeSplitAss(const QString& dialogue, const QString& informational);

}  // namespace tavirelo::player
