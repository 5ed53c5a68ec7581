/*
 * Watches the signed-in session and turns the VIP reminder it carries into texts for QML.
 * Attaching subscribes to the session; check then either hides the reminder or starts showIfDue,
 * which asks the store, marks the key as shown and only then fills the stage. The stage alone
 * decides whether something is on screen, and the text getters return an empty string without it.
 */
#include "features/vip/purchase/vip_reminder_host_model.h"

#include "core/settings/app_settings_store.h"
#include "data/account/account_providers.h"
#include "data/account/vip_reminder_store.h"
#include "data/session/signed_in_provider.h"
#include "features/vip/reminder/vip_reminder_rules.h"
#include "features/vip/tv/tv_vip_texts.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>

namespace tavirelo::vip {

VipReminderHostModel::VipReminderHostModel(QObject* parent) : QObject(parent) {
    // The body text depends on paymentsEnabled but notifies through changed, so a changed input is
    // passed on for QML to read the texts again.
    connect(this, &VipReminderHostModel::inputsChanged, this, &VipReminderHostModel::changed);
}

VipReminderHostModel::~VipReminderHostModel() = default;

QString VipReminderHostModel::title() const { return stage_ ? reminderTitle(*stage_, daysLeft_) : QString(); }

QString VipReminderHostModel::expiryLine() const { return stage_ ? reminderExpiryLine(*stage_, expiresAt_) : QString(); }

QString VipReminderHostModel::body() const { return stage_ ? reminderBody(*stage_, paymentsEnabled_) : QString(); }

QString VipReminderHostModel::nextNote() const { return stage_ ? reminderNextNote(*stage_) : QString(); }

QString VipReminderHostModel::tvBody() const { return stage_ ? tvReminderBody(*stage_, expiresAt_) : QString(); }

void VipReminderHostModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "vip: lời nhắc VIP chưa được gắn với phạm vi provider";
}

void VipReminderHostModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    session_ = scope.listen(
        auth::signedInProvider,
        [this](const std::optional<auth::SignedIn>*, const std::optional<auth::SignedIn>& next) { check(next); },
        true);
}

void VipReminderHostModel::check(const std::optional<auth::SignedIn>& signedIn) {
    // Signed out, or a session state without a reminder (VIP renewed): the reminder on screen goes.
    if (!signedIn || signedIn->vip.reminder == VipReminder{}) {
        hide();
        return;
    }
    const VipReminder& reminder = signedIn->vip.reminder;
    // A reminder without a key or stage is passed over. showIfDue dereferences the key, so this
    // test has to come before it.
    if (!reminder.key || !reminder.stage || reminder.key == lastKey_) return;
    // Looked at once while this host lives, whatever the answer: a VIP refresh brings the same key again.
    lastKey_ = reminder.key;
    runDetached(showIfDue(reminder, signedIn->vip));
}

// Both arguments are taken by value: the coroutine goes on after check has returned, when the
// session value they came from may have been replaced.
QCoro::Task<> VipReminderHostModel::showIfDue(VipReminder reminder, VipStatus vip) {
    const AliveToken alive = life_.alive();
    VipReminderStore* store = scope_->read(vipReminderStoreProvider);
    const bool asksSetting = askSetting_;
    try {
        if (!co_await store->shouldShow(reminder)) co_return;
        if (asksSetting) {
            const settings::AppSettings settings = co_await scope_->future(settings::appSettingsProvider);
            if (!settings.vipReminderDialog()) co_return;
        }
        if (!alive) co_return;
        // Written before the stage is set: if the store fails here, the catch below ends the
        // coroutine and nothing is shown.
        co_await store->markShown(*reminder.key);
    } catch (const std::exception& e) {
        qWarning().noquote() << "vip: không đọc được lời nhắc đã hiện:" << e.what();
        co_return;
    }
    if (!alive) co_return;
    stage_ = reminder.stage;
    daysLeft_ = vip.daysLeft;
    expiresAt_ = vip.expiresAt;
    emit changed();
}

void VipReminderHostModel::hide() {
    // Only the stage is cleared, and no signal goes out when nothing was shown; the days left and
    // the expiry keep their last values.
    if (!stage_) return;
    stage_.reset();
    emit changed();
}

void VipReminderHostModel::close() { hide(); }

}  // namespace tavirelo::vip
