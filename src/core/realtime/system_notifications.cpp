#include "core/realtime/system_notifications.h"

#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"

namespace tavirelo::realtime {

namespace {
const QString kPermissionAskedKey = QStringLiteral("notify.system.permissionAsked.v1");
}  // namespace

const Provider<bool> systemNotificationsSupportedProvider("systemNotificationsSupportedProvider", [](Ref& ref) {
    return ref.watch(layout::deviceKindProvider) != layout::DeviceKind::tv;
});

const Provider<NotificationPermissionRequest> systemNotificationPermissionProvider(
    "systemNotificationPermissionProvider",
    [](Ref&) -> NotificationPermissionRequest { return []() -> QCoro::Task<bool> { co_return true; }; });

QCoro::Task<bool> requestSystemNotificationPermission(ProviderScope& scope) {
    try {
        if (!scope.read(systemNotificationsSupportedProvider)) co_return false;
        const NotificationPermissionRequest request = scope.read(systemNotificationPermissionProvider);
        co_await scope.read(db::appDatabaseProvider)->setValue(kPermissionAskedKey, QStringLiteral("1"));
        co_return co_await request();
    } catch (...) {
        co_return false;
    }
}

}  // namespace tavirelo::realtime
