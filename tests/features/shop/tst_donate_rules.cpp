// The donation fund's rules: the amount typed, the reward and the amount check (also with a step the
// service should never send), the goal chosen by itself, the TV's amounts, the percent and the error texts.

#include "core/network/api_exception.h"
#include "features/shop/donate_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::donate;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sets only the limits and the step. The reward rate keeps its default, and the goal list is left
// untouched.
DonateProgress fundOf(qint64 min, qint64 max, qint64 step) {
    DonateProgress fund;
    fund.minAmount = min;
    fund.maxAmount = max;
    fund.step = step;
    return fund;
}

// The name is the key in upper case, so a test can tell which of the two a function returned.
DonateGoal goalOf(const QString& key, bool open) {
    DonateGoal goal;
    goal.key = key;
    goal.name = key.toUpper();
    goal.open = open;
    return goal;
}

}  // namespace

class TestDonateRules : public QObject {
    Q_OBJECT

private slots:
    // The reward counts whole steps, 2 linh thạch each: 15,500 with step 1,000 gives 15 steps and
    // so 30. It is worked out for a refused amount too; whether the amount may be sent is a
    // separate check.
    void amounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("reward");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << u""_s << qint64(1000) << qint64(0) << qint64(0) << false;
        QTest::newRow("50000") << u"50000"_s << qint64(1000) << qint64(50000) << qint64(100) << true;
        // The dot, the space and the currency sign are dropped and the digits read as one number,
        // so formatted text parses like plain digits.
        QTest::newRow("formatted") << u"50.000 đ"_s << qint64(1000) << qint64(50000) << qint64(100) << true;
        QTest::newRow("not a step") << u"15500"_s << qint64(1000) << qint64(15500) << qint64(30) << false;
        QTest::newRow("minimum") << u"10000"_s << qint64(1000) << qint64(10000) << qint64(20) << true;
        QTest::newRow("maximum") << u"50000000"_s << qint64(1000) << qint64(50000000) << qint64(100000) << true;
        // One step over the maximum: it is a proper multiple of 1,000, so only the upper limit can
        // refuse it.
        QTest::newRow("above") << u"50001000"_s << qint64(1000) << qint64(50001000) << qint64(100002) << false;
        // The number does not fit into 64 bits. It has to come out as 0, which lies under the
        // minimum, and not as some wrapped value that might pass.
        QTest::newRow("too many digits") << u"99999999999999999999999"_s << qint64(1000) << qint64(0) << qint64(0) << false;
        // A step of zero or less must not be divided by. The reward is then 0 and the multiple
        // rule is skipped, so 15,500 passes on the range alone.
        QTest::newRow("step 0") << u"15500"_s << qint64(0) << qint64(15500) << qint64(0) << true;
        QTest::newRow("negative step") << u"15500"_s << qint64(-5) << qint64(15500) << qint64(0) << true;
    }
    void amounts() {
        QFETCH(QString, typed);
        QFETCH(qint64, step);
        QFETCH(qint64, amount);
        QFETCH(qint64, reward);
        QFETCH(bool, accepted);
        const DonateProgress fund = fundOf(10000, 50000000, step);
        QCOMPARE(donateAmountOf(typed), amount);
        QCOMPARE(donateReward(amount, fund), reward);
        QCOMPARE(donateAmountAccepted(amount, fund), accepted);
    }

    void theRangeTextNamesTheLimits() {
        // A default-constructed fund carries these limits, so they also hold when the service
        // names none.
        QCOMPARE(donateRangeText(DonateProgress()), u"Nhập số tiền từ 10.000 đ đến 50.000.000 đ, là bội của 1.000 đ."_s);
    }

    void aGoalIsChosenOnlyWhenOpen() {
        const QList<DonateGoal> two{goalOf(u"play"_s, true), goalOf(u"store"_s, true)};
        // Two open goals and no earlier choice leave the choice empty; a choice is kept only while
        // its key names an open goal, so an unknown key is dropped.
        QCOMPARE(reconcileDonateGoal(two, std::nullopt), std::nullopt);
        QCOMPARE(reconcileDonateGoal(two, u"store"_s), std::optional(u"store"_s));
        QCOMPARE(reconcileDonateGoal(two, u"gone"_s), std::nullopt);
        const QList<DonateGoal> oneOpen{goalOf(u"play"_s, false), goalOf(u"store"_s, true)};
        QCOMPARE(reconcileDonateGoal(oneOpen, std::nullopt), std::optional(u"store"_s));
        // The earlier choice has closed, and since exactly one goal is still open, that one takes
        // its place. With none open, as below, nothing is chosen.
        QCOMPARE(reconcileDonateGoal(oneOpen, u"play"_s), std::optional(u"store"_s));
        const QList<DonateGoal> closed{goalOf(u"play"_s, false), goalOf(u"store"_s, false)};
        QCOMPARE(reconcileDonateGoal(closed, u"play"_s), std::nullopt);
        // Looking up by key ignores the open state: "play" is closed here and is still found.
        QCOMPARE(donateGoalOf(oneOpen, u"play"_s)->name, u"PLAY"_s);
    }

    // The presets run from 20,000 to 500,000, and a fund keeps those that reach its minimum and
    // fit its step. When none remains, the minimum is the single option. 50,000 is preselected if
    // offered, otherwise the first option.
    void tvAmounts_data() {
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<QList<qint64>>("options");
        QTest::addColumn<qint64>("preselected");
        QTest::newRow("default") << qint64(10000) << qint64(1000)
                                 << QList<qint64>{20000, 50000, 100000, 200000, 500000} << qint64(50000);
        // 20,000 and 50,000 fall under this minimum, so the usual preselection is gone and the
        // first remaining amount is taken.
        QTest::newRow("minimum 100.000") << qint64(100000) << qint64(1000) << QList<qint64>{100000, 200000, 500000}
                                         << qint64(100000);
        QTest::newRow("minimum 600.000") << qint64(600000) << qint64(1000) << QList<qint64>{600000} << qint64(600000);
        // None of the five presets is a multiple of 30,000, so only the minimum is offered.
        QTest::newRow("step 30.000") << qint64(10000) << qint64(30000) << QList<qint64>{10000} << qint64(10000);
        // Unlike the check of a typed amount, which skips the multiple rule at step 0, the chips
        // drop the presets and offer the minimum alone.
        QTest::newRow("step 0") << qint64(10000) << qint64(0) << QList<qint64>{10000} << qint64(10000);
    }
    void tvAmounts() {
        QFETCH(qint64, min);
        QFETCH(qint64, step);
        QFETCH(QList<qint64>, options);
        QFETCH(qint64, preselected);
        const QList<qint64> offered = tvDonateAmountOptions(fundOf(min, 50000000, step));
        QCOMPARE(offered, options);
        QCOMPARE(tvDonateEffectiveAmount(std::nullopt, offered), preselected);
    }

    void aChosenAmountThatLeftFallsBack() {
        QCOMPARE(tvDonateEffectiveAmount(200000, {20000, 50000, 200000}), qint64(200000));
        // 500,000 is no longer offered, so the amount goes back to 50,000. In the next case 50,000
        // is missing as well, and the first option is used.
        QCOMPARE(tvDonateEffectiveAmount(500000, {20000, 50000, 200000}), qint64(50000));
        QCOMPARE(tvDonateEffectiveAmount(20000, {100000, 200000}), qint64(100000));
    }

    void percents_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        // The text is not capped at 100. It has at most one decimal, and a zero decimal is left
        // out.
        QTest::newRow("over") << 120.0 << u"120"_s;
        QTest::newRow("third") << 33.333 << u"33.3"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("half") << 12.5 << u"12.5"_s;
    }
    void percents() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(donatePercentText(percent), text);
    }

    // The two connection codes share one text, and the donation codes have their own. A code
    // without a text of its own, such as UNAUTHORIZED, shows the message that came with the
    // exception.
    void errorTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("network") << u"NETWORK"_s << u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("timeout") << u"TIMEOUT"_s << u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("closed") << u"DONATE_CLOSED"_s << u"Quỹ đã đủ mục tiêu hoặc đang tạm đóng. Đa tạ hạo hữu."_s;
        QTest::newRow("goal closed") << u"DONATE_GOAL_CLOSED"_s
                                     << u"Quỹ này đã đủ mục tiêu. Đa tạ hạo hữu, hãy chọn quỹ còn lại."_s;
        QTest::newRow("gateway") << u"PAYMENT_PROVIDER_ERROR"_s << u"Cổng thanh toán PayOS đang lỗi. Thử lại sau ít phút."_s;
        QTest::newRow("other") << u"UNAUTHORIZED"_s << u"Thông điệp của dịch vụ"_s;
    }
    void errorTexts() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(donateErrorMessage(std::make_exception_ptr(network::ApiException(code, u"Thông điệp của dịch vụ"_s))), text);
    }

    // An exception that is not an ApiException has no service message to show, so the general text
    // stands in. It never counts as a closed fund either, while the code DONATE_GOAL_CLOSED does.
    void aFailureNotOfTheServiceHasTheGeneralText() {
        QCOMPARE(donateErrorMessage(std::make_exception_ptr(std::runtime_error("x"))), u"Không tạo được mã donate. Thử lại sau."_s);
        QVERIFY(!donateClosedFailure(std::make_exception_ptr(std::runtime_error("x"))));
        QVERIFY(donateClosedFailure(std::make_exception_ptr(network::ApiException(u"DONATE_GOAL_CLOSED"_s, u""_s))));
    }
};

QTEST_MAIN(TestDonateRules)
#include "tst_donate_rules.moc"
