#pragma once

// The reminders of the followed schedule that the schedule page shows once: the followed titles that air
// today or tomorrow, and the keys of those already shown, kept under "user.schedule.reminded.v1" (a JSON
// array, oldest first, at most 300; wiped with the other "user." keys at sign-out).

#include "data/catalog/schedule.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::schedule {

inline const QString kRemindedKey = QStringLiteral("user.schedule.reminded.v1");
constexpr qsizetype kRemindedLimit = 300;

// The stored keys; anything but a JSON array of texts counts as none (other items are dropped).
QStringList decodeSeenKeys(const std::optional<QString>& stored);
// The JSON array of the newest kRemindedLimit keys (the newest are at the end).
QString encodeSeenKeys(const QStringList& keys);
// The reminders not seen yet that air today or tomorrow, the first of each key; empty keys never count.
QList<ScheduleReminder> freshReminders(const QList<ScheduleReminder>& reminders, const QStringList& seenKeys);
// "Hôm nay có lịch chiếu: <title>", "Ngày mai có lịch chiếu: <title>", else empty.
QString reminderText(const ScheduleReminder& reminder);

}  // namespace tavirelo::schedule
