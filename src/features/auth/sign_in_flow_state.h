#pragma once

// What one sign-in step hands to the next, in memory only: the sign-in refused for the device limit (for
// the device-limit page to repeat with replaceDevice) and the password just typed (for the security-question
// page to send as the current password). Both forget themselves when the session moves on. Neither has a
// debug output nor reaches a view by name: they hold a password.

#include "data/auth/auth_records.h"
#include "toolkit/scope/scope.h"

#include <optional>

namespace tavirelo::auth {

struct PendingDeviceLimit {
    QString login;     // as typed
    QString password;  // as typed
    ExistingDevice existingDevice;
    QList<ExistingDevice> devices;  // at most ten

    bool operator==(const PendingDeviceLimit&) const = default;
};

// None at creation; the sign-in flow sets it, the device-limit page clears it. Becomes none at the next
// sign-in and at a sign-out.
class PendingDeviceLimitNotifier : public Notifier<std::optional<PendingDeviceLimit>> {
    Q_OBJECT
public:
    std::optional<PendingDeviceLimit> build(Ref& ref) override;
    void set(PendingDeviceLimit pending) { setState(std::move(pending)); }
    void clear() { setState(std::nullopt); }
};

// None at creation; set when a sign-in leaves only the security question to do. Becomes none at a sign-out
// and when a session needs no security question.
class RecentPasswordNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT
public:
    std::optional<QString> build(Ref& ref) override;
    void set(QString password) { setState(std::move(password)); }
    void clear() { setState(std::nullopt); }
};

inline const auto pendingDeviceLimitProvider =
    NotifierProvider<PendingDeviceLimitNotifier>(QStringLiteral("pendingDeviceLimitProvider"));
inline const auto recentPasswordProvider = NotifierProvider<RecentPasswordNotifier>(QStringLiteral("recentPasswordProvider"));

}  // namespace tavirelo::auth
