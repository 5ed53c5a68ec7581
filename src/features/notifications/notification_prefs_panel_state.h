#pragma once

// What a notification preferences panel shows: the preferences as loaded until the viewer changes one,
// then its own copy. A change shows at once and is sent alone; every change's answer counts, in the order
// the changes were made: an accepted change takes the service's preferences for its switch (and for the
// switches no change is pending on), a refused one puts its switch back as last confirmed and sets
// `saveFailed`. A switch shows its latest change while that change is pending. Answers that arrive after
// the panel closed are dropped.
//
//     Watch { id: prefs; provider: "notificationPrefsProvider" }
//     NotificationPrefsPanelState { id: panel; loaded: prefs.hasValue ? prefs.value : null }
//     Switch { checked: panel.prefs.vip; onToggled: panel.set("vip", checked) }

#include "toolkit/async/life_guard.h"

#include <QtCore/QHash>
#include <QtCore/QList>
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
    // A change sent and not answered yet.
    struct Pending {
        quint64 order = 0;
        QString field;
        bool value = false;
    };
    void answer(quint64 order, const std::optional<QVariantMap>& accepted);

    QVariant loaded_;
    // The switches as the service last confirmed them, each with the order of the change that did; the loaded
    // ones count as order 0. None before the first change.
    std::optional<QVariantMap> confirmed_;
    QHash<QString, quint64> confirmedOrder_;
    QList<Pending> pending_;
    quint64 lastOrder_ = 0;
    bool saveFailed_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::notifications
