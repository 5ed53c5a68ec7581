// The donation page and its TV view in the routed application against the stand-in: the progress, the
// donor ranking, a donation typed or chosen, paid through the stand-in's control, and the thanks.

#include "shop_page_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;
using test::ShopPageStand;

namespace {

const QString kFundPath = u"/api/v1/donate"_s;
const QString kStatusPath = u"/api/v1/donate/status"_s;

// The stand is returned as a temporary, so it is built directly in the caller's variable and never
// moved or copied.
ShopPageStand donor(layout::DeviceKind kind) {
    return ShopPageStand(kind, u"thuha.le@tavirelo.test"_s, u"ThuHa@Sakura99"_s);
}

// One poll period; then the order being polled is settled as `status` and the next poll reads it.
void settlePolledOrder(ShopPageStand& stand, const QString& status) {
    const int before = stand.count(kStatusPath);
    // This first poll is needed for more than timing: the page does not show the order code, so it
    // is read from the poll's own query.
    stand.clock().advance(std::chrono::seconds(3));
    QTRY_VERIFY(stand.count(kStatusPath) > before);
    const QStringList query = stand.server().lastQueryItems(kStatusPath);
    QCOMPARE(query.size(), 1);
    // Takes everything after the first "=", so a code that itself contained "=" would stay whole.
    const QString code = query.first().section(u'=', 1);
    const auto answer = stand.server().admin("POST", u"/__admin/orders"_s, {{"orderCode", code}, {"status", status}});
    QVERIFY2(answer.status == 200, answer.body.constData());
    stand.clock().advance(std::chrono::seconds(3));
    // The first poll raised the count to at least before + 1, so only a further one satisfies
    // this. It was sent after the order was settled and therefore reads the new status.
    QTRY_VERIFY(stand.count(kStatusPath) > before + 1);
}

}  // namespace

class TestDonateScreen : public QObject {
    Q_OBJECT

private slots:
    void aFundOverItsGoalShowsAFullBar() {
        ShopPageStand stand(layout::DeviceKind::desktop);
        // Set before the page is opened, because opening it reads the fund.
        stand.answer(kFundPath, QJsonObject{{"open", true}, {"goalVnd", 1000000}, {"raisedVnd", 1200000}, {"percent", 120},
                                            {"goalUsd", 40}, {"donors", 7}});
        stand.open(u"/donate"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"donate-fund-raised"_s));
        QCOMPARE(stand.text(u"donate-fund-raised"_s), u"1.200.000 đ / 1.000.000 đ (120%)"_s);
        QCOMPARE(stand.text(u"donate-total"_s), u"Tổng 1.200.000 đ / 1.000.000 đ (40 USD) · 7 lượt đóng góp"_s);
        // The text shows the true 120%, while the bar's value stops at 1.0.
        QCOMPARE(stand.find(u"donate-fund-bar"_s)->property("value").toReal(), 1.0);
        QCOMPARE(stand.text(u"donate-hint"_s), u"Tối thiểu 10.000 đ"_s);
    }

    void theRankingNamesAnonymousDonors() {
        ShopPageStand stand(layout::DeviceKind::handheld);
        stand.open(u"/donate"_s, {400, 860});
        QTRY_VERIFY(stand.shown(u"donate-ranking"_s));
        stand.click(u"donate-ranking"_s);
        QTRY_VERIFY(stand.countNamed(u"donate-donor-name"_s) >= 3);
        QStringList names;
        // A std::function, because the lambda calls itself to walk down the whole item tree and
        // gather each donor name.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == u"donate-donor-name") names.append(item->property("text").toString());
            for (QQuickItem* child : item->childItems()) collect(child);
        };
        collect(stand.view->contentItem());
        QVERIFY2(names.contains(u"Ẩn danh"_s), qPrintable(names.join(u", "_s)));
    }

    void aPaidDonationThanksAndKeepsTheAmount() {
        ShopPageStand stand = donor(layout::DeviceKind::desktop);
        stand.open(u"/donate"_s, {1280, 900});
        QTRY_VERIFY(stand.shown(u"donate-quick-50000"_s));
        stand.click(u"donate-quick-50000"_s);
        QTRY_COMPARE(stand.text(u"donate-hint"_s), u"Nhận 100 linh thạch"_s);
        stand.click(u"donate-create"_s);
        QTRY_VERIFY(stand.shown(u"donate-qr-panel"_s));
        QVERIFY(stand.shown(u"donate-qr"_s));
        settlePolledOrder(stand, u"PAID"_s);
        QTRY_COMPARE(stand.text(u"donate-thanks-text"_s), u"Đã cộng 100 linh thạch vào túi của hạo hữu."_s);
        QVERIFY(stand.shown(u"donate-form"_s));
        stand.click(u"donate-thanks-close"_s);
        QTRY_VERIFY(!stand.shown(u"donate-thanks-text"_s));
        // Closing the thanks leaves the amount in the form, ready for another donation.
        QCOMPARE(stand.find(u"donate-amount"_s)->property("text").toString(), u"50000"_s);
    }

    void theTvPicksAChipAndThanksInPlace() {
        ShopPageStand stand = donor(layout::DeviceKind::tv);
        stand.open(u"/donate"_s, {1280, 720});
        QTRY_VERIFY(stand.shown(u"tv-donate-create"_s));
        for (const int amount : {20000, 50000, 100000, 200000, 500000})
            QVERIFY(stand.shown(u"tv-donate-amount-"_s + QString::number(amount)));
        QVERIFY(stand.find(u"tv-donate-amount-50000"_s)->property("selected").toBool());
        QCOMPARE(stand.text(u"tv-donate-reward"_s), u"Nhận 100 linh thạch (1.000đ = 2 linh thạch)."_s);
        // The Return key below goes to whatever has focus, so the test must first see the create
        // button focused.
        QTRY_COMPARE(stand.focused(), u"tv-donate-create"_s);
        // 720 is the height of the window opened above, so the button's lower edge must lie inside
        // it.
        QTRY_VERIFY(stand.rectOf(u"tv-donate-create"_s).bottom() <= 720);  // scrolled into sight
        stand.press(Qt::Key_Return);
        QTRY_VERIFY(stand.shown(u"tv-donate-qr"_s));
        // The create button gives way to the code, so focus has to land on another control;
        // without one, the remote would have nothing to act on.
        QTRY_COMPARE(stand.focused(), u"tv-donate-change"_s);
        settlePolledOrder(stand, u"PAID"_s);
        QTRY_VERIFY(stand.shown(u"tv-donate-thanks"_s));
        QCOMPARE(stand.text(u"tv-donate-thanks-text"_s), u"Đã cộng 100 linh thạch vào túi của hạo hữu."_s);
        stand.click(u"tv-donate-again"_s);
        QTRY_VERIFY(stand.shown(u"tv-donate-create"_s));
        QVERIFY(!stand.shown(u"tv-donate-thanks"_s));
    }
};

QTEST_MAIN(TestDonateScreen)
#include "tst_donate_screen.moc"
