/*
 * Shows switch changes before the service has accepted them. set() records a change as pending and
 * starts a detached save, answer() later folds the result into confirmed_, and prefs() rebuilds
 * the shown map from both. The order number drawn from lastOrder_ ties these together: it finds
 * the pending entry an answer belongs to and decides which answer wins for a switch.
 */
#include "features/notifications/notification_prefs_panel_state.h"

#include "data/account/account_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/scope/scope.h"

#include <QtQml/QJSValue>

#include <algorithm>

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
    // Anything but a map becomes an invalid QVariant, which set() refuses to build on.
    const QVariant next = plain.typeId() == QMetaType::QVariantMap ? plain : QVariant();
    if (next == loaded_) return;
    loaded_ = next;
    emit changed();
}

QVariant NotificationPrefsPanelState::prefs() const {
    if (!confirmed_) return loaded_;
    QVariantMap shown = *confirmed_;
    // Later changes sit later in the list, so the last insert wins. If vip goes on (order 1) and
    // off (order 2) and answer 2 comes first, confirmedOrder_ is 2 and the still pending change 1
    // is skipped.
    for (const Pending& change : pending_)
        if (change.order > confirmedOrder_.value(change.field)) shown.insert(change.field, change.value);
    return shown;
}

void NotificationPrefsPanelState::set(const QString& field, bool value) {
    const QVariant shown = prefs();
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!kindsByField().contains(field) || shown.isNull() || !scope) return;
    if (!confirmed_) confirmed_ = shown.toMap();
    const quint64 order = ++lastOrder_;
    pending_.append(Pending{order, field, value});
    saveFailed_ = false;
    emit changed();

    // Everything goes in as parameters because a coroutine keeps those in its frame, while
    // captures would die with the lambda when set() returns. An exception leaves `accepted` empty,
    // which answer() takes as a refusal.
    auto save = [](NotificationRepository* repository, NotificationPrefsChanges change, AliveToken alive,
                   NotificationPrefsPanelState* panel, quint64 order) -> QCoro::Task<> {
        std::optional<QVariantMap> accepted;
        try {
            const NotificationPrefs held = co_await repository->patchPrefs(change);
            accepted = mapOf(held);
        } catch (...) {
        }
        if (alive) panel->answer(order, accepted);
    };
    runDetached(save(scope->read(notificationRepositoryProvider),
                     NotificationPrefsChanges::only(kindsByField().value(field), value), life_.alive(), this, order));
}

void NotificationPrefsPanelState::answer(quint64 order, const std::optional<QVariantMap>& accepted) {
    const auto found = std::find_if(pending_.cbegin(), pending_.cend(), [order](const Pending& change) { return change.order == order; });
    if (found == pending_.cend()) return;
    // Copied because the erase below invalidates `found`.
    const QString field = found->field;
    const QVariant shownBefore = prefs();
    const bool failedBefore = saveFailed_;
    pending_.erase(found);
    bool confirmed = false;
    if (accepted) {
        // The answer holds every switch as the service had it then; a switch with a change still pending
        // waits for that change's own answer, and an older answer never overrides a newer one.
        for (auto it = accepted->cbegin(); it != accepted->cend(); ++it) {
            const bool waiting = it.key() != field && std::any_of(pending_.cbegin(), pending_.cend(), [&](const Pending& change) {
                return change.field == it.key();
            });
            // Say reply is change 1 and vip change 2. Answer 2 arriving first skips reply, then
            // answer 1 confirms reply but leaves vip, whose order 2 is above 1.
            if (waiting || confirmedOrder_.value(it.key()) > order) continue;
            confirmed_->insert(it.key(), it.value());
            confirmedOrder_.insert(it.key(), order);
            confirmed = true;
        }
    } else {
        // The erase alone puts the switch back, as prefs() then finds no pending value over
        // confirmed_.
        saveFailed_ = true;
    }
    // An answer overtaken on every switch changes nothing.
    if (confirmed || prefs() != shownBefore || saveFailed_ != failedBefore) emit changed();
}

}  // namespace tavirelo::notifications
