#pragma once

// What the settings page uses of system notifications: whether this device kind can show them, and asking
// the system for permission when the viewer turns them on.
//
//     if (!co_await requestSystemNotificationPermission(scope)) showNotice(...);

#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tavirelo::realtime {

// Every device kind but TV.
extern const Provider<bool> systemNotificationsSupportedProvider;

// The system's answer to a request for permission to notify. Windows asks the viewer nothing: granted.
using NotificationPermissionRequest = std::function<QCoro::Task<bool>()>;
extern const Provider<NotificationPermissionRequest> systemNotificationPermissionProvider;

// Records that the permission was asked and gives the system's answer; false where system notifications are
// not supported and on any failure.
QCoro::Task<bool> requestSystemNotificationPermission(ProviderScope& scope);

}  // namespace tavirelo::realtime
