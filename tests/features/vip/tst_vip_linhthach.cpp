// VIP bought with linh thạch against the stand-in: the price of the plan, too few linh thạch, and a purchase
// whose re-read of the VIP state fails, which still reads as done (once) and leaves the page.

#include "core/network/api_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/vip_linhthach.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;

namespace {

const QString kBuyPath = u"/api/v1/vip/buy"_s;

// The unreachable `co_return` makes this a coroutine, so the exception is carried by the task and
// thrown where the buyer awaits it, not at the call.
QCoro::Task<std::optional<VipStatus>> failingRefresh(std::optional<VipStatus>) {
    throw network::ApiException(u"NETWORK"_s, u"Không có kết nối mạng."_s);
    co_return std::nullopt;
}

// Members are built in the order they are declared: the scope takes the address of the stand's
// API, and the spies need the buyer. The constructor body runs last, signing in before the buyer
// is attached, so the buyer first reads a signed-in state.
struct Rig {
    explicit Rig(const char* userId) : userId(QString::fromLatin1(userId)) {
        stand.signIn(this->userId);
        buyer.attach(scope);
    }

    QString userId;
    test::StandInApi stand;
    int refreshes = 0;
    ProviderScope scope{
        network::apiClientProvider.overrideWithValue(&stand.api),
        auth::signedInProvider.overrideWith([this](Ref&) -> std::optional<auth::SignedIn> {
            auth::SignedIn signedIn;
            signedIn.user.id = userId;
            return signedIn;
        }),
        vipRefresherProvider.overrideWithValue(VipRefresher([this](std::optional<VipStatus> fresh) {
            // Counted before the failure, so the number tells how often a refresh was tried, not
            // how often one succeeded.
            ++refreshes;
            return failingRefresh(fresh);
        })),
    };
    VipLinhthachBuyer buyer;
    QSignalSpy toasts{&buyer, &VipLinhthachBuyer::toast};
    QSignalSpy bought{&buyer, &VipLinhthachBuyer::bought};

    int purchases() { return stand.server.requestCount(kBuyPath, "POST"); }
};

}  // namespace

class TestVipLinhthach : public QObject {
    Q_OBJECT

private slots:
    void aPlanNotSoldShowsNoPrice() {
        Rig rig(DevServer::vipUserId);
        rig.buyer.setMonths(3);
        QTRY_VERIFY(rig.stand.server.requestCount(u"/api/v1/vip/status"_s) == 1);
        // The request count rises when the server sees the request, which is before the client has
        // its answer. This short wait lets the plans arrive, so the missing price means "not sold"
        // and not "not loaded".
        QTest::qWait(20);
        QVERIFY(!rig.buyer.priceValue().isValid());
        rig.buyer.buy();
        QCOMPARE(rig.purchases(), 0);
        // The plans are already loaded, so a plan that is sold has its price at once, without
        // another wait.
        rig.buyer.setMonths(1);
        QCOMPARE(rig.buyer.priceText(), u"88"_s);
    }

    void tooFewLinhthachSaySo() {
        Rig rig(DevServer::freeUserId);
        rig.buyer.setMonths(6);
        QTRY_VERIFY(rig.buyer.priceValue().isValid());
        rig.buyer.buy();
        // `busy` is set before `buy` returns; that is what lets a second call be turned away.
        QVERIFY(rig.buyer.busy());
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.toasts.first().first().toString(),
                 u"Không đủ linh thạch. Nạp thêm bằng cách đóng góp Quỹ xây dựng tông môn."_s);
        QVERIFY(!rig.buyer.busy());
        QCOMPARE(rig.bought.size(), 0);
        QCOMPARE(rig.refreshes, 0);
    }

    // The purchase and the re-read are separate steps. The service has taken the linh thạch by the
    // time the refresh throws, so the buyer still reports success: one toast, one `bought`, one
    // purchase.
    void aDonePurchaseReadsAsDoneWhenTheRefreshFails() {
        Rig rig(DevServer::vipUserId);
        rig.buyer.setMonths(1);
        QTRY_VERIFY(rig.buyer.priceValue().isValid());
        rig.buyer.buy();
        rig.buyer.buy();  // a second tap while the first runs
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.toasts.first().first().toString(), u"Đã mua VIP 1 tháng bằng linh thạch."_s);
        QCOMPARE(rig.bought.size(), 1);
        QCOMPARE(rig.refreshes, 1);
        QCOMPARE(rig.purchases(), 1);
        QVERIFY(!rig.buyer.busy());
        // The plans were read again after the purchase.
        QTRY_COMPARE(rig.stand.server.requestCount(u"/api/v1/vip/status"_s), 2);
    }
};

QTEST_MAIN(TestVipLinhthach)
#include "tst_vip_linhthach.moc"
