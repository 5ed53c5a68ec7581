#pragma once

// The in-page player's rules that depend on its inputs alone: the quality button's short label, the double
// tap's seek and its flash, and the centre button's size.
//
//     InlinePlayerRules.shortVariantLabel("1080p", "1080p · 60 fps · HEVC")   // "1080p 60fps"

#include "core/player/player_contract.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::player {

// The head of the label (before the first " · "), with the first "<n> fps" part after it as "<n>fps";
// "Tự động" for the automatic choice.
QString shortVariantLabel(const PlayerVariantOption& option);

// A double tap at x on a view `width` wide seeks forward by the step from the middle on, else back; none
// without a width.
std::optional<int> doubleTapSeekDelta(double x, double width, int stepSec);

// "+10 giây", or "−10 giây" with the minus sign for a backward seek.
QString seekFlashText(int deltaSec);

class InlinePlayerRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(InlinePlayerRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString shortVariantLabel(const QString& id, const QString& label);
    // The centre button's diameter: smaller in a narrow frame.
    Q_INVOKABLE static int centreButtonSize(double frameWidth) { return frameWidth < 300 ? 44 : 64; }
};

}  // namespace tavirelo::player
