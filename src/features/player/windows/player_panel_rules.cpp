/*
 * Works out the network panel's advice and the episode panel's geometry. The free functions take
 * typed values and do the calculation; the QML class turns keys, names and lists into those values
 * and calls them. No state is kept, and the row height and top space that QML reads are the
 * constants used in the calculation, so layout and scrolling agree.
 */
#include "features/player/windows/player_panel_rules.h"

#include "features/netquality/net_quality_view.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

using namespace Qt::StringLiterals;
using netquality::NetHintKind;
using netquality::NetKind;

netquality::NetAdvice playerNetAdvice(netquality::NetLevel level, const QString& variant, NetKind kind,
                                      PlayerNetOffers offers) {
    netquality::NetAdvice advice = netquality::buildNetAdvice(level, variant.isEmpty() ? u"này"_s : variant, kind,
                                                              offers.lighter, offers.download);
    if (!offers.speedTest) {
        // Lighter and download offers go into the builder as arguments, while the speed-test hint
        // is removed from its result.
        advice.hints.removeIf([](const netquality::NetHint& hint) { return hint.kind == NetHintKind::speedTest; });
    }
    return advice;
}

// A 400 wide window gives 340; at 1000 the 850 is capped to 380.
double episodePanelWidth(double windowWidth) { return std::min(0.85 * windowWidth, kEpisodePanelMaxWidth); }

int episodeFirstRow(int currentIndex, int episodeCount, double windowHeight) {
    // Covers the first episode and the -1 passed when the current one is not found.
    if (currentIndex <= 0) return 0;
    const int visibleRows = int(std::floor((windowHeight - kEpisodeListTop) / kEpisodeRowHeight));
    // At a height of 800, (800 - 72) / 52 gives 14 rows, so index 20 opens at 20 - 7 = 13, and
    // index 3 would give -4 and is raised to 0.
    return std::clamp(currentIndex - visibleRows / 2, 0, episodeCount);
}

bool episodeDragCloses(double offset, double speedRight) {
    // Either condition is enough: a short flick of 20 at speed 500 closes, while a slow drag of
    // exactly 60 does not.
    return offset > kEpisodeDragCloseDistance || speedRight > kEpisodeDragCloseSpeed;
}

namespace {

NetKind kindForKey(const QString& key) {
    // Searches through netKindKey itself, so the key strings are not repeated here. An empty key
    // that matches none also ends as other.
    for (NetKind kind : {NetKind::wifi, NetKind::ethernet, NetKind::cellular, NetKind::none}) {
        if (netquality::netKindKey(kind) == key) return kind;
    }
    return NetKind::other;
}

}  // namespace

QVariantMap PlayerPanelRules::advice(const QString& level, const QString& variant, const QString& networkKind,
                                     bool lighter, bool download, bool speedTest) const {
    return netquality::adviceForView(playerNetAdvice(netquality::netLevelNamed(level), variant,
                                                     kindForKey(networkKind), {lighter, download, speedTest}));
}

QString PlayerPanelRules::networkKindLabel(const QString& networkKind) const {
    return netquality::netKindLabel(kindForKey(networkKind));
}

int PlayerPanelRules::episodeFirstRow(const QVariantList& episodes, const QString& currentId,
                                      double windowHeight) const {
    const auto current = std::find_if(episodes.cbegin(), episodes.cend(), [&](const QVariant& episode) {
        return episode.toMap().value(u"id"_s).toString() == currentId;
    });
    const int index = current == episodes.cend() ? -1 : int(current - episodes.cbegin());
    return player::episodeFirstRow(index, int(episodes.size()), windowHeight);
}

}  // namespace tavirelo::player
