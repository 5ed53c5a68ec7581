// A donation from the fund to the paid order against the stand-in: the fund chosen, the amount checked, the
// order's body, its status poll on the virtual clock until paid, cancelled or left, the re-reads that
// follow, and the TV's amount chips.

#include "core/network/api_providers.h"
#include "data/donations/donate_progress_provider.h"
#include "data/session/signed_in_provider.h"
#include "features/shop/donate_flow.h"
#include "features/shop/shop_providers.h"
#include "stand_in_api.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::donate;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;

namespace {

const QString kFundPath = u"/api/v1/donate"_s;
const QString kCreatePath = u"/api/v1/donate/create"_s;
const QString kStatusPath = u"/api/v1/donate/status"_s;
const QString kMePath = u"/api/v1/shop/me"_s;

// The figures agree with each other: 1,000,000 of 25,000,000 is 4 percent. No "open" key is sent,
// and the tests rely on such a goal counting as open.
QJsonObject goalJson(const QString& key, const QString& name) {
    return {{"key", key}, {"name", name}, {"goalVnd", 25000000}, {"raisedVnd", 1000000}, {"percent", 4}};
}

// Members are destroyed in reverse order, so the declaration order matters: the spy and both
// subscriptions go before the flow they refer to, the flow before the scope it is attached to, and
// the scope before the clock and the stand whose addresses its overrides hold.
struct Rig {
    // `fund`: the fund the stand-in answers with instead of its own, when given.
    explicit Rig(bool tv = false, const std::optional<QJsonObject>& fund = std::nullopt, bool signedIn = true) {
        if (signedIn) stand.signIn(QString::fromLatin1(DevServer::freeUserId));
        // Must be in place before the scope is listened to below, since that first read already
        // has to get this fund. No "times" is given, so re-reads get the same answer.
        if (fund) stand.server.addFault({{"path", kFundPath}, {"method", "GET"}, {"kind", "status"}, {"status", 200}, {"body", *fund}});
        scope = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            network::apiClientProvider.overrideWithValue(&stand.api),
            timerFactoryProvider.overrideWithValue(&clock),
            clockProvider.overrideWithValue(&clock),
            auth::signedInProvider.overrideWith([signedIn](Ref&) -> std::optional<auth::SignedIn> {
                if (!signedIn) return std::nullopt;
                auth::SignedIn session;
                session.user.id = QString::fromLatin1(DevServer::freeUserId);
                return session;
            })});
        flow.setProperty("tv", tv);
        flow.attach(*scope);
        // As the page does: the fund it watches goes to the flow.
        progress = scope->listen(donateProgressProvider, [this](const AsyncValue<DonateProgress>& value) {
            if (value.hasValue()) flow.setProgress(QVariant::fromValue(value.value()));
        }, true);
        // The callback is empty on purpose: being listened to keeps this provider in use, so a
        // re-read after a payment shows up as a request that can be counted.
        shopMe = scope->listen(shop::shopMeProvider, [](const AsyncValue<std::optional<ShopMe>>&) {}, true);
        // Waits for the fund's first answer, so that a test starts with a flow that already knows
        // the goals and limits.
        QTRY_VERIFY(flow.progressValue().isValid());
    }

    int count(const QString& path) { return stand.server.requestCount(path); }
    // Starts the order and runs the event loop until the flow is no longer busy, for at most five
    // seconds. An amount or goal refused without a request leaves nothing to wait for. Returns the
    // flow's error text, so an empty string means that no error was reported.
    QString created() {
        flow.create();
        QTest::qWaitFor([this] { return !flow.busy(); }, 5000);
        return flow.errorText();
    }
    // Needs a current order: an invalid QVariant casts to a default-constructed result, which
    // would give settle() no real code to work with.
    QString orderCode() const { return qvariant_cast<DonateCreateResult>(flow.orderValue()).orderCode; }
    void settle(const QString& status) {
        const auto answer = stand.server.admin("POST", u"/__admin/orders"_s, {{"orderCode", orderCode()}, {"status", status}});
        QVERIFY2(answer.status == 200, answer.body.constData());
    }
    // Moves the clock by one poll period, 3 seconds, and waits until the request has been counted.
    // The count can rise before the flow has handled the answer, so the short real wait at the end
    // gives it time to do so.
    void tick() {
        const int before = count(kStatusPath);
        clock.advance(std::chrono::seconds(3));
        QTRY_VERIFY(count(kStatusPath) > before);
        QTest::qWait(30);
    }

    test::StandInApi stand;
    VirtualClock clock;
    std::unique_ptr<ProviderScope> scope;
    DonateFlow flow;
    ProviderSubscription progress;
    ProviderSubscription shopMe;
    // Bound to the flow in its initializer, so it has to stay declared after it.
    QSignalSpy thanked{&flow, &DonateFlow::thanked};
};

}  // namespace

class TestDonateFlow : public QObject {
    Q_OBJECT

private slots:
    void aFundWithoutGoalsSendsNoGoal() {
        Rig rig(false, QJsonObject{{"name", "Quỹ xây dựng tông môn TAVIRELO"}, {"open", true}, {"goalVnd", 50000000}});
        QCOMPARE(rig.flow.createLabel(), u"Tạo mã QR PayOS"_s);
        QCOMPARE(rig.flow.hintText(), u"Tối thiểu 10.000 đ"_s);
        rig.flow.setAmountText(u"50000"_s);
        // The reward is 2 linh thạch for each 1,000 đ: 50,000 / 1,000 × 2 = 100. The fund above
        // names neither minimum nor step, so the defaults apply.
        QCOMPARE(rig.flow.hintText(), u"Nhận 100 linh thạch"_s);
        QCOMPARE(rig.created(), QString());
        const QJsonObject body = rig.stand.server.lastRequestBody(kCreatePath, "POST");
        QCOMPARE(body.value("amount").toInteger(), 50000);
        QVERIFY(!body.contains("goal"));
        QVERIFY(rig.flow.orderValue().isValid());
    }

    void twoOpenGoalsWaitForTheUsersChoice() {
        QJsonObject fund{{"open", true}, {"goals", QJsonArray{goalJson(u"play"_s, u"Google Play"_s), goalJson(u"store"_s, u"App Store"_s)}}};
        Rig rig(false, fund);
        QVERIFY(!rig.flow.chosenGoalValue().isValid());
        rig.flow.setAmountText(u"20000"_s);
        // With two goals open none is picked automatically, and create() stops before any request.
        // Choosing a goal afterwards also clears the error at once.
        QCOMPARE(rig.created(), u"Chọn quỹ muốn đóng góp: Google Play hoặc App Store."_s);
        QCOMPARE(rig.count(kCreatePath), 0);
        rig.flow.chooseGoal(u"store"_s);
        QCOMPARE(rig.flow.errorText(), QString());
        QCOMPARE(rig.flow.createLabel(), u"Tạo mã QR PayOS cho App Store"_s);
    }

    void theOnlyOpenGoalIsChosenAndSent() {
        Rig rig;  // the stand-in's fund: one goal of three still open
        QCOMPARE(rig.flow.chosenGoalValue().toString(), u"phu-de"_s);
        QCOMPARE(rig.flow.createLabel(), u"Tạo mã QR PayOS cho Dịch phụ đề phim mới"_s);
        rig.flow.chooseGoal(u"ban-quyen"_s);  // closed: stays as it was
        QCOMPARE(rig.flow.chosenGoalValue().toString(), u"phu-de"_s);
        rig.flow.setAmountText(u"10000"_s);
        QCOMPARE(rig.created(), QString());
        QCOMPARE(rig.stand.server.lastRequestBody(kCreatePath, "POST").value("goal").toString(), u"phu-de"_s);
    }

    void amountsOutsideTheRulesAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // 15,500 lies within the range but is no multiple of 1,000. The two accepted rows sit
        // exactly on the limits, which are inclusive.
        QTest::newRow("15.500") << u"15500"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("minimum") << u"10000"_s << true;
        QTest::newRow("maximum") << u"50000000"_s << true;
    }
    void amountsOutsideTheRulesAreRefused() {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        Rig rig;
        rig.flow.setAmountText(typed);
        const QString error = rig.created();
        // The request count shows that a refused amount is stopped in the flow and never reaches
        // the service.
        QCOMPARE(rig.count(kCreatePath), sent ? 1 : 0);
        QCOMPARE(error, sent ? QString() : u"Nhập số tiền từ 10.000 đ đến 50.000.000 đ, là bội của 1.000 đ."_s);
    }

    void aPaidOrderEndsThePollAndRereads() {
        Rig rig;
        rig.flow.setAmountText(u"50000"_s);
        QCOMPARE(rig.created(), QString());
        QCOMPARE(rig.count(kStatusPath), 0);  // no read before the first period
        rig.tick();
        rig.tick();
        QVERIFY(rig.flow.orderValue().isValid());
        // Both counts are taken before the order is settled, so the one extra read of each below
        // can only follow from the payment. The two ticks before it show that an unpaid order
        // stays open.
        const int fundReads = rig.count(kFundPath);
        const int meReads = rig.count(kMePath);
        rig.settle(u"PAID"_s);
        rig.tick();
        QTRY_COMPARE(rig.thanked.size(), 1);
        QCOMPARE(rig.thanked.first().first().toLongLong(), 100);
        QCOMPARE(rig.flow.thanksValue().toLongLong(), 100);
        QVERIFY(!rig.flow.orderValue().isValid());
        QCOMPARE(rig.flow.amountText(), u"50000"_s);
        QTRY_COMPARE(rig.count(kFundPath), fundReads + 1);
        QTRY_COMPARE(rig.count(kMePath), meReads + 1);
        const int polls = rig.count(kStatusPath);
        // Nine seconds are three poll periods. An unchanged count after them shows that the timer
        // has ended, and the real wait leaves time for a stray request to arrive.
        rig.clock.advance(std::chrono::seconds(9));
        QTest::qWait(50);
        QCOMPARE(rig.count(kStatusPath), polls);
        rig.flow.clearThanks();
        QVERIFY(!rig.flow.thanksValue().isValid());
    }

    void aCancelledOrderReturnsToTheForm() {
        Rig rig;
        rig.flow.setAmountText(u"20000"_s);
        rig.created();
        rig.settle(u"CANCELLED"_s);
        rig.tick();
        QTRY_VERIFY(!rig.flow.orderValue().isValid());
        QCOMPARE(rig.flow.errorText(), u"Mã donate đã hết hạn hoặc bị hủy. Tạo mã mới nếu hạo hữu vẫn muốn đóng góp."_s);
        // Cancelling drops the order but keeps the typed amount, so a new code can be made without
        // typing it again.
        QCOMPARE(rig.flow.amountText(), u"20000"_s);
        QCOMPARE(rig.thanked.size(), 0);
    }

    void aFailingStatusReadIsTriedAgain() {
        Rig rig;
        rig.flow.setAmountText(u"20000"_s);
        rig.created();
        // "times" 1 makes just the next status read fail. The flow keeps the order and shows no
        // error, and the following period reads the status as usual.
        rig.stand.server.addFault({{"path", kStatusPath}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        rig.tick();
        QVERIFY(rig.flow.orderValue().isValid());
        QCOMPARE(rig.flow.errorText(), QString());
        rig.settle(u"PAID"_s);
        rig.tick();
        QTRY_COMPARE(rig.thanked.size(), 1);
    }

    void changingTheAmountEndsThePoll() {
        Rig rig;
        rig.flow.setAmountText(u"20000"_s);
        rig.created();
        // Called before the first period has passed, so the status count must still be zero after
        // three more periods.
        rig.flow.changeAmount();
        QVERIFY(!rig.flow.orderValue().isValid());
        rig.clock.advance(std::chrono::seconds(9));
        QTest::qWait(50);
        QCOMPARE(rig.count(kStatusPath), 0);
    }

    void aClosedGoalRereadsTheFund() {
        Rig rig;
        rig.stand.server.addFault({{"path", kCreatePath}, {"kind", "status"}, {"status", 409}, {"times", 1},
                                   {"body", QJsonObject{{"error", QJsonObject{{"code", "DONATE_GOAL_CLOSED"}, {"message", "x"}}}}}});
        rig.flow.setAmountText(u"20000"_s);
        // Taken before create(), because the 409 answer itself sets off the re-read that brings
        // the goals up to date.
        const int reads = rig.count(kFundPath);
        QCOMPARE(rig.created(), u"Quỹ này đã đủ mục tiêu. Đa tạ hạo hữu, hãy chọn quỹ còn lại."_s);
        QTRY_COMPARE(rig.count(kFundPath), reads + 1);
    }

    void signedOutTheServiceAsksToSignIn() {
        Rig rig(false, std::nullopt, false);
        rig.flow.setAmountText(u"20000"_s);
        QCOMPARE(rig.created(), u"Bạn cần đăng nhập."_s);
    }

    void theTvDonatesTheChosenChip() {
        Rig rig(true);
        // Nothing has been typed or chosen: on the TV the amount comes from the chips, with 50,000
        // preselected.
        QCOMPARE(rig.flow.effectiveAmount(), 50000);
        QCOMPARE(rig.flow.rewardText(), u"Nhận 100 linh thạch (1.000đ = 2 linh thạch)."_s);
        rig.flow.chooseAmount(200000);
        QCOMPARE(rig.created(), QString());
        QCOMPARE(rig.stand.server.lastRequestBody(kCreatePath, "POST").value("amount").toInteger(), 200000);
        rig.settle(u"PAID"_s);
        rig.tick();
        // 200,000 / 1,000 × 2 = 400 linh thạch.
        QTRY_COMPARE(rig.flow.thanksValue().toLongLong(), 400);
        rig.flow.clearThanks();
        QCOMPARE(rig.flow.effectiveAmount(), 200000);  // the earlier choice stays
    }

    void theTvAsksForAFundFirst() {
        QJsonObject fund{{"open", true}, {"goals", QJsonArray{goalJson(u"play"_s, u"Google Play"_s), goalJson(u"store"_s, u"App Store"_s)}}};
        Rig rig(true, fund);
        // The TV has its own wording for the missing choice; as in the typed form, no request goes
        // out.
        QCOMPARE(rig.created(), u"Chọn quỹ muốn đóng góp trước."_s);
        QCOMPARE(rig.count(kCreatePath), 0);
    }

    void answersAfterTheFlowIsGoneAreDropped() {
        Rig rig;
        // The 200 ms delay makes the answer arrive after the flow has been destroyed; the 300 ms
        // wait below spans it.
        rig.stand.server.addFault({{"path", kCreatePath}, {"kind", "delay"}, {"delayMs", 200}});
        auto flow = std::make_unique<DonateFlow>();
        flow->attach(*rig.scope);
        // The Rig's listener feeds only its own flow, so this second one is given the fund by
        // hand. Without it the flow would have no goals or limits to check against.
        flow->setProgress(rig.flow.progressValue());
        flow->setAmountText(u"20000"_s);
        flow->create();
        QVERIFY(flow->busy());
        flow.reset();
        // The request still reaches the service although its flow is gone. What must not happen is
        // that its late answer starts a status poll, which the last count checks.
        QTRY_COMPARE(rig.count(kCreatePath), 1);
        QTest::qWait(300);
        rig.clock.advance(std::chrono::seconds(9));
        QTest::qWait(50);
        QCOMPARE(rig.count(kStatusPath), 0);
    }
};

QTEST_MAIN(TestDonateFlow)
#include "tst_donate_flow.moc"
