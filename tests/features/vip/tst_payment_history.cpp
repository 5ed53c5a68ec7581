// The payment history page in the routed application against the stand-in: a fixture account's orders
// newest first under the session's VIP expiry and the linh thạch total, an order of a status this app does
// not know, the empty history with and without "Mua VIP", the failures and "Thử lại", and a reload that keeps
// the list on screen until its answer.

#include "vip_page_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;
using test::waitForTask;

namespace {

const QString kHistoryPath = u"/api/v1/payments/history"_s;

// The shown order cards, in list order.
QList<QQuickItem*> shownCards(VipPageStand& stand) {
    QList<QQuickItem*> cards;
    // A std::function, since a lambda held in auto cannot call itself by name. It goes into the
    // children of every item, so cards are found at any depth.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->objectName() == u"payment-order-card"_s && item->isVisible()) cards.append(item);
        for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(stand.view->contentItem());
    // Tree order need not be screen order, so the cards are sorted by their scene y and index 0 is
    // the topmost one.
    std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    return cards;
}

// The texts of the shown order cards' named items, in list order.
QStringList cardTexts(VipPageStand& stand, const QString& name) {
    QStringList texts;
    for (QQuickItem* card : shownCards(stand)) {
        QQuickItem* item = VipPageStand::find(card, name);
        // A card without the named item adds an empty text instead of being skipped, so the same
        // index means the same card in the list of every name.
        texts.append(item ? item->property("text").toString() : QString());
    }
    return texts;
}

}  // namespace

class TestPaymentHistory : public QObject {
    Q_OBJECT

private slots:
    void aFixtureAccountsOrdersNewestFirst() {
        VipPageStand stand(layout::DeviceKind::desktop);
        waitForTask(stand.session.s.auth.login(u"minhkhang.tran@tavirelo.test"_s, u"KhangXemPhim2024"_s));
        stand.open(u"/lich-su-thanh-toan"_s, {1280, 900});
        QTRY_COMPARE(cardTexts(stand, u"payment-order-value"_s).size(), 3);
        QCOMPARE(stand.server().lastRequest(kHistoryPath).value("query").toString(), u"include=all"_s);
        QCOMPARE(cardTexts(stand, u"payment-order-status"_s),
                 (QStringList{u"Thành công"_s, u"Hết hạn, chưa trả tiền"_s, u"Thành công"_s}));
        // The unpaid middle order shows no linh thạch, so the total checked below is 132 + 22 =
        // 154.
        QCOMPARE(cardTexts(stand, u"payment-order-stones"_s), (QStringList{u"+132 linh thạch"_s, QString(), u"+22 linh thạch"_s}));
        QCOMPARE(stand.text(u"payment-history-stones-total"_s), u"154"_s);
        QVERIFY(stand.text(u"payment-history-expiry"_s) != u"—"_s);
    }

    // A status the service may add later ("refunded") is no payment: a red badge and the order's creation date.
    void aStatusThisAppDoesNotKnowIsNoPayment() {
        VipPageStand stand(layout::DeviceKind::desktop);
        waitForTask(stand.session.s.auth.login(u"thuha.le@tavirelo.test"_s, u"ThuHa@Sakura99"_s));
        stand.open(u"/lich-su-thanh-toan"_s, {1280, 900});
        QTRY_COMPARE(cardTexts(stand, u"payment-order-status"_s),
                     (QStringList{u"Chưa rõ trạng thái"_s, u"Đã hủy, chưa trả tiền"_s}));
        const QVariantMap unknown = shownCards(stand).first()->property("card").toMap();
        QVERIFY(!unknown.value(u"successful"_s).toBool());
        QCOMPARE(unknown.value(u"rows"_s).toList().first().toMap().value(u"label"_s).toString(), u"Ngày tạo đơn"_s);
        // QColor reads eight hex digits with alpha first: ff is opaque, then red f2, green b5 and
        // blue a3.
        QCOMPARE(VipPageStand::find(shownCards(stand).first(), u"payment-order-status"_s)->property("color").value<QColor>(),
                 QColor(u"#fff2b5a3"_s));
    }

    void anEmptyHistoryOffersBuyingOnlyWithPayments_data() {
        QTest::addColumn<bool>("payments");
        QTest::newRow("payments on") << true;
        QTest::newRow("payments off") << false;
    }
    void anEmptyHistoryOffersBuyingOnlyWithPayments() {
        QFETCH(bool, payments);
        VipPageStand stand(layout::DeviceKind::handheld, payments);
        stand.open(u"/lich-su-thanh-toan"_s, {400, 800});
        QTRY_VERIFY(stand.shown(u"payment-history-empty"_s));
        QCOMPARE(stand.text(u"payment-history-expiry"_s), u"—"_s);
        QCOMPARE(stand.shown(u"kx-empty-action"_s), payments);
        if (!payments) return;
        stand.click(u"kx-empty-action"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/mua-vip"_s);
        // canPop shows that the purchase page was put on top of another page, so the user can
        // still go back.
        QVERIFY(stand.appRouter->canPop());
    }

    void failuresSayWhatHappenedAndRetryLoadsAgain_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("server") << u"status"_s << u"Không tải được lịch sử"_s;
        QTest::newRow("network") << u"drop"_s << u"Mất kết nối mạng"_s;
    }
    void failuresSayWhatHappenedAndRetryLoadsAgain() {
        QFETCH(QString, kind);
        VipPageStand stand(layout::DeviceKind::handheld);
        // The fault must be in place before the page opens, or the first load would succeed and
        // show no error.
        stand.server().addFault({{"path", kHistoryPath}, {"kind", kind}, {"status", 500}});
        stand.open(u"/lich-su-thanh-toan"_s, {400, 800});
        QTRY_VERIFY(stand.shown(u"payment-history-error"_s));
        QTEST(stand.find(u"payment-history-error"_s)->property("title").toString(), "title");
        QVERIFY(!stand.shown(u"payment-history-skeleton"_s));
        // Lifted before the click so that the retry gets a real answer. No order was made on this
        // stand, hence the empty state and not a list.
        stand.server().clearFaults();
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(stand.shown(u"payment-history-empty"_s));
        QVERIFY(!stand.shown(u"payment-history-error"_s));
    }

    void aReloadKeepsTheListUntilTheNewAnswer() {
        VipPageStand stand(layout::DeviceKind::handheld);
        stand.open(u"/lich-su-thanh-toan"_s, {400, 800});
        QTRY_VERIFY(stand.shown(u"payment-history-empty"_s));
        stand.order(6);
        // The 300 ms delay outlasts the 100 ms wait below, which puts the two checks after that
        // wait between the request and its answer.
        stand.server().addFault({{"path", kHistoryPath}, {"kind", "delay"}, {"delayMs", 300}, {"times", 1}});
        QQuickItem* body = stand.find(u"payment-history-list"_s)->parentItem();
        QVariant promise;
        // The result of the QML function comes back as a QVariant. The promise is not awaited,
        // because the next checks look at the page while the reload is still running.
        QMetaObject::invokeMethod(body, "reload", Q_RETURN_ARG(QVariant, promise));
        QTest::qWait(100);
        QVERIFY(stand.shown(u"payment-history-empty"_s));
        QVERIFY(!stand.shown(u"payment-history-skeleton"_s));
        // Only now may the order made above appear, as a single pending card with the six-month
        // plan.
        QTRY_COMPARE(cardTexts(stand, u"payment-order-status"_s), QStringList{u"Chờ thanh toán"_s});
        QCOMPARE(cardTexts(stand, u"payment-order-plan"_s), QStringList{u"VIP 6 tháng"_s});
    }
};

QTEST_MAIN(TestPaymentHistory)
#include "tst_payment_history.moc"
