#include "features/notifications/notification_prefs_panel_state.h"

#include "data/account/account_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/scope/scope.h"

#include <QtQml/QJSValue>

namespace tavirelo::notifications {

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, NotificationKind>& kindsByField() {
    static const QHash<QString, NotificationKind> kinds{{u"newEpisode"_s, NotificationKind::newEpisode},
                                                        {u"reply"_s, NotificationKind::reply},
                                                        {u"vip"_s, NotificationKind::vip},
                                                        {u"schedule"_s, NotificationKind::schedule}};
    return kinds;
}

QVariantMap mapOf(const NotificationPrefs& prefs) {
    return {{u"newEpisode"_s, prefs.newEpisode}, {u"reply"_s, prefs.reply}, {u"vip"_s, prefs.vip}, {u"schedule"_s, prefs.schedule}};
}

}  // namespace

void NotificationPrefsPanelState::setLoaded(const QVariant& loaded) {
    // From QML a map arrives as a script value.
    const QVariant plain = loaded.canConvert<QJSValue>() ? loaded.value<QJSValue>().toVariant() : loaded;
    const QVariant next = plain.typeId() == QMetaType::QVariantMap ? plain : QVariant();
    if (next == loaded_) return;
    loaded_ = next;
    emit changed();
}

QVariant NotificationPrefsPanelState::prefs() const {
    if (local_) return *local_;
    return loaded_;
}

void NotificationPrefsPanelState::set(const QString& field, bool value) {
    const QVariant shown = prefs();
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!kindsByField().contains(field) || shown.isNull() || !scope) return;
    const QVariantMap before = shown.toMap();
    QVariantMap changed = before;
    changed.insert(field, value);
    local_ = changed;
    saveFailed_ = false;
    emit this->changed();

    auto save = [](NotificationRepository* repository, NotificationPrefsChanges change, AliveToken latest,
                   NotificationPrefsPanelState* panel, QVariantMap before) -> QCoro::Task<> {
        std::optional<NotificationPrefs> accepted;
        try {
            accepted = co_await repository->patchPrefs(change);
        } catch (...) {
        }
        if (!latest) co_return;
        panel->local_ = accepted ? mapOf(*accepted) : before;
        panel->saveFailed_ = !accepted;
        emit panel->changed();
    };
    runDetached(save(scope->read(notificationRepositoryProvider),
                     NotificationPrefsChanges::only(kindsByField().value(field), value), life_.next(), this, before));
}

}  // namespace tavirelo::notifications
