/*
 * Builds the reminder's texts from the stage, the days left, the expiry and whether payments are
 * on. The functions keep no state: the title takes its number from reminderDaysShown and the
 * expiry line its time from formatReminderTime.
 */
#include "features/vip/reminder/vip_reminder_rules.h"

#include "core/device/host_os.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

qint64 reminderDaysShown(VipReminderStage stage, qint64 daysLeft) {
    switch (stage) {
    case VipReminderStage::expired: return 0;
    // The stage's own number is only the fallback: d7 with 5 days left gives 5, while 0 or 9 days
    // left give 7.
    case VipReminderStage::d7: return daysLeft >= 1 && daysLeft <= 7 ? daysLeft : 7;
    case VipReminderStage::d3: return daysLeft >= 1 && daysLeft <= 7 ? daysLeft : 3;
    case VipReminderStage::d1: return daysLeft >= 1 && daysLeft <= 7 ? daysLeft : 1;
    }
    return 0;
}

QString reminderTitle(VipReminderStage stage, qint64 daysLeft) {
    if (stage == VipReminderStage::expired) return u"VIP đã hết hạn"_s;
    return u"VIP còn %1 ngày"_s.arg(reminderDaysShown(stage, daysLeft));
}

QString formatReminderTime(const QDateTime& time) {
    // Hour and date both come from the one converted value, so they agree across midnight: 18:05
    // UTC on 28/02/2026 reads "01:05, 01/03/2026" at UTC+7.
    const QDateTime local = time.toLocalTime();
    return local.toString(u"HH:mm"_s) + u", "_s + local.toString(u"dd/MM/yyyy"_s);
}

QString reminderExpiryLine(VipReminderStage stage, const QDateTime& expiry) {
    const bool expired = stage == VipReminderStage::expired;
    if (!expiry.isValid()) return expired ? u"VIP đã hết hạn"_s : QString();
    return (expired ? u"Đã hết hạn lúc "_s : u"Hết hạn lúc "_s) + formatReminderTime(expiry);
}

QString reminderBody(VipReminderStage stage, bool paymentsEnabled) {
    // Tested before the stage, so an expired VIP also gets the web note while payments are off.
    if (!paymentsEnabled)
        return device::vipUpsellText(u"Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO rồi mở lại app."_s,
                                     u"Hạn VIP của tài khoản tự cập nhật trong app."_s);
    if (stage == VipReminderStage::expired)
        return u"Bạn cần VIP để xem phim 4K. Các tập đã tải đang bị khóa và sẽ mở lại ngay sau khi gia hạn."_s;
    return u"Gia hạn bây giờ không mất ngày nào: thời gian mới được cộng nối sau ngày hết hạn. Hết hạn rồi thì không xem được phim, và các tập đã tải bị khóa cho tới khi gia hạn."_s;
}

QString reminderNextNote(VipReminderStage stage) {
    if (stage == VipReminderStage::d7) return u"Nhắc lần sau: 3 ngày trước khi hết hạn"_s;
    if (stage == VipReminderStage::d3) return u"Nhắc lần sau: 1 ngày trước khi hết hạn"_s;
    return {};
}

}  // namespace tavirelo::vip
