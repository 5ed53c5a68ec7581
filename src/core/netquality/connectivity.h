#pragma once

// The connectivity plugin: the machine's current connection types and their changes, from the system's
// network information (QNetworkInformation).

#include "core/netquality/network_info.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <optional>

namespace tavirelo::netquality {

class Connectivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Throws when the system cannot tell.
    virtual QCoro::Task<ConnectionTypes> checkConnectivity() = 0;

signals:
    // A new list, only when it differs from the one before.
    void connectivityChanged(const tavirelo::netquality::ConnectionTypes& types);
};

// Reachability and transport medium of the system's network information backend; without a backend
// (no NetworkManager on Linux) every query fails and nothing changes.
class SystemConnectivity final : public Connectivity {
    Q_OBJECT
public:
    explicit SystemConnectivity(QObject* parent = nullptr);
    QCoro::Task<ConnectionTypes> checkConnectivity() override;

private:
    void onSystemChange();

    std::optional<ConnectionTypes> last_;
};

}  // namespace tavirelo::netquality
