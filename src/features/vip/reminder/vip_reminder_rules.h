#pragma once

// The texts of the VIP expiry reminder, shared by the overlay of the phone and desktop layouts and the TV
// dialog.

#include "data/account/vip_status.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tavirelo::vip {

// 0 when expired; the days left when they lie in 1..7; else the stage's own 7, 3 or 1.
qint64 reminderDaysShown(VipReminderStage stage, qint64 daysLeft);
// "VIP đã hết hạn", or "VIP còn 3 ngày".
QString reminderTitle(VipReminderStage stage, qint64 daysLeft);
// "08:05, 01/03/2026" in local time.
QString formatReminderTime(const QDateTime& time);
// "Hết hạn lúc 08:05, 01/03/2026" in local time ("Đã hết hạn lúc …" once expired); without an expiry
// "VIP đã hết hạn" when expired, else empty.
QString reminderExpiryLine(VipReminderStage stage, const QDateTime& expiry);
// The explanation under the title; with payments off, the web renewal note (another one on iOS).
QString reminderBody(VipReminderStage stage, bool paymentsEnabled);
// "Nhắc lần sau: …" for d7 and d3; empty otherwise.
QString reminderNextNote(VipReminderStage stage);

}  // namespace tavirelo::vip
