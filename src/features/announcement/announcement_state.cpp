/*
 * Decides which announcement is shown and remembers the ones the user closed. The closed ids live
 * in the notifier's state and, as a JSON array, in the app database. The state starts empty; a
 * detached load then merges in the stored ids, and each new dismissal updates the state before it
 * is written out. Database failures are swallowed, so they cost only the memory of closed
 * announcements.
 */
#include "features/announcement/announcement_state.h"

#include "core/db/app_database_provider.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/next_turn.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::announcement {

std::optional<config::ConfigAnnouncement> configAnnouncementOf(const AsyncValue<config::LoadedConfig>& config) {
    if (!config.hasValue()) return std::nullopt;
    return config.value().config.announcement;
}

QStringList decodeDismissed(const std::optional<QString>& text) {
    QStringList ids;
    if (!text || text->isEmpty()) return ids;
    // Text that is not valid JSON, or not an array, yields an empty array here, so damaged storage
    // reads as nothing dismissed.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    for (const QJsonValue& value : document.array()) {
        const QString id = value.toString();
        // Entries that are not strings, empty, too long or repeated are dropped: ["a", "a", 5, ""]
        // leaves one "a".
        if (value.isString() && !id.isEmpty() && id.size() <= kLongestDismissedId && !ids.contains(id)) ids.append(id);
    }
    return ids;
}

std::optional<config::ConfigAnnouncement> visibleAnnouncement(const std::optional<config::ConfigAnnouncement>& announcement,
                                                              const QStringList& dismissed) {
    // An announcement that may not be dismissed stays visible even when its id is in the list.
    if (announcement && announcement->dismissible && dismissed.contains(announcement->id)) return std::nullopt;
    return announcement;
}

QStringList DismissedAnnouncements::build(Ref& ref) {
    runDetached(load(ref.read(db::appDatabaseProvider)), [](std::exception_ptr) {});
    return {};
}

QCoro::Task<> DismissedAnnouncements::load(db::AppDatabase* db) {
    const AliveToken alive = this->alive();
    // A read answered at once would resume inside build(), before the state exists, and fail.
    co_await nextTurn();
    if (!alive) co_return;
    const QStringList stored = decodeDismissed(co_await db->getValue(kDismissedKey));
    // Checked again after each wait, because the notifier may have gone meanwhile and its state
    // must not be touched then.
    if (!alive) co_return;
    QStringList ids = stored;
    // The state is read after the database answers, so ids dismissed during the load are kept,
    // behind the stored ones.
    for (const QString& id : state())
        if (!ids.contains(id)) ids.append(id);
    setState(ids);
}

void DismissedAnnouncements::dismiss(const QString& id) {
    QStringList ids = state();
    if (ids.contains(id)) return;
    ids.append(id);
    // New ids go to the end, so cutting from the front forgets the oldest: one id over the limit
    // drops the first.
    if (ids.size() > kMostDismissed) ids = ids.mid(ids.size() - kMostDismissed);
    setState(ids);
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    runDetached(ref().read(db::appDatabaseProvider)->setValue(kDismissedKey, json), [](std::exception_ptr) {});
}

QVariant announcementForViews(const std::optional<config::ConfigAnnouncement>& announcement) {
    if (!announcement) return QVariant();
    return QVariantMap{
        {QStringLiteral("id"), announcement->id},
        {QStringLiteral("level"), announcement->level == config::AnnouncementLevel::warning ? QStringLiteral("warning")
                                                                                             : QStringLiteral("info")},
        {QStringLiteral("title"), announcement->title},
        {QStringLiteral("message"), announcement->message},
        {QStringLiteral("url"), announcement->url.value_or(QString())},
        {QStringLiteral("dismissible"), announcement->dismissible},
    };
}

void registerAnnouncementQmlProviders() {
    // The announcement needs a converter to become a map with named entries; the dismissed ids are
    // registered without one.
    registerQmlProvider(QStringLiteral("activeAnnouncementProvider"), activeAnnouncementProvider, announcementForViews);
    registerQmlProvider(QStringLiteral("dismissedAnnouncementsProvider"), dismissedAnnouncementsProvider);
}

}  // namespace tavirelo::announcement
