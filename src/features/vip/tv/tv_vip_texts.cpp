/*
 * Turns a VIP status, or a reminder stage and its expiry, into Vietnamese text for the TV screens,
 * with no state kept between calls.
 */
#include "features/vip/tv/tv_vip_texts.h"

#include "data/format/formatting.h"
#include "features/vip/reminder/vip_reminder_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

TvVipLines tvVipLines(const VipStatus& vip) {
    // Stays empty without a valid date, so a VIP with no expiry shows a title and no detail.
    const QString expiry = vip.expiresAt.isValid() ? u"Hết hạn "_s + formatDateVi(vip.expiresAt) : QString();
    if (vip.isVip) {
        // Zero or fewer days left reads as expiring today; 3 gives "VIP còn 3 ngày".
        const QString title = vip.daysLeft < 1 ? u"VIP hết hạn hôm nay"_s : u"VIP còn %1 ngày"_s.arg(vip.daysLeft);
        return {title, expiry, true};
    }
    if (vip.isSuperadmin) return {u"Tài khoản quản trị"_s, u"Xem được mọi phim, không cần VIP"_s, true};
    // The missing date tells "no VIP yet" from a lapsed one.
    if (!vip.expiresAt.isValid()) return {u"Chưa có VIP"_s, u"Lên VIP để xem phim bản 4K gốc"_s, false};
    return {u"VIP đã hết hạn"_s, expiry, false};
}

QString tvReminderBody(VipReminderStage stage, const QDateTime& expiresAt) {
    const QString lead = expiresAt.isValid() ? u"Hết hạn lúc "_s + formatReminderTime(expiresAt) + u". "_s : QString();
    return lead + (stage == VipReminderStage::expired
                       ? u"Gia hạn để xem tiếp; các tập đã tải trên TV sẽ mở lại được."_s
                       : u"Gia hạn bây giờ không mất ngày nào: thời gian mới được cộng nối sau ngày hết hạn."_s);
}

}  // namespace tavirelo::vip
