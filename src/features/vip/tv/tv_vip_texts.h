#pragma once

// The TV screens' VIP texts: the two-line VIP summary (the buy page when buying is blocked, the account and
// profile views) and the explanation of the reminder dialog.

#include "data/account/vip_status.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tavirelo::vip {

struct TvVipLines {
    QString title;
    QString detail;  // may be empty
    bool active = false;  // the account watches VIP titles now

    friend bool operator==(const TvVipLines&, const TvVipLines&) = default;
};

// A VIP first (also a superadmin who is one), then a superadmin, then no VIP yet or a lapsed one.
TvVipLines tvVipLines(const VipStatus& vip);
// "Hết hạn lúc 08:05, 01/03/2026. " (local time, none without an expiry) and the stage's sentence.
QString tvReminderBody(VipReminderStage stage, const QDateTime& expiresAt);

}  // namespace tavirelo::vip
