// The pure rules of buying VIP: the transfer note of a VietQR code, the countdown, prices per month and the
// plan views, the first plan, the VIP lines, the payment address, the texts of a failed order, and the
// lines of a paid order.

#include "core/network/api_exception.h"
#include "features/vip/purchase/purchase_view_rules.h"
#include "features/vip/purchase/vip_purchase_logic.h"
#include "toolkit/async/errors.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;

using OptionalText = std::optional<QString>;
// QTest carries the table columns through Qt's meta-type system, so an optional text can be a
// column of its own. That lets a row tell "no text at all" from a text that is merely too short.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(std::optional<tavirelo::vip::VietQrInfo>)

namespace {

// One EMVCo entry.
QString tlv(const QString& tag, const QString& value) {
    // An entry is a tag, a two-digit decimal length and the value: tlv("54", "69000") gives
    // "540569000". The length counts QString characters. A value over 99 characters would get a
    // three-digit length and break the layout, so keep test values short.
    return tag + u"%1"_s.arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

// Comes out as "000201010212": a 00 entry followed by a 01 entry. Rows that should be accepted
// start with it, because a text whose first entry isn't 00 is refused.
const QString kHead = tlv(u"00"_s, u"01"_s) + tlv(u"01"_s, u"12"_s);

// The fields not set here keep their defaults. An expected empty text, such as newExpiry for the
// 6-month plan below, relies on that.
VipPlan plan(qint64 months, qint64 amount, bool selected = false) {
    VipPlan p;
    p.months = months;
    p.amount = amount;
    p.selected = selected;
    return p;
}

// The number 429 is the same for all rows, so a different expected text can only come from the
// code, the message or the fields.
std::exception_ptr apiFailure(const QString& code, const QString& message = u"Lỗi riêng."_s, QJsonObject fields = {}) {
    return std::make_exception_ptr(network::ApiException(code, message, 429, fields));
}

}  // namespace

// Qt Test runs a slot once per row of the table built by the slot of the same name plus _data, and
// QFETCH reads the columns by name. A failed QCOMPARE leaves only the current call, so the other
// rows still run.
class TestVipPurchaseRules : public QObject {
    Q_OBJECT

private slots:
    // Two results must stay apart: an empty optional means the text isn't accepted as a code,
    // while a VietQrInfo without a note means it is accepted but carries no transfer note.
    void transferNotesOfVietQrCodes_data() {
        QTest::addColumn<OptionalText>("text");
        QTest::addColumn<std::optional<VietQrInfo>>("expected");
        const auto none = std::optional<VietQrInfo>();
        const auto noNote = std::optional(VietQrInfo{});
        const auto note = [](const QString& text) { return std::optional(VietQrInfo{text}); };
        QTest::newRow("no text") << OptionalText() << none;
        QTest::newRow("7 characters") << OptionalText(u"0002010"_s) << none;
        // Eight characters, tag 00, length 04 and value "0102", are enough to be accepted. The row
        // above has seven and is refused.
        QTest::newRow("one payload-format entry") << OptionalText(u"00040102"_s) << noNote;
        QTest::newRow("not starting with 00") << OptionalText(tlv(u"01"_s, u"12"_s) + kHead) << none;
        // Long enough, but "xx" is no length, so not even the 00 entry can be read and the result
        // is empty. The same damage further back in the text only ends the reading.
        QTest::newRow("no 00 entry after a bad first length") << OptionalText(u"00xx0102"_s) << none;
        QTest::newRow("no 62 template") << OptionalText(kHead + tlv(u"54"_s, u"69000"_s)) << noNote;
        // The note is entry 08 nested inside the value of entry 62. Here 62 holds only entry 05,
        // whose text must not be taken for the note.
        QTest::newRow("62 without 08") << OptionalText(kHead + tlv(u"62"_s, tlv(u"05"_s, u"REF1"_s))) << noNote;
        QTest::newRow("blank 08") << OptionalText(kHead + tlv(u"62"_s, tlv(u"08"_s, u"   "_s))) << noNote;
        QTest::newRow("note trimmed, amount and account ignored")
            << OptionalText(kHead + tlv(u"38"_s, u"A000000727"_s) + tlv(u"54"_s, u"120000"_s) +
                            tlv(u"62"_s, tlv(u"08"_s, u"  TAVIRELO VIP 6 thang TVR1  "_s)) + u"6304ABCD"_s)
            << note(u"TAVIRELO VIP 6 thang TVR1"_s);
        // In "5499120" tag 54 claims 99 characters and only three follow. Reading stops there, and
        // the note found earlier in entry 62 still counts.
        QTest::newRow("a length past the end keeps what came before")
            << OptionalText(kHead + tlv(u"62"_s, tlv(u"08"_s, u"VIP 1"_s)) + u"5499120"_s) << note(u"VIP 1"_s);
        QTest::newRow("a length that is no number keeps what came before")
            << OptionalText(kHead + tlv(u"62"_s, tlv(u"08"_s, u"VIP 12"_s)) + u"63xxABCD"_s) << note(u"VIP 12"_s);
        QTest::newRow("a later 62 replaces the first")
            << OptionalText(kHead + tlv(u"62"_s, tlv(u"08"_s, u"cũ"_s)) + tlv(u"62"_s, tlv(u"08"_s, u"mới"_s)))
            << note(u"mới"_s);
    }
    void transferNotesOfVietQrCodes() {
        QFETCH(OptionalText, text);
        QFETCH(std::optional<VietQrInfo>, expected);
        const std::optional<VietQrInfo> read = parseVietQr(text);
        // Compared before the notes: a mismatch returns here, so expected is known to hold a value
        // when the next line dereferences it.
        QCOMPARE(read.has_value(), expected.has_value());
        if (read) QCOMPARE(read->note, expected->note);
    }

    // Below an hour the text is mm:ss, from 3600 seconds on it is h:mm:ss with the hours unpadded.
    // For example 3723 = 3600 + 2 * 60 + 3 gives "1:02:03". Negative time is held at "00:00", and
    // 1.9 seconds shows as one.
    void countdownTexts_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"00:00"_s;
        QTest::newRow("negative") << -5.0 << u"00:00"_s;
        QTest::newRow("fraction dropped") << 1.9 << u"00:01"_s;
        QTest::newRow("59 s") << 59.0 << u"00:59"_s;
        QTest::newRow("4 min 7 s") << 247.0 << u"04:07"_s;
        QTest::newRow("3 599 s") << 3599.0 << u"59:59"_s;
        QTest::newRow("3 600 s") << 3600.0 << u"1:00:00"_s;
        QTest::newRow("1 h 2 min 3 s") << 3723.0 << u"1:02:03"_s;
        QTest::newRow("36 000 s") << 36000.0 << u"10:00:00"_s;
    }
    void countdownTexts() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatCountdown(std::chrono::duration<double>(seconds)), text);
    }

    // The price is rounded to the nearest hundred, halves upwards, and exact says whether rounding
    // changed nothing. 250000 / 12 is 20833.3, so 20800 and not exact; 120050 becomes 120100. With
    // zero months the amount comes back as it is, with no division.
    void pricesPerMonth_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("months");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<qint64>("price");
        QTest::newRow("66 000 over 6") << qint64(66000) << qint64(6) << true << qint64(11000);
        QTest::newRow("250 000 over 12") << qint64(250000) << qint64(12) << false << qint64(20800);
        QTest::newRow("120 050 over 1") << qint64(120050) << qint64(1) << false << qint64(120100);
        QTest::newRow("whole but not hundreds") << qint64(6150) << qint64(1) << false << qint64(6200);
        QTest::newRow("no months") << qint64(22000) << qint64(0) << true << qint64(22000);
    }
    void pricesPerMonth() {
        QFETCH(qint64, amount);
        QFETCH(qint64, months);
        QFETCH(bool, exact);
        QFETCH(qint64, price);
        // The extra parentheses keep the comma inside the braces from being read as another
        // argument of the macro.
        QCOMPARE(perMonthPrice(amount, months), (PerMonthPrice{exact, price}));
    }

    // The plans go in as 12, 1, 6 and must come out sorted by months. Savings are measured against
    // the one-month price: 6 * 22000 - 120000 = 12000 and 12 * 22000 - 220000 = 44000. The rounded
    // 18300 is marked with ≈ in perMonth and left out of the 12-month note.
    void planViewsOfTheThreePlans() {
        VipPlan twelve = plan(12, 220000);
        twelve.newExpiresAt = QDateTime(QDate(2027, 3, 5), QTime(12, 0));
        twelve.linhthach = 300;
        const QList<VipPlanView> views = buildPlanViews({twelve, plan(1, 22000), plan(6, 120000)});
        QCOMPARE(views.size(), 3);
        QCOMPARE(views[0].months, 1);
        QCOMPARE(views[0].tag, u"Gia hạn tay"_s);
        QCOMPARE(views[0].note, u"22.000 đ/tháng"_s);
        QCOMPARE(views[1].title, u"6 tháng"_s);
        QCOMPARE(views[1].price, u"120.000 đ"_s);
        QCOMPARE(views[1].perMonth, u"20.000 đ/tháng"_s);
        QCOMPARE(views[1].tag, u"Tiết kiệm 12.000 đ"_s);
        QCOMPARE(views[1].note, u"Tiết kiệm 12.000 đ · 20.000 đ/tháng"_s);
        QCOMPARE(views[1].newExpiry, QString());
        QCOMPARE(views[2].perMonth, u"≈18.300 đ/tháng"_s);
        QCOMPARE(views[2].tag, u"Tiết kiệm 44.000 đ"_s);
        QCOMPARE(views[2].note, u"Tiết kiệm 44.000 đ"_s);
        QCOMPARE(views[2].newExpiry, u"Hạn mới 05/03/2027"_s);
        QCOMPARE(views[2].newExpiryDate, u"05/03/2027"_s);
        QCOMPARE(views[2].linhthach, 300);
    }

    // A saving needs a one-month price above zero and a positive difference. In the last row 6 *
    // 20000 = 120000 is less than 130000, so the difference is negative and must not be shown.
    void planViewsWithoutSavings_data() {
        QTest::addColumn<QList<VipPlan>>("plans");
        QTest::newRow("no one-month plan") << QList<VipPlan>{plan(6, 120000), plan(12, 220000)};
        QTest::newRow("a free one-month plan") << QList<VipPlan>{plan(1, 0), plan(6, 120000)};
        QTest::newRow("dearer than monthly") << QList<VipPlan>{plan(1, 20000), plan(6, 130000)};
    }
    void planViewsWithoutSavings() {
        QFETCH(QList<VipPlan>, plans);
        for (const VipPlanView& view : buildPlanViews(plans)) {
            // The one-month view is skipped because it carries a tag of its own, "Gia hạn tay",
            // which has nothing to do with savings.
            if (view.months == 1) continue;
            QCOMPARE(view.tag, QString());
            QVERIFY2(!view.note.contains(u"Tiết kiệm"_s), qPrintable(view.note));
        }
    }

    // A plan marked as selected wins wherever it stands, then the one-month plan, then the first
    // in the list as given. That is why 12, 6 yields 12: the list isn't sorted first. An empty
    // list yields no choice.
    void firstPlans_data() {
        QTest::addColumn<QList<VipPlan>>("plans");
        QTest::addColumn<std::optional<qint64>>("months");
        QTest::newRow("none") << QList<VipPlan>{} << std::optional<qint64>();
        QTest::newRow("12, 6 without a choice") << QList<VipPlan>{plan(12, 1), plan(6, 1)} << std::optional<qint64>(12);
        QTest::newRow("one month sold") << QList<VipPlan>{plan(6, 1), plan(1, 1)} << std::optional<qint64>(1);
        QTest::newRow("selected later in the list")
            << QList<VipPlan>{plan(1, 1), plan(6, 1), plan(12, 1, true)} << std::optional<qint64>(12);
    }
    void firstPlans() {
        QFETCH(QList<VipPlan>, plans);
        QFETCH(std::optional<qint64>, months);
        QCOMPARE(initialPlanMonths(plans), months);
    }

    // The cases are decided in order: a running VIP comes first, even for an administrator, then
    // the administrator, and then the expiry date separates a lapsed VIP from an account that has
    // had none. Zero days left still counts as VIP while isVip is set.
    void vipLines_data() {
        QTest::addColumn<bool>("isVip");
        QTest::addColumn<bool>("superadmin");
        QTest::addColumn<bool>("expiry");
        QTest::addColumn<qint64>("daysLeft");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("active");
        QTest::newRow("VIP") << true << true << true << qint64(12) << u"VIP còn 12 ngày"_s
                             << u"Hạn hiện tại 05/03/2027. Gói mới cộng nối vào hạn này."_s << true;
        QTest::newRow("last day") << true << false << true << qint64(0) << u"VIP hết hạn hôm nay"_s
                                  << u"Hạn hiện tại 05/03/2027. Gói mới cộng nối vào hạn này."_s << true;
        QTest::newRow("admin") << false << true << false << qint64(0) << u"Tài khoản quản trị"_s
                               << u"Xem được mọi phim, không cần mua VIP."_s << true;
        QTest::newRow("never") << false << false << false << qint64(0) << u"Bạn chưa có VIP"_s
                               << u"Chọn gói bên dưới để xem phim bản 4K gốc."_s << false;
        QTest::newRow("lapsed") << false << false << true << qint64(0) << u"VIP đã hết hạn"_s
                                << u"Hết hạn ngày 05/03/2027. Gia hạn để xem tiếp phim 4K."_s << false;
    }
    void vipLines() {
        QFETCH(bool, isVip);
        QFETCH(bool, superadmin);
        QFETCH(bool, expiry);
        QFETCH(qint64, daysLeft);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, active);
        VipSnapshot snapshot;
        snapshot.status.isVip = isVip;
        snapshot.status.isSuperadmin = superadmin;
        snapshot.status.daysLeft = daysLeft;
        // Left unset otherwise, which is what the "never" row depends on. Noon keeps the calendar
        // day the same if the time is shifted by a few hours.
        if (expiry) snapshot.status.expiresAt = QDateTime(QDate(2027, 3, 5), QTime(12, 0));
        QCOMPARE(vipStatusText(snapshot), (VipStatusText{title, detail, active}));
    }

    // The order code must be percent-encoded. Left raw, "A&from=web x" would end the order value
    // at "A" and add a second "from" parameter; the check for a single "movie" value guards
    // against that.
    void paymentAddresses() {
        QCOMPARE(paymentPath(u"TVR2612150001"_s, false), u"/thanh-toan?order=TVR2612150001"_s);
        const QString path = paymentPath(u"A&from=web x"_s, true);
        QCOMPARE(path, u"/thanh-toan?order=A%26from%3Dweb%20x&from=movie"_s);
        const QUrlQuery query(QUrl(path).query());
        QCOMPARE(query.queryItemValue(u"order"_s, QUrl::FullyDecoded), u"A&from=web x"_s);
        QCOMPARE(query.allQueryItemValues(u"from"_s), QStringList{u"movie"_s});
        QVERIFY(vipOpenedFromMovie(query));
        QVERIFY(!vipOpenedFromMovie(QUrlQuery(u"order=1&from=home"_s)));
        QVERIFY(!vipOpenedFromMovie(QUrlQuery()));
    }

    // ASCII letters, digits, "-" and "_" stay and the rest is dropped, not replaced. So
    // "../../Windows/x.exe" keeps neither slashes nor dots and can't name another folder, and of
    // "ĐƠN-7" only "N-7" remains.
    void qrFileNamesKeepOnlySafeCharacters_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"TVR2612150001"_s << u"tavirelo-qr-TVR2612150001"_s;
        QTest::newRow("folders and dots") << u"../../Windows/x.exe"_s << u"tavirelo-qr-Windowsxexe"_s;
        QTest::newRow("separators and drive") << u"C:\\a b_c-1"_s << u"tavirelo-qr-Cab_c-1"_s;
        QTest::newRow("letters beyond ASCII") << u"ĐƠN-7"_s << u"tavirelo-qr-N-7"_s;
    }
    void qrFileNamesKeepOnlySafeCharacters() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(paymentQrFileName(code), name);
    }

    // Known codes have fixed texts that ignore the exception's own message, and an unknown code
    // shows that message. The wait is rounded up to whole minutes, so 61 seconds reads as 2; a
    // wait of zero or none drops the bracket. Failures of another type get the general text, not
    // their own wording.
    void createFailureTexts_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("not an API failure")
            << std::make_exception_ptr(InvalidArgumentException(u"months"_s, 3, u"Chỉ nhận 1, 6 hoặc 12 tháng"_s))
            << u"Không tạo được mã thanh toán. Thử lại sau."_s;
        QTest::newRow("network") << apiFailure(u"NETWORK"_s) << u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("timeout") << apiFailure(u"TIMEOUT"_s) << u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("rate limited 61 s") << apiFailure(u"RATE_LIMITED"_s, u"x"_s, {{u"retryAfterSec"_s, 61}})
                                           << u"Bạn tạo quá nhiều mã thanh toán (thử lại sau 2 phút)."_s;
        QTest::newRow("rate limited 0 s") << apiFailure(u"RATE_LIMITED"_s, u"x"_s, {{u"retryAfterSec"_s, 0}})
                                          << u"Bạn tạo quá nhiều mã thanh toán."_s;
        QTest::newRow("rate limited, no wait") << apiFailure(u"RATE_LIMITED"_s) << u"Bạn tạo quá nhiều mã thanh toán."_s;
        QTest::newRow("gateway") << apiFailure(u"PAYMENT_PROVIDER_ERROR"_s)
                                 << u"Cổng thanh toán PayOS đang lỗi. Thử lại sau ít phút."_s;
        QTest::newRow("not configured") << apiFailure(u"NOT_CONFIGURED"_s) << u"Thanh toán trong app chưa mở."_s;
        QTest::newRow("other") << apiFailure(u"INVALID_MONTHS"_s, u"Chỉ có gói VIP 1, 6 hoặc 12 tháng."_s)
                               << u"Chỉ có gói VIP 1, 6 hoặc 12 tháng."_s;
    }
    void createFailureTexts() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, text);
        QCOMPARE(paymentCreateErrorMessage(failure), text);
    }

    // No known time left counts as alive, so a missing value must not be treated like zero. The
    // limit is strict: 1 ms is alive, 0 ms isn't.
    void countdownAliveOnlyWithTimeLeft() {
        QVERIFY(countdownAlive(std::nullopt));
        QVERIFY(countdownAlive(std::chrono::milliseconds(1)));
        QVERIFY(!countdownAlive(std::chrono::milliseconds(0)));
        QVERIFY(!countdownAlive(std::chrono::milliseconds(-1000)));
    }

    // A row appears only when its value is known, so an order with just a code gives one row. With
    // all values set the order is expiry, amount, linh thạch, order code.
    void paidRowsShowWhatIsKnown() {
        PaymentViewState bare;
        bare.orderCode = u"TVR2612150001"_s;
        bare.phase = PaymentPhase::paid;
        const QList<VipInfoLine> only = paidInfoRows(bare);
        QCOMPARE(only.size(), 1);
        QCOMPARE(only[0].label, u"Mã đơn"_s);
        QCOMPARE(only[0].value, u"TVR2612150001"_s);
        QVERIFY(!only[0].bold);

        PaymentViewState full = bare;
        full.amount = 120000;
        full.linhthach = 150;
        full.vip = VipStatus();
        full.vip->expiresAt = QDateTime(QDate(2027, 6, 15), QTime(12, 0));
        QStringList lines;
        for (const VipInfoLine& line : paidInfoRows(full)) lines.append(line.label + u": "_s + line.value);
        QCOMPARE(lines, (QStringList{u"VIP đến: 15/06/2027"_s, u"Đã trả: 120.000 đ"_s, u"Linh thạch nhận: +150"_s,
                                     u"Mã đơn: TVR2612150001"_s}));
    }

    // Zero months stands for an unknown length here: the sentence then leaves the number out and
    // doesn't say "0 tháng".
    void thanksTexts() {
        QCOMPARE(paidThanksText(0), u"Cảm ơn bạn. Gói VIP đã bật, dùng được ngay trên mọi thiết bị."_s);
        QCOMPARE(paidThanksText(12), u"Cảm ơn bạn. Gói VIP 12 tháng đã bật, dùng được ngay trên mọi thiết bị."_s);
    }
};

// These rules need no window, so the guiless main creates a QCoreApplication and the test runs
// without a display. The moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestVipPurchaseRules)
#include "tst_vip_purchase_rules.moc"
