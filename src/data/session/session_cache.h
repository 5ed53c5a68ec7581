#pragma once

// The copy of the last confirmed session under "auth.me.v1", so that the app can start signed in while the
// service cannot be reached.

#include "core/db/app_database.h"
#include "data/account/app_user.h"
#include "data/account/vip_status.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

#include <optional>

namespace tavirelo::auth {

struct CachedSession {
    AppUser user;  // never with an empty id when read back
    VipStatus vip;
    bool needsSecurityQuestion = false;
    bool mustChangePassword = false;
    std::optional<QString> deviceRowId;
    std::optional<QString> deviceType;
    std::optional<QDateTime> savedAt;  // UTC

    // The stored text: compact JSON with the members "user", "vip", "needsSecurityQuestion",
    // "mustChangePassword" (only when true), "device" {"id", "type"} and "savedAt", in that order.
    QString toJsonText() const;
    // None for anything but such an object with a user whose id is not empty.
    static std::optional<CachedSession> tryParse(const QString& text);

    bool operator==(const CachedSession&) const = default;
};

class SessionCache {
public:
    static inline const QString kKey = QStringLiteral("auth.me.v1");

    // The database outlives the cache.
    explicit SessionCache(db::AppDatabase& db) : db_(&db) {}

    // The stored session; none when absent, unreadable or invalid. Never fails.
    QCoro::Task<std::optional<CachedSession>> read();
    // Failures reach the caller.
    QCoro::Task<> write(CachedSession session);
    QCoro::Task<> clear();

private:
    db::AppDatabase* db_;
};

}  // namespace tavirelo::auth
