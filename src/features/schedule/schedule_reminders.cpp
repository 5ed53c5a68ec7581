/*
 * Decides which schedule reminders are still to be shown and converts the list of shown keys to
 * and from its stored JSON text. A caller decodes the stored keys, passes them to freshReminders,
 * appends the keys of the result at the end and encodes the list again. That order matters because
 * encodeSeenKeys cuts from the front.
 */
#include "features/schedule/schedule_reminders.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

namespace tavirelo::schedule {

QStringList decodeSeenKeys(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    QStringList keys;
    // Text that does not parse, or holds an object, gives an empty array here, so the loop adds
    // nothing.
    for (const QJsonValue& item : document.array()) {
        if (item.isString()) keys.append(item.toString());
    }
    return keys;
}

QString encodeSeenKeys(const QStringList& keys) {
    // With 305 keys, mid(5) drops the five oldest.
    const QStringList kept = keys.size() > kRemindedLimit ? keys.mid(keys.size() - kRemindedLimit) : keys;
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(kept)).toJson(QJsonDocument::Compact));
}

QList<ScheduleReminder> freshReminders(const QList<ScheduleReminder>& reminders, const QStringList& seenKeys) {
    QSet<QString> seen(seenKeys.cbegin(), seenKeys.cend());
    QList<ScheduleReminder> fresh;
    for (const ScheduleReminder& reminder : reminders) {
        if (reminder.remindKey.isEmpty() || seen.contains(reminder.remindKey)) continue;
        // Tested before the key is marked as seen, so a later entry with the same key that does
        // air today or tomorrow can still be picked.
        if (!reminder.airsToday && !reminder.airsTomorrow) continue;
        // Marking the key at once skips a second reminder with the same key in this list.
        seen.insert(reminder.remindKey);
        fresh.append(reminder);
    }
    return fresh;
}

QString reminderText(const ScheduleReminder& reminder) {
    // Today wins when both flags are set.
    if (reminder.airsToday) return QStringLiteral("Hôm nay có lịch chiếu: ") + reminder.movie.title;
    if (reminder.airsTomorrow) return QStringLiteral("Ngày mai có lịch chiếu: ") + reminder.movie.title;
    return {};
}

}  // namespace tavirelo::schedule
