#pragma once

// The configuration's announcement and the ones this installation hid. The dismissed ids live under
// "announcement.dismissed.v1" (a JSON list, oldest first, at most 20); the key survives sign-out. An
// announcement that is not dismissible always shows.
//
//     Watch { id: active; provider: "activeAnnouncementProvider" }   // QML: the banner's announcement
//     dismissedWatch.notifier.dismiss(active.value.id)

#include "core/config/app_config_provider.h"
#include "core/db/app_database.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::announcement {

inline const QString kDismissedKey = QStringLiteral("announcement.dismissed.v1");
inline constexpr qsizetype kMostDismissed = 20;
inline constexpr qsizetype kLongestDismissedId = 64;

// The announcement of the loaded configuration (kept while it reloads or after a failed reload); none before
// one loaded.
std::optional<config::ConfigAnnouncement> configAnnouncementOf(const AsyncValue<config::LoadedConfig>& config);
inline const auto configAnnouncementProvider = Provider<std::optional<config::ConfigAnnouncement>>(
    QStringLiteral("configAnnouncementProvider"),
    [](Ref& ref) { return ref.select(config::appConfigProvider, configAnnouncementOf); });

// The stored ids: the texts of 1 to 64 characters of a JSON list, in order, each once; empty for anything
// else.
QStringList decodeDismissed(const std::optional<QString>& text);

// None when the announcement is dismissible and hidden; otherwise the announcement.
std::optional<config::ConfigAnnouncement> visibleAnnouncement(const std::optional<config::ConfigAnnouncement>& announcement,
                                                              const QStringList& dismissed);

// The hidden ids, oldest first: at first those hidden in this run, then the stored ones before them once read.
class DismissedAnnouncements : public Notifier<QStringList> {
    Q_OBJECT
public:
    QStringList build(Ref& ref) override;
    // Hides the announcement at once and stores the last 20 ids; nothing when already hidden. A failed write
    // keeps it hidden for this run.
    Q_INVOKABLE void dismiss(const QString& id);

private:
    QCoro::Task<> load(db::AppDatabase* db);
};

inline const auto dismissedAnnouncementsProvider =
    NotifierProvider<DismissedAnnouncements>(QStringLiteral("dismissedAnnouncementsProvider"));

inline const auto activeAnnouncementProvider = Provider<std::optional<config::ConfigAnnouncement>>(
    QStringLiteral("activeAnnouncementProvider"), [](Ref& ref) {
        const std::optional<config::ConfigAnnouncement> announcement = ref.watch(configAnnouncementProvider);
        if (!announcement) return announcement;
        return visibleAnnouncement(announcement, ref.watch(dismissedAnnouncementsProvider));
    });

// For views: {id, level ("info" or "warning"), title, message, url ("" without), dismissible}; null for none.
QVariant announcementForViews(const std::optional<config::ConfigAnnouncement>& announcement);

void registerAnnouncementQmlProviders();

}  // namespace tavirelo::announcement
