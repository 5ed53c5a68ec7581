#pragma once

// Loads the home feed again when a network comes back: while active, every change of the network kind to
// one other than none invalidates homeProvider. The TV home's stale band holds one while it is shown.
//
//     HomeNetworkReturn { active: band.visible }

#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::home {

class HomeNetworkReturn : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;

    void classBegin() override {}
    void componentComplete() override;

    bool active() const { return active_; }
    void setActive(bool active);

signals:
    void activeChanged();

private:
    void follow();

    bool active_ = true;
    bool complete_ = false;
    QMetaObject::Connection changes_;
};

}  // namespace tavirelo::home
