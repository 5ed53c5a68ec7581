#pragma once

// What the metered warning views use, for QML (singleton MeteredWarningRules):
//
//     MeteredWarningRules.needed(view).then(info => { if (!info) play() ... })   // { kind: "wifi", metered: true }
//     MeteredWarningRules.model({ durationSec: 1440, bitrateAvgKbps: 8000, resumeSec: 600 }, info, "desktop")
//     MeteredWarningRules.tvText(model, info, "4K")
//     MeteredWarningRules.record(view, { choice: "watch", restart: false }, dontAskAgain)
//
// Input keys are those of MeteredWarningInput; a missing or null key is none. Decisions are
// { choice: "watch" | "lighter" | "later", restart } and null for none.

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::netquality {

class MeteredWarningRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MeteredWarningRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Resolves with the network to warn about, or null when no warning is due or the view has no scope.
    Q_INVOKABLE QCoro::QmlTask needed(QQuickItem* view);
    // The model's fields (none as null); layout "phone", "desktop" or "tv".
    Q_INVOKABLE QVariantMap model(const QVariantMap& input, const QVariantMap& info, const QString& layout) const;
    // The TV texts of a model made by model().
    Q_INVOKABLE QVariantMap tvText(const QVariantMap& model, const QVariantMap& info, const QString& heaviestLabel) const;
    Q_INVOKABLE void record(QQuickItem* view, const QVariant& decision, bool dontAskAgain);
    // "Chưa rõ" below 1 byte.
    Q_INVOKABLE QString sizeText(qint64 bytes) const;
};

}  // namespace tavirelo::netquality
