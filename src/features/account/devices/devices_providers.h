#pragma once

// Renaming a device: the call, the switch that turns renaming off for the rest of the run once the service
// shows it lacks the call, and the test of such an answer.
//
//     const QString name = co_await scope.read(deviceRenameRepositoryProvider)->rename(id, u"TV phòng khách"_s);

#include "core/network/api_providers.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QString>

#include <exception>

namespace tavirelo::account::devices {

class DeviceRenameRepository {
public:
    explicit DeviceRenameRepository(network::ApiClient& api) : api_(&api) {}

    // PATCH /auth/devices/<id> {"name"}; gives the name the service kept (the one sent when it says none).
    // An id that cannot be one path segment fails with NOT_FOUND and sends nothing.
    QCoro::Task<QString> rename(QString id, QString name);

private:
    network::ApiClient* api_;
};

inline const auto deviceRenameRepositoryProvider = Provider<DeviceRenameRepository*>(
    "deviceRenameRepositoryProvider",
    [](Ref& ref) { return std::make_unique<DeviceRenameRepository>(*ref.watch(network::apiClientProvider)); });

// True until the service answers a rename in a way that shows it has no such call; then false until the
// application starts again.
class DeviceRenameSupported : public Notifier<bool> {
public:
    bool build(Ref&) override { return true; }
    void disable() { setState(false); }
};

inline const auto deviceRenameSupportedProvider =
    NotifierProvider<DeviceRenameSupported>(QStringLiteral("deviceRenameSupportedProvider"));

// A 405, or a 404 that is not the service's own NOT_FOUND (a server without the route).
bool isDeviceRenameUnsupported(const std::exception_ptr& error);

}  // namespace tavirelo::account::devices
