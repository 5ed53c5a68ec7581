#pragma once

// What the player's two bars show, worked out from the status map of the view (playerStatusForView): the
// speed select's items, the top bar's source line and the seek bar's fractions and times.
//
//     PlayerBarRules.speedLabel(1.25)                 // "1,25x"
//     PlayerBarRules.seekView(status, dragFraction)   // {fraction, buffered, timeSec}

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::player {

// The speeds the viewer can pick, in display order.
QList<double> playerSpeeds();
// Whole speeds without decimals, others with their shortest decimals and a comma: "1x", "1,25x".
QString playerSpeedLabel(double rate);
// The select's value: the rate when it is one of the table's, else 1 (a rate of 0.75 set elsewhere shows 1x).
double playerSpeedValue(double rate);

// The top bar's second line: "Bản đã tải · phát offline" offline, else the source kind, the output and the
// current audio track joined by " · ".
QString playerSourceLine(const QVariantMap& status, bool offline);

struct SeekView {
    double fraction = 0;  // shown on the blade
    double buffered = 0;
    double timeSec = 0;   // shown in the hilt
};
// The drag fraction wins over the position while a drag runs; without a duration nothing is played or buffered.
SeekView seekView(double positionSec, double durationSec, double bufferedToSec, std::optional<double> dragFraction);
// Where a tap or a drag's end at `fraction` seeks; none without a known duration.
std::optional<double> seekTargetSec(double fraction, double durationSec);

class PlayerBarRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerBarRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    // [{value, text}] in display order.
    Q_INVOKABLE QVariantList speedItems() const;
    Q_INVOKABLE double speedValue(double rate) const { return playerSpeedValue(rate); }
    Q_INVOKABLE QString sourceLine(const QVariantMap& status, bool offline) const {
        return playerSourceLine(status, offline);
    }
    // `dragFraction` undefined or null while no drag runs.
    Q_INVOKABLE QVariantMap seekView(const QVariantMap& status, const QVariant& dragFraction) const;
    // Seconds, or undefined without a duration.
    Q_INVOKABLE QVariant seekTarget(double fraction, double durationSec) const;
};

}  // namespace tavirelo::player
