/*
 * Holds the rules of the VIP purchase as functions without state: reading a bank QR text,
 * formatting countdowns and prices, building and preselecting plans, and wording statuses and
 * errors. Plans from the service become view rows whose texts are ready to show, with savings
 * measured against the one-month plan. The payment address written here carries the same "from"
 * mark that the check on an opened page looks for.
 */
#include "vip_purchase_logic.h"

#include "core/network/api_exception.h"
#include "data/format/formatting.h"

#include <QtCore/QHash>
#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

namespace {

// The entries of an EMVCo tag-length-value text. A length that is not a number, or runs past the end,
// ends the walk; what was read before it is kept. A tag seen again replaces the earlier value.
QHash<QString, QString> walkTlv(const QString& text) {
    QHash<QString, QString> entries;
    qsizetype at = 0;
    // Four characters are the smallest entry: two of tag and two of length. "000201" reads as tag
    // 00, length 2, value "01", and the next entry starts at 6.
    while (text.size() - at >= 4) {
        const QString tag = text.mid(at, 2);
        bool number = false;
        const int length = text.mid(at + 2, 2).toInt(&number);
        if (!number || length < 0) break;
        if (text.size() - at - 4 < length) break;
        entries.insert(tag, text.mid(at + 4, length));
        at += 4 + length;
    }
    return entries;
}

QString two(qint64 n) {
    // Pads to at least two digits: 7 gives "07", while 123 stays whole.
    return u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<VietQrInfo> parseVietQr(const std::optional<QString>& text) {
    if (!text || text->size() < 8 || !text->startsWith(u"00"_s)) return std::nullopt;
    const QHash<QString, QString> entries = walkTlv(*text);
    // The prefix alone proves little: in "00xx0000" the length is not a number, so the walk ends
    // with no entries and the text is refused.
    if (!entries.contains(u"00"_s)) return std::nullopt;
    // Entry 62 is itself a tag-length-value text, and the note sits under 08 inside it. Without 62
    // the inner walk gets an empty text and finds nothing.
    const QHash<QString, QString> additional = walkTlv(entries.value(u"62"_s));
    const QString note = additional.value(u"08"_s).trimmed();
    // A readable code without a note gives an empty info, distinct from the none of an unreadable
    // text.
    if (note.isEmpty()) return VietQrInfo{};
    return VietQrInfo{note};
}

QString formatCountdown(std::chrono::duration<double> remaining) {
    // Written as a negation so that NaN, which fails every comparison, gives "00:00" just like a
    // negative time.
    if (!(remaining.count() >= 0)) return u"00:00"_s;
    // Part seconds are dropped: 3725.9 becomes 3725, shown as "1:02:05", and 59.9 shows "00:59".
    const auto seconds = qint64(std::floor(remaining.count()));
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    if (h == 0) return two(m) + u':' + two(s);
    return QString::number(h) + u':' + two(m) + u':' + two(s);
}

PerMonthPrice perMonthPrice(qint64 amount, qint64 months) {
    // Keeps the divisions below from dividing by zero.
    if (months <= 0) return {true, amount};
    // Exact means a whole multiple of 100: 120,000 over 6 months is 20,000. Otherwise the price is
    // rounded to the nearest 100: 110,000 over 3 is 36,666.67, so 36,700 marked as not exact.
    if (amount % months == 0 && (amount / months) % 100 == 0) return {true, amount / months};
    return {false, roundHalfAwayFromZero(double(amount) / double(months) / 100.0) * 100};
}

QList<VipPlanView> buildPlanViews(QList<VipPlan> plans) {
    // Sorts its own copy, shortest plan first; plans of equal length keep the order they came in.
    std::stable_sort(plans.begin(), plans.end(), [](const VipPlan& a, const VipPlan& b) { return a.months < b.months; });
    std::optional<qint64> oneMonth;
    for (const VipPlan& plan : plans) {
        // Should several one-month plans come, the last one is the yardstick.
        if (plan.months == 1) oneMonth = plan.amount;
    }
    QList<VipPlanView> views;
    views.reserve(plans.size());
    for (const VipPlan& plan : plans) {
        qint64 saving = 0;
        // With one month at 22,000 and six at 120,000 the saving is 132,000 - 120,000 = 12,000. A
        // longer plan that costs more counts as no saving, not a negative one.
        if (oneMonth && *oneMonth > 0 && plan.months > 1) saving = std::max<qint64>(plan.months * *oneMonth - plan.amount, 0);
        const QString savingText = saving == 0 ? QString() : u"Tiết kiệm "_s + formatVnd(saving);
        const PerMonthPrice each = perMonthPrice(plan.amount, plan.months);

        VipPlanView view;
        view.months = plan.months;
        view.title = QString::number(plan.months) + u" tháng"_s;
        view.price = formatVnd(plan.amount);
        view.perMonth = (each.exact ? QString() : u"≈"_s) + formatVnd(each.price) + u"/tháng"_s;
        view.tag = plan.months == 1 ? u"Gia hạn tay"_s : savingText;
        QStringList note;
        if (!savingText.isEmpty()) note.append(savingText);
        // A rounded price stays out of the note, though `perMonth` still shows it with "≈".
        if (each.exact) note.append(view.perMonth);
        view.note = note.join(u" · "_s);
        if (plan.newExpiresAt.isValid()) {
            view.newExpiryDate = formatDateVi(plan.newExpiresAt);
            view.newExpiry = u"Hạn mới "_s + view.newExpiryDate;
        }
        view.linhthach = plan.linhthach;
        views.append(view);
    }
    return views;
}

std::optional<qint64> initialPlanMonths(const QList<VipPlan>& plans) {
    if (plans.isEmpty()) return std::nullopt;
    // The service's own choice wins, then the one-month plan, then the first plan in the order
    // given, which is not sorted here.
    for (const VipPlan& plan : plans) {
        if (plan.selected) return plan.months;
    }
    for (const VipPlan& plan : plans) {
        if (plan.months == 1) return 1;
    }
    return plans.first().months;
}

VipStatusText vipStatusText(const VipSnapshot& snapshot) {
    const VipStatus& vip = snapshot.status;
    const bool hasExpiry = vip.expiresAt.isValid();
    // Comes before the superadmin case, so a superadmin with a running, dated VIP sees the days
    // left.
    if (vip.isVip && hasExpiry) {
        const QString title =
            vip.daysLeft < 1 ? u"VIP hết hạn hôm nay"_s : u"VIP còn "_s + QString::number(vip.daysLeft) + u" ngày"_s;
        return {title, u"Hạn hiện tại "_s + formatDateVi(vip.expiresAt) + u". Gói mới cộng nối vào hạn này."_s, true};
    }
    if (vip.isSuperadmin) return {u"Tài khoản quản trị"_s, u"Xem được mọi phim, không cần mua VIP."_s, true};
    if (!hasExpiry) return {u"Bạn chưa có VIP"_s, u"Chọn gói bên dưới để xem phim bản 4K gốc."_s, false};
    return {u"VIP đã hết hạn"_s, u"Hết hạn ngày "_s + formatDateVi(vip.expiresAt) + u". Gia hạn để xem tiếp phim 4K."_s,
            false};
}

QString paymentPath(const QString& orderCode, bool fromMovie) {
    // Encoding keeps a character such as "&" in the code from starting another parameter: "A&B"
    // becomes "A%26B".
    QString path = u"/thanh-toan?order="_s + QString::fromLatin1(QUrl::toPercentEncoding(orderCode));
    if (fromMovie) path += u"&from=movie"_s;
    return path;
}

bool vipOpenedFromMovie(const QUrlQuery& query) {
    return query.queryItemValue(u"from"_s, QUrl::FullyDecoded) == u"movie"_s;
}

QString paymentQrFileName(const QString& orderCode) {
    QString name = u"tavirelo-qr-"_s;
    for (const QChar c : orderCode) {
        // Drops everything but ASCII letters, digits, "_" and "-", so no path separator or dot
        // gets into the name: "DH 12/3" gives "tavirelo-qr-DH123". No file extension is added.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')
            name += c;
    }
    return name;
}

QString paymentCreateErrorMessage(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> api = network::ApiException::of(failure);
    if (!api) return u"Không tạo được mã thanh toán. Thử lại sau."_s;
    // Asked before the codes, so a lost connection is worded as such whatever code the error
    // carries.
    if (api->isNetwork()) return u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
    if (api->code() == u"RATE_LIMITED"_s) {
        const int wait = api->retryAfterSec().value_or(0);
        // Seconds are rounded up to whole minutes: 60 gives 1 and 61 gives 2, so the user is not
        // told to come back too early.
        if (wait > 0) return u"Bạn tạo quá nhiều mã thanh toán (thử lại sau "_s + QString::number((wait + 59) / 60) + u" phút)."_s;
        return u"Bạn tạo quá nhiều mã thanh toán."_s;
    }
    if (api->code() == u"PAYMENT_PROVIDER_ERROR"_s) return u"Cổng thanh toán PayOS đang lỗi. Thử lại sau ít phút."_s;
    if (api->code() == u"NOT_CONFIGURED"_s) return u"Thanh toán trong app chưa mở."_s;
    return api->message();
}

}  // namespace tavirelo::vip
