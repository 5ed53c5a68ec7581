#pragma once

// What a notification preferences panel shows: the preferences as loaded until the viewer changes one,
// then its own copy. A change shows at once and is sent alone; the service's answer replaces the copy,
// a refusal puts the previous switches back and sets `saveFailed`. Only the answer of the latest change
// counts: those of earlier changes, and any that arrive after the panel closed, are dropped.
//
//     Watch { id: prefs; provider: "notificationPrefsProvider" }
//     NotificationPrefsPanelState { id: panel; loaded: prefs.hasValue ? prefs.value : null }
//     Switch { checked: panel.prefs.vip; onToggled: panel.set("vip", checked) }

#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::notifications {

class NotificationPrefsPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {newEpisode, reply, vip, schedule} as the provider gives them to views, or null.
    Q_PROPERTY(QVariant loaded READ loaded WRITE setLoaded NOTIFY changed)
    // The switches to show: the panel's own copy once it has one, else the loaded ones; null before both.
    Q_PROPERTY(QVariant prefs READ prefs NOTIFY changed)
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY changed)

public:
    using QObject::QObject;

    QVariant loaded() const { return loaded_; }
    void setLoaded(const QVariant& loaded);
    QVariant prefs() const;
    bool saveFailed() const { return saveFailed_; }

    // field: "newEpisode", "reply", "vip" or "schedule"; anything else, or no preferences yet, does nothing.
    Q_INVOKABLE void set(const QString& field, bool value);

signals:
    void changed();

private:
    QVariant loaded_;
    std::optional<QVariantMap> local_;
    bool saveFailed_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::notifications
