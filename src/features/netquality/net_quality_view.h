#pragma once

// What the network views read: a reading and its advice as plain objects, and the shared formatters.
//
//     NetDetailPanel { reading: …; advice: …; kind: "Wi-Fi" }   // from readingForView / adviceForView
//     NetQualityText.formatMbps(9.96)                            // "10,0"

#include "core/netquality/net_quality.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::netquality {

// The level of a name of the views ("green", "orange", "red"); an unknown name counts as green.
NetLevel netLevelNamed(const QString& name);
// {level: "green"|"orange"|"red", avgKbps, needKbps, bufferedSec, stallCount, showHint}.
QVariantMap readingForView(const NetQualityReading& reading);
// {title, tip, hints: [{kind: "pauseToBuffer"|"lighterVariant"|"download"|"speedTest", label}]}.
QVariantMap adviceForView(const NetAdvice& advice);

class NetQualityText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NetQualityText)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatMbps(double mbps) const { return netquality::formatMbps(mbps); }
    // By level name; an unknown name counts as green.
    Q_INVOKABLE QString levelLabel(const QString& level) const;
    Q_INVOKABLE int levelBars(const QString& level) const;
};

}  // namespace tavirelo::netquality
