#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// When an expiry reminder is due: 7, 3 and 1 days before expiry, and after it. The wire names are the
// value names.
enum class VipReminderStage { d7, d3, d1, expired };

QString vipReminderStageName(VipReminderStage stage);
// Only the exact wire names match.
std::optional<VipReminderStage> vipReminderStageFromName(const QString& name);

// The expiry reminder the service attaches to a VIP status; `key` identifies it, so it is shown once.
struct VipReminder {
    Q_GADGET
    Q_PROPERTY(QVariant stage READ stageValue CONSTANT)
    Q_PROPERTY(QVariant key READ keyValue CONSTANT)
    Q_PROPERTY(bool showBanner MEMBER showBanner CONSTANT)

public:
    std::optional<VipReminderStage> stage;
    std::optional<QString> key;  // never empty when present
    bool showBanner = false;

    static VipReminder fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    friend bool operator==(const VipReminder&, const VipReminder&) = default;

private:
    QVariant stageValue() const;
    QVariant keyValue() const;
};

// The user's VIP state. Anything but an object reads as notVip().
struct VipStatus {
    Q_GADGET
    Q_PROPERTY(bool isVip MEMBER isVip CONSTANT)
    Q_PROPERTY(bool isSuperadmin MEMBER isSuperadmin CONSTANT)
    Q_PROPERTY(QDateTime expiresAt MEMBER expiresAt CONSTANT)
    Q_PROPERTY(qint64 daysLeft MEMBER daysLeft CONSTANT)
    Q_PROPERTY(tavirelo::VipReminder reminder MEMBER reminder CONSTANT)
    Q_PROPERTY(QVariant lastPlanMonths READ lastPlanMonthsValue CONSTANT)

public:
    bool isVip = false;
    bool isSuperadmin = false;
    QDateTime expiresAt;  // UTC; invalid when none
    qint64 daysLeft = 0;
    VipReminder reminder;
    std::optional<int> lastPlanMonths;  // 1, 6 or 12: the length of the last plan bought

    static VipStatus notVip() { return {}; }
    static VipStatus fromJson(const QJsonValue& value);
    // The local session cache's form; fromJson reads it back unchanged.
    QJsonObject toJson() const;

    friend bool operator==(const VipStatus&, const VipStatus&) = default;

private:
    QVariant lastPlanMonthsValue() const;
};

size_t qHash(const VipReminder& reminder, size_t seed = 0);
size_t qHash(const VipStatus& status, size_t seed = 0);

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::VipReminder)
Q_DECLARE_METATYPE(tavirelo::VipStatus)
