#pragma once

// The rules of the player's network and episode panels: the advice the network panel offers, the episode
// panel's width, where its list opens and when a drag closes it.
//
//     PlayerPanelRules.advice("red", "", "wifi", lighter, download, speedTest)   // adviceForView
//     PlayerPanelRules.episodeFirstRow(episodes, "e20", 800)                   // 13

#include "core/netquality/net_quality.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

inline constexpr double kEpisodeRowHeight = 52;
inline constexpr double kEpisodeListTop = 72;        // kept free above the rows
inline constexpr double kEpisodePanelMaxWidth = 380;
inline constexpr double kEpisodeDragCloseDistance = 60;
inline constexpr double kEpisodeDragCloseSpeed = 400;  // per second, towards the right

struct PlayerNetOffers {
    bool lighter = false;
    bool download = false;
    bool speedTest = false;
};
// The level's advice for the playing variant ("này" without a name); the speed-test hint only when offered.
netquality::NetAdvice playerNetAdvice(netquality::NetLevel level, const QString& variant, netquality::NetKind kind,
                                      PlayerNetOffers offers);

double episodePanelWidth(double windowWidth);
// The first row shown when the list opens: the current episode in the middle of the visible rows.
int episodeFirstRow(int currentIndex, int episodeCount, double windowHeight);
bool episodeDragCloses(double offset, double speedRight);

class PlayerPanelRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerPanelRules)
    QML_SINGLETON
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double listTop READ listTop CONSTANT)

public:
    using QObject::QObject;

    double rowHeight() const { return kEpisodeRowHeight; }
    double listTop() const { return kEpisodeListTop; }

    // `level` "green"|"orange"|"red", `networkKind` a key such as "wifi" (unknown = "other").
    Q_INVOKABLE QVariantMap advice(const QString& level, const QString& variant, const QString& networkKind,
                                   bool lighter, bool download, bool speedTest) const;
    Q_INVOKABLE QString networkKindLabel(const QString& networkKind) const;
    Q_INVOKABLE double panelWidth(double windowWidth) const { return episodePanelWidth(windowWidth); }
    // `episodes` [{id, title}]; the current one found by id (none opens at the top).
    Q_INVOKABLE int episodeFirstRow(const QVariantList& episodes, const QString& currentId, double windowHeight) const;
    Q_INVOKABLE bool dragCloses(double offset, double speedRight) const { return episodeDragCloses(offset, speedRight); }
};

}  // namespace tavirelo::player
