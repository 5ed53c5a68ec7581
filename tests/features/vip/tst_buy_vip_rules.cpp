// The buy-VIP page's rules: the plan shown as picked, the monthly linh thạch, the desktop split by width, the
// inline panel's status line, the linh thạch price of a plan and the sidebar's VIP card.

#include "features/vip/purchase/buy_vip_rules.h"
#include "features/vip/purchase/sidebar_vip.h"
#include "features/vip/purchase/vip_linhthach.h"
#include "features/vip/purchase/vip_web_page.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the rules behind the buy-VIP page and the sidebar card by calling plain functions with
// values made by hand, without a window or a network. Three small builders supply plans, payment
// states and accounts, and a test then changes just the fields it is about. The time left is
// passed in as an argument, so an expired code needs no waiting. The Vietnamese texts are compared
// in full, so new wording fails here just as a changed rule does.
VipPlan plan(qint64 months, qint64 amount, qint64 linhthach = 0) {
    VipPlan made;
    made.months = months;
    made.amount = amount;
    made.linhthach = linhthach;
    return made;
}

// Builds an order that still waits for its payment. With withQr false the QR text stays empty,
// which the status rules treat like an expired code.
PaymentViewState waiting(bool withQr = true) {
    PaymentViewState state;
    state.orderCode = u"TVR2612150001"_s;
    state.phase = PaymentPhase::waiting;
    PaymentCreateResult created;
    created.orderCode = state.orderCode;
    if (withQr) created.qrCode = u"00020101021238570010A000000727"_s;
    state.createResult = created;
    return state;
}

// A null expiresAt means that no end date is known. The offline and superadmin flags keep their
// defaults until a test sets them.
auth::SignedIn account(bool isVip, QDateTime expiresAt) {
    auth::SignedIn signedIn;
    signedIn.user.id = u"65f1c2a9e4b0a1d2c3f40002"_s;
    signedIn.vip.isVip = isVip;
    signedIn.vip.expiresAt = expiresAt;
    return signedIn;
}

}  // namespace

// Lets a SignedIn travel inside the QVariant column of sidebarCards_data, where an invalid variant
// means signed out.
Q_DECLARE_METATYPE(tavirelo::auth::SignedIn)

class TestBuyVipRules : public QObject {
    Q_OBJECT

private slots:
    void plansAreShownByLengthWithTheServicesChoice() {
        const QList<VipPlan> plans{plan(12, 469000), plan(1, 49000), plan(6, 259000)};
        // The views come out sorted by length, 1, 6, 12, while plans keeps the service's order 12,
        // 1, 6.
        const QList<VipPlanView> views = buildPlanViews(plans);
        QCOMPARE(views.at(0).months, 1);
        QCOMPARE(views.at(2).months, 12);
        // With nothing picked, the one-month plan wins although the service lists the twelve-month
        // plan first.
        QCOMPARE(selectedPlanMonths(plans, views, std::nullopt), 1);
        QCOMPARE(selectedPlanMonths(plans, views, 6), 6);
        // A reload without the picked plan falls back to the first choice.
        const QList<VipPlan> reloaded{plan(12, 469000), plan(1, 49000)};
        QCOMPARE(selectedPlanMonths(reloaded, buildPlanViews(reloaded), 6), 1);
        // Without a one-month plan: the first of the service's order.
        const QList<VipPlan> longOnes{plan(12, 469000), plan(6, 259000)};
        // The sorted views begin with 6 and the service's list with 12, so the result shows which
        // of the two orders counts.
        QCOMPARE(selectedPlanMonths(longOnes, buildPlanViews(longOnes), std::nullopt), 12);
        // Without plans there is no selection, even though 6 was picked before.
        QCOMPARE(selectedPlanMonths({}, {}, 6), std::nullopt);
    }

    void monthlyLinhthachOfTheDesktopPerks() {
        const QList<VipPlanView> withMonth = buildPlanViews({plan(1, 49000, 10), plan(6, 259000, 70)});
        // The one-month plan's 10 is used for the six-month plan too; its own 70 / 6 would have
        // given 11.
        QCOMPARE(monthlyLinhthach(withMonth, withMonth.at(1)), 10);
        const QList<VipPlanView> without = buildPlanViews({plan(6, 259000, 70), plan(12, 469000, 0)});
        // Without a one-month plan the plan's own total is split over its months and the fraction
        // dropped: 70 / 6 = 11.67 gives 11.
        QCOMPARE(monthlyLinhthach(without, without.at(0)), 11);
        QCOMPARE(monthlyLinhthach(without, without.at(1)), 0);
    }

    void desktopSplit_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<double>("aside");
        // When stacked, the aside takes the page's width up to 400: 807 gives 400, and 360 gives
        // 360.
        QTest::newRow("807 stacks") << 807.0 << false << 400.0;
        QTest::newRow("808 beside at 340") << 808.0 << true << 340.0;
        // From 808 on, the aside grows by half of the extra width: 340 + (868 - 808) / 2 = 370. It
        // reaches its limit of 400 at 928.
        QTest::newRow("868 between") << 868.0 << true << 370.0;
        QTest::newRow("928 at 400") << 928.0 << true << 400.0;
        QTest::newRow("1100 stays 400") << 1100.0 << true << 400.0;
        QTest::newRow("narrow stacks its width") << 360.0 << false << 360.0;
    }
    void desktopSplit() {
        QFETCH(double, width);
        QFETCH(bool, sideBySide);
        QFETCH(double, aside);
        // The vip:: prefix is needed because this slot has the same name and hides the function.
        // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(vip::desktopSplit(width), (DesktopSplit{sideBySide, aside}));
    }

    void inlineStatusLines() {
        // 245 s are 4 minutes and 5 seconds, written with two digits each.
        QCOMPARE(inlinePaymentStatus(waiting(), 245s), u"Đang chờ thanh toán · mã hết hạn sau 04:05"_s);
        // With no known time left, the part about the expiry is dropped instead of showing zero.
        QCOMPARE(inlinePaymentStatus(waiting(), std::nullopt), u"Đang chờ thanh toán"_s);
        // The countdown ran out while the order still waits: its last check runs, nothing says expired yet.
        QVERIFY(!inlinePaymentLive(waiting(), 0ms));
        QCOMPARE(inlinePaymentStatus(waiting(), 0ms), u"Mã đã hết hạn. Đang kiểm lại đơn lần cuối."_s);
        QCOMPARE(inlinePaymentGone(waiting()), u"Mã QR đã hết hạn"_s);
        // Without a QR code there is nothing to scan, so the order is not live although 245 s
        // remain.
        QVERIFY(!inlinePaymentLive(waiting(false), 245s));
        QCOMPARE(inlinePaymentStatus(waiting(false), 245s), u"Mã QR đã hết hạn"_s);
        PaymentViewState trouble = waiting();
        trouble.pollTrouble = true;
        // The trouble notice takes precedence over the countdown, which still has 245 s to go.
        QCOMPARE(inlinePaymentStatus(trouble, 245s), u"Mạng chập chờn, app vẫn đang kiểm"_s);
        PaymentViewState cancelled = waiting();
        cancelled.phase = PaymentPhase::closed;
        cancelled.status = PaymentStatus::cancelled;
        QCOMPARE(inlinePaymentStatus(cancelled, std::nullopt), u"Đơn đã bị hủy"_s);
        PaymentViewState failed = waiting();
        failed.phase = PaymentPhase::error;
        // The error phase without an error object falls back to a general sentence; once an error
        // is set, its own message is shown.
        QCOMPARE(inlinePaymentStatus(failed, std::nullopt), u"Không đọc được đơn thanh toán."_s);
        failed.error = network::ApiException(u"NOT_FOUND"_s, u"Không tìm thấy đơn."_s, 404);
        QCOMPARE(inlinePaymentStatus(failed, std::nullopt), u"Không tìm thấy đơn."_s);
    }

    void linhthachPrices_data() {
        QTest::addColumn<qint64>("linhthachPrice");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("price");
        QTest::newRow("none given: amount / 250") << qint64(0) << qint64(120000) << qint64(480);
        // 100100 / 250 is 400.4, and the integer division leaves 400.
        QTest::newRow("remainder dropped") << qint64(0) << qint64(100100) << qint64(400);
        // A price from the service wins over the computed one, which would be 259000 / 250 = 1036.
        QTest::newRow("the service's price") << qint64(1600) << qint64(259000) << qint64(1600);
    }
    void linhthachPrices() {
        QFETCH(qint64, linhthachPrice);
        QFETCH(qint64, amount);
        QFETCH(qint64, price);
        VipPlan six = plan(6, amount);
        six.linhthachPrice = linhthachPrice;
        // The fetched column is a local variable of the same name, so the function must be called
        // with vip:: in front.
        QCOMPARE(vip::linhthachPrice({plan(1, 49000), six}, 6), price);
        // No plan lasts twelve months here, so there is no price rather than a price of 0.
        QCOMPARE(vip::linhthachPrice({six}, 12), std::nullopt);
    }

    void sidebarCards_data() {
        QTest::addColumn<QVariant>("signedIn");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("tappable");
        // The titles follow the isVip flag and not this date: the plain VIP row uses the same
        // moment and still reads as VIP.
        const QDateTime lapsed(QDate(2026, 11, 16), QTime(18, 5), Qt::UTC);
        // At UTC+7, 18:05 UTC already falls on the next day, so the expected date is worked out in
        // the machine's own time zone.
        const QString date = QDateTime(lapsed).toLocalTime().toString(u"dd/MM/yyyy"_s);
        const auto as = [](const auth::SignedIn& signedIn) { return QVariant::fromValue(signedIn); };
        QTest::newRow("signed out") << QVariant() << true << u"Lên VIP"_s << u"Xem và tải phim 4K · từ 22.000 đ/tháng"_s << true;
        QTest::newRow("signed out, blocked") << QVariant() << false << u"Lên VIP"_s << u"Xem phim 4K · Mua VIP trong app sắp mở"_s << false;
        QTest::newRow("lapsed") << as(account(false, lapsed)) << true << u"VIP đã hết hạn"_s << u"Gia hạn để xem và tải phim 4K"_s << true;
        QTest::newRow("lapsed, blocked") << as(account(false, lapsed)) << false << u"VIP đã hết hạn"_s
                                         << u"Hết hạn "_s + date + u" · Mua VIP trong app sắp mở"_s << false;
        // A card for a running VIP only informs, so it cannot be tapped even when buying is
        // allowed.
        QTest::newRow("VIP without expiry") << as(account(true, {})) << true << u"VIP"_s << u"Đang dùng VIP"_s << false;
        QTest::newRow("VIP") << as(account(true, lapsed)) << true << u"VIP"_s << u"Hết hạn "_s + date << false;
        auth::SignedIn admin = account(false, {});
        // isVip stays false here, so the VIP title comes from the superadmin flag alone.
        admin.vip.isSuperadmin = true;
        QTest::newRow("superadmin") << as(admin) << true << u"VIP"_s << u"Quản trị viên"_s << false;
    }
    void sidebarCards() {
        QFETCH(QVariant, signedIn);
        QFETCH(bool, allowed);
        const std::optional<auth::SignedIn> who =
            signedIn.isValid() ? std::optional<auth::SignedIn>(signedIn.value<auth::SignedIn>()) : std::nullopt;
        const std::optional<SidebarVipInfo> info = sidebarVipInfo(who, allowed, device::HostOs::windows);
        QVERIFY(info);
        QTEST(info->title, "title");
        QTEST(info->subtitle, "subtitle");
        QTEST(info->tappable, "tappable");
    }

    void anOfflineSignInShowsNoCard() {
        // The account is VIP, so the missing card can come only from the offline flag.
        auth::SignedIn offline = account(true, {});
        offline.offline = true;
        QCOMPARE(sidebarVipInfo(offline, true, device::HostOs::windows), std::nullopt);
    }

    void theVipWebAddressMustBeSafe() {
        // Each refused address breaks a different rule: it is empty, uses http, names a user
        // before the host, or gives its own port.
        QCOMPARE(vipWebUri(u""_s), std::nullopt);
        QCOMPARE(vipWebUri(u"http://tavirelo.vn/vip"_s), std::nullopt);
        QCOMPARE(vipWebUri(u"https://user@tavirelo.vn/vip"_s), std::nullopt);
        QCOMPARE(vipWebUri(u"https://tavirelo.vn:8443/vip"_s), std::nullopt);
        // Spaces around the address are trimmed and are no reason to refuse it.
        QCOMPARE(vipWebUri(u" https://tavirelo.vn/vip "_s), std::optional<QUrl>(QUrl(u"https://tavirelo.vn/vip"_s)));
    }
};

QTEST_GUILESS_MAIN(TestBuyVipRules)
#include "tst_buy_vip_rules.moc"
