// The VIP reminder's texts on every layout: the title's days, the expiry line, the explanation; and the TV's
// two VIP lines and reminder body.

#include "features/vip/reminder/vip_reminder_rules.h"
#include "features/vip/tv/tv_vip_texts.h"

#include <QtTest/QtTest>

#include <time.h>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;

namespace {

// 08:05 on 1 March 2026 in Hồ Chí Minh City.
const QDateTime kExpiry(QDate(2026, 3, 1), QTime(1, 5), Qt::UTC);

// Builds a status with its reminder left at the defaults. An empty expiresAt stands for an unknown
// expiry, which the lines treat differently from a past one.
VipStatus vipOf(bool isVip, qint64 daysLeft, QDateTime expiresAt, bool superadmin = false) {
    VipStatus vip;
    vip.isVip = isVip;
    vip.daysLeft = daysLeft;
    vip.expiresAt = expiresAt;
    vip.isSuperadmin = superadmin;
    return vip;
}

}  // namespace

// Calls the text functions directly with fixed stages, day counts and expiries, without a window
// or session. The data tables hold the edge cases, and full strings are compared wherever the
// whole wording matters.
class TestVipReminderTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // kExpiry is in UTC while the texts show local time, so the zone must be set before the
        // first one is formatted.
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        tzset();
    }

    // A day count from 1 up to the stage's own number is shown as it is; outside that range the
    // stage's number takes its place. For d3, 2 stays 2, while 0 and 12 both become 3. The expired
    // title ignores the count.
    void title_data() {
        QTest::addColumn<VipReminderStage>("stage");
        QTest::addColumn<qint64>("daysLeft");
        QTest::addColumn<QString>("title");
        QTest::newRow("d3, 2 left") << VipReminderStage::d3 << qint64(2) << u"VIP còn 2 ngày"_s;
        QTest::newRow("d3, 0 left") << VipReminderStage::d3 << qint64(0) << u"VIP còn 3 ngày"_s;
        QTest::newRow("d3, 12 left") << VipReminderStage::d3 << qint64(12) << u"VIP còn 3 ngày"_s;
        QTest::newRow("d7, 7 left") << VipReminderStage::d7 << qint64(7) << u"VIP còn 7 ngày"_s;
        QTest::newRow("d7, 8 left") << VipReminderStage::d7 << qint64(8) << u"VIP còn 7 ngày"_s;
        QTest::newRow("d1, -1 left") << VipReminderStage::d1 << qint64(-1) << u"VIP còn 1 ngày"_s;
        QTest::newRow("expired") << VipReminderStage::expired << qint64(3) << u"VIP đã hết hạn"_s;
    }
    void title() {
        QFETCH(VipReminderStage, stage);
        QFETCH(qint64, daysLeft);
        QTEST(reminderTitle(stage, daysLeft), "title");
    }

    void expiryLineAndBody() {
        QCOMPARE(reminderExpiryLine(VipReminderStage::expired, kExpiry), u"Đã hết hạn lúc 08:05, 01/03/2026"_s);
        QCOMPARE(reminderExpiryLine(VipReminderStage::d1, kExpiry), u"Hết hạn lúc 08:05, 01/03/2026"_s);
        // Without an expiry the expired stage still has something to say, while the other stages
        // leave the line empty.
        QCOMPARE(reminderExpiryLine(VipReminderStage::expired, {}), u"VIP đã hết hạn"_s);
        QCOMPARE(reminderExpiryLine(VipReminderStage::d7, {}), QString());
        // The second argument tells whether buying in the app is open. When it is false, even the
        // expired stage gets the text that points to the web site.
        QVERIFY(reminderBody(VipReminderStage::d3, true).startsWith(u"Gia hạn bây giờ không mất ngày nào"_s));
        QVERIFY(reminderBody(VipReminderStage::expired, true).startsWith(u"Bạn cần VIP để xem phim 4K."_s));
        QCOMPARE(reminderBody(VipReminderStage::expired, false),
                 u"Mua VIP trong app sắp mở. Hiện tại bạn gia hạn VIP trên trang web TAVIRELO rồi mở lại app."_s);
        // Each note names the stage that follows: after d7 comes d3, and after d1 there is none
        // before the expiry.
        QCOMPARE(reminderNextNote(VipReminderStage::d7), u"Nhắc lần sau: 3 ngày trước khi hết hạn"_s);
        QCOMPARE(reminderNextNote(VipReminderStage::d1), QString());
    }

    void tvLines_data() {
        QTest::addColumn<VipStatus>("vip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("active");
        // Zero days on an active VIP means the last day, not a lapsed one, so the title says today
        // instead of a count.
        QTest::newRow("VIP, 0 days") << vipOf(true, 0, kExpiry) << u"VIP hết hạn hôm nay"_s << u"Hết hạn 01/03/2026"_s << true;
        QTest::newRow("VIP, 5 days") << vipOf(true, 5, kExpiry) << u"VIP còn 5 ngày"_s << u"Hết hạn 01/03/2026"_s << true;
        QTest::newRow("VIP without expiry") << vipOf(true, 5, {}) << u"VIP còn 5 ngày"_s << QString() << true;
        // Being VIP comes before being superadmin: the row below, without VIP, gets the
        // administrator's lines.
        QTest::newRow("superadmin who is VIP") << vipOf(true, 5, kExpiry, true) << u"VIP còn 5 ngày"_s << u"Hết hạn 01/03/2026"_s << true;
        QTest::newRow("superadmin") << vipOf(false, 0, {}, true) << u"Tài khoản quản trị"_s << u"Xem được mọi phim, không cần VIP"_s << true;
        // This row and the next differ only in the expiry: without one the account never had VIP,
        // with one it has lapsed.
        QTest::newRow("never VIP") << vipOf(false, 0, {}) << u"Chưa có VIP"_s << u"Lên VIP để xem phim bản 4K gốc"_s << false;
        QTest::newRow("lapsed") << vipOf(false, 0, kExpiry) << u"VIP đã hết hạn"_s << u"Hết hạn 01/03/2026"_s << false;
    }
    void tvLines() {
        QFETCH(VipStatus, vip);
        const TvVipLines lines = tvVipLines(vip);
        QTEST(lines.title, "title");
        QTEST(lines.detail, "detail");
        QTEST(lines.active, "active");
    }

    void tvReminderBodyLeadsWithTheExpiryWhenKnown() {
        QCOMPARE(tvReminderBody(VipReminderStage::d3, kExpiry),
                 u"Hết hạn lúc 08:05, 01/03/2026. Gia hạn bây giờ không mất ngày nào: thời gian mới được cộng nối sau ngày hết hạn."_s);
        // With no date known the body starts straight with the explanation; the dateless expired
        // line of reminderExpiryLine is not put in front.
        QCOMPARE(tvReminderBody(VipReminderStage::expired, {}), u"Gia hạn để xem tiếp; các tập đã tải trên TV sẽ mở lại được."_s);
    }
};

// Only strings are computed, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestVipReminderTexts)
#include "tst_vip_reminder_texts.moc"
