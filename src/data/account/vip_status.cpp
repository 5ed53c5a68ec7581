/*
 * Reads the VIP state and its expiry reminder from JSON, writes them back, and gives their
 * optional members to the property system as QVariant. VipStatus leaves the nested reminder to
 * VipReminder's own conversions. Members are read one by one, so one that does not fit falls back
 * alone and the others are kept.
 */
#include "data/account/vip_status.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <array>

namespace tavirelo {

using namespace account_json;

namespace {

// The reverse lookup walks this list, so a new stage has to be added here as well as to the
// switch; otherwise its name is written but not read back.
constexpr std::array kStages{VipReminderStage::d7, VipReminderStage::d3, VipReminderStage::d1,
                             VipReminderStage::expired};

QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QString vipReminderStageName(VipReminderStage stage) {
    switch (stage) {
    case VipReminderStage::d7:
        return QStringLiteral("d7");
    case VipReminderStage::d3:
        return QStringLiteral("d3");
    case VipReminderStage::d1:
        return QStringLiteral("d1");
    case VipReminderStage::expired:
        return QStringLiteral("expired");
    }
    // Reached only by a value outside the enumeration. With no default label, the compiler can
    // warn when a new stage has no case.
    return {};
}

std::optional<VipReminderStage> vipReminderStageFromName(const QString& name) {
    for (const VipReminderStage stage : kStages) {
        if (vipReminderStageName(stage) == name) return stage;
    }
    return std::nullopt;
}

VipReminder VipReminder::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return {};
    const QJsonObject json = value.toObject();
    VipReminder reminder;
    const QJsonValue stage = json.value(QLatin1String("stage"));
    // An unknown name such as "d5" leaves the stage unset while the key and flag are still read;
    // shouldShowVipReminder then refuses the reminder.
    if (stage.isString()) reminder.stage = vipReminderStageFromName(stage.toString());
    reminder.key = jStrOrNull(json.value(QLatin1String("key")));
    reminder.showBanner = jFlag(json.value(QLatin1String("showBanner")));
    return reminder;
}

QJsonObject VipReminder::toJson() const {
    return {{QStringLiteral("stage"), orNull(stage ? std::optional(vipReminderStageName(*stage)) : std::nullopt)},
            {QStringLiteral("key"), orNull(key)},
            {QStringLiteral("showBanner"), showBanner}};
}

QVariant VipReminder::stageValue() const {
    return variantOrNull(stage ? std::optional(vipReminderStageName(*stage)) : std::nullopt);
}

QVariant VipReminder::keyValue() const {
    return variantOrNull(key);
}

VipStatus VipStatus::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return notVip();
    const QJsonObject json = value.toObject();
    VipStatus status;
    status.isVip = jFlag(json.value(QLatin1String("isVip")));
    status.isSuperadmin = jFlag(json.value(QLatin1String("isSuperadmin")));
    status.expiresAt = jDate(json.value(QLatin1String("expiresAt"))).toUTC();
    status.daysLeft = jNumberOrNull(json.value(QLatin1String("daysLeft"))).value_or(0);
    status.reminder = VipReminder::fromJson(json.value(QLatin1String("reminder")));
    const std::optional<qint64> months = jNumberOrNull(json.value(QLatin1String("lastPlanMonths")));
    // An empty optional equals none of these numbers, so a missing value is dropped here just like
    // 3 would be, and the dereference and the cast to int stay within range.
    if (months == 1 || months == 6 || months == 12) status.lastPlanMonths = int(*months);
    return status;
}

QJsonObject VipStatus::toJson() const {
    return {{QStringLiteral("isVip"), isVip},
            {QStringLiteral("isSuperadmin"), isSuperadmin},
            {QStringLiteral("expiresAt"), dateToJson(expiresAt)},
            {QStringLiteral("daysLeft"), daysLeft},
            {QStringLiteral("reminder"), reminder.toJson()},
            {QStringLiteral("lastPlanMonths"), lastPlanMonths ? QJsonValue(*lastPlanMonths) : QJsonValue(QJsonValue::Null)}};
}

QVariant VipStatus::lastPlanMonthsValue() const {
    return variantOrNull(lastPlanMonths);
}

size_t qHash(const VipReminder& reminder, size_t seed) {
    // -1 marks a missing stage, as the enumerators start at 0. has_value keeps a missing key apart
    // from an empty one, as operator== does.
    return qHashMulti(seed, reminder.stage ? int(*reminder.stage) : -1, reminder.key.value_or(QString()),
                      reminder.key.has_value(), reminder.showBanner);
}

size_t qHash(const VipStatus& status, size_t seed) {
    // 0 can stand for no plan, since fromJson lets only 1, 6 and 12 through.
    return qHashMulti(seed, status.isVip, status.isSuperadmin, status.expiresAt, status.daysLeft, status.reminder,
                      status.lastPlanMonths.value_or(0));
}

}  // namespace tavirelo
