// The donation records: the fund with its defaults and limits, goals, orders, polls and donors.

#include "data/donations/donation.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Addresses in these JSON texts write "/" as "\/": moc reads "//" inside a raw string as a comment.
QJsonObject object(const char* text) {
    // Broken JSON gives an empty object, which the records read as all defaults, so a slip in a
    // literal appears as a failed comparison further on.
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

// Feeds JSON to the fromJson functions without a server. Much of it is about odd input, because
// the reading differs by type: whole amounts accept numeric text, while flags and percentages do
// not.
class TestDonationRecords : public QObject {
    Q_OBJECT
private slots:
    // An empty answer still gives a usable record. Totals are zero and the fund counts as closed,
    // but the limits and the rate per 1000 get working values, since zero would be of no use
    // there.
    void anEmptyAnswerGivesTheDefaults() {
        const DonateProgress progress = DonateProgress::fromJson({});
        QCOMPARE(progress.name, QStringLiteral("Quỹ xây dựng tông môn TAVIRELO"));
        QVERIFY(!progress.open);
        QCOMPARE(progress.closedReason, std::nullopt);
        QVERIFY(progress.goals.isEmpty());
        QCOMPARE(progress.goalUsd, qint64(0));
        QCOMPARE(progress.goalVnd, qint64(0));
        QCOMPARE(progress.raisedVnd, qint64(0));
        QCOMPARE(progress.percent, 0.0);
        QCOMPARE(progress.donors, qint64(0));
        QCOMPARE(progress.minAmount, qint64(10000));
        QCOMPARE(progress.maxAmount, qint64(50000000));
        QCOMPARE(progress.step, qint64(1000));
        QCOMPARE(progress.linhthachPer1000, qint64(2));
    }

    void progressReadsItsFields() {
        // Several amounts arrive as text and are read like numbers, an empty closedReason counts
        // as none, and the "x" among the goals is skipped because it is not an object.
        const DonateProgress progress = DonateProgress::fromJson(object(R"({"name": "Quỹ mùa đông", "open": true,
            "closedReason": "", "goalUsd": 2000, "goalVnd": 50000000, "raisedVnd": "39730000", "percent": 79.5,
            "donors": 8, "remainingVnd": 10270000, "minAmount": "20000", "maxAmount": 1000000, "step": 5000,
            "linhthachPer1000": 3, "goals": [{"key": "phu-de"}, "x"]})"));
        QCOMPARE(progress.name, QStringLiteral("Quỹ mùa đông"));
        QVERIFY(progress.open);
        QCOMPARE(progress.closedReason, std::nullopt);
        QCOMPARE(progress.raisedVnd, qint64(39730000));
        QCOMPARE(progress.percent, 79.5);
        QCOMPARE(progress.donors, qint64(8));
        QCOMPARE(progress.minAmount, qint64(20000));
        QCOMPARE(progress.maxAmount, qint64(1000000));
        QCOMPARE(progress.step, qint64(5000));
        QCOMPARE(progress.linhthachPer1000, qint64(3));
        QCOMPARE(progress.goals.size(), 1);

        // The text "true" does not open the fund and the text "12.5" is no percentage, so both
        // take their defaults, while a numeric name is kept as text.
        const DonateProgress closed = DonateProgress::fromJson(object(R"({"name": 7, "open": "true",
            "closedReason": "Quỹ đã đủ, cảm ơn các đạo hữu!", "percent": "12.5"})"));
        QCOMPARE(closed.name, QStringLiteral("7"));
        QVERIFY(!closed.open);
        QCOMPARE(closed.closedReason, std::optional<QString>(QStringLiteral("Quỹ đã đủ, cảm ơn các đạo hữu!")));
        QCOMPARE(closed.percent, 0.0);
    }

    // The amount picker steps from the smallest to the largest amount and checks multiples of the step: a
    // limit that is not positive would stall or divide by zero, so it takes the default.
    void limitsThatAreNotPositiveTakeTheDefaults_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-1000");
        // The text is read as a number first and then refused for its sign, so both steps are
        // needed to reach the default.
        QTest::newRow("negative text") << QByteArray("\"-5\"");
        // 0.5 becomes 0 once the fraction is dropped, so the check for a positive limit has to
        // look at the whole number; testing the raw value would let a zero step through.
        QTest::newRow("a fraction below one") << QByteArray("0.5");
        QTest::newRow("not a number") << QByteArray("\"mười nghìn\"");
    }
    void limitsThatAreNotPositiveTakeTheDefaults() {
        QFETCH(QByteArray, value);
        // One value goes into all three limits, yet each must return to its own default.
        const DonateProgress progress = DonateProgress::fromJson(
            object("{\"minAmount\": " + value + ", \"maxAmount\": " + value + ", \"step\": " + value + "}"));
        QCOMPARE(progress.minAmount, qint64(10000));
        QCOMPARE(progress.maxAmount, qint64(50000000));
        QCOMPARE(progress.step, qint64(1000));
    }

    // When open is missing it is the opposite of done; when it is a real boolean it wins, whatever
    // done says.
    void goalOpenness_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("open");
        QTest::newRow("neither") << QByteArray("{}") << false << true;
        QTest::newRow("done without open is closed") << QByteArray(R"({"done": true})") << true << false;
        QTest::newRow("done and open") << QByteArray(R"({"done": true, "open": true})") << true << true;
        QTest::newRow("closed before done") << QByteArray(R"({"done": false, "open": false})") << false << false;
        // Neither text counts as a flag: done falls back to false, and open, being ignored, then
        // follows from done and becomes true in spite of the word "false".
        QTest::newRow("flags as text") << QByteArray(R"({"done": "true", "open": "false"})") << false << true;
    }
    void goalOpenness() {
        QFETCH(QByteArray, json);
        QFETCH(bool, done);
        QFETCH(bool, open);
        // The last row traced: {"done": "true", "open": "false"} gives done = false and open =
        // !done = true.
        const DonateGoal goal = DonateGoal::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(goal.done, done);
        QCOMPARE(goal.open, open);
    }

    void goalReadsItsFields() {
        const DonateGoal goal = DonateGoal::fromJson(object(R"({"key": "phu-de", "name": "Dịch phụ đề phim mới",
            "goalUsd": 600, "goalVnd": 15000000, "raisedVnd": 6450000, "percent": 43})"));
        QCOMPARE(goal.key, QStringLiteral("phu-de"));
        QCOMPARE(goal.goalVnd, qint64(15000000));
        QCOMPARE(goal.raisedVnd, qint64(6450000));
        QCOMPARE(goal.percent, 43.0);
        // The same 43 in quotes gives 0, so a goal's percentage must be a real JSON number.
        QCOMPARE(DonateGoal::fromJson(object(R"({"percent": "43"})")).percent, 0.0);
    }

    void createdOrder() {
        const DonateCreateResult order = DonateCreateResult::fromJson(object(R"({"orderCode": "DN2612140001",
            "amount": 50000, "linhthach": 100, "qrCode": "000201010212", "checkoutUrl": "https:\/\/x\/checkout\/1",
            "expiresAt": "2026-12-14T10:15:00Z"})"));
        // The order holds four values: code, amount, linh thạch and QR text. The checkout address
        // and expiry in the JSON do not affect the comparison.
        QCOMPARE(order, (DonateCreateResult{QStringLiteral("DN2612140001"), 50000, 100, QStringLiteral("000201010212")}));
        // An empty QR text is treated as absent, so a caller has to check only for a missing value
        // before drawing the code.
        QCOMPARE(DonateCreateResult::fromJson(object(R"({"qrCode": ""})")).qrCode, std::nullopt);
    }

    // Only the two unpaid endings count, matched exactly: lower case does not end the poll. PAID
    // is false because success is reported by the paid flag.
    void pollEnds_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ended");
        QTest::newRow("EXPIRED") << QStringLiteral("EXPIRED") << true;
        QTest::newRow("CANCELLED") << QStringLiteral("CANCELLED") << true;
        QTest::newRow("expired in lower case") << QStringLiteral("expired") << false;
        QTest::newRow("PAID") << QStringLiteral("PAID") << false;
        QTest::newRow("PENDING") << QStringLiteral("PENDING") << false;
    }
    void pollEnds() {
        QFETCH(QString, status);
        QFETCH(bool, ended);
        QCOMPARE(DonateStatusResult::fromJson({{"status", status}}).ended(), ended);
    }

    void pollReadsItsFields() {
        const DonateStatusResult paid = DonateStatusResult::fromJson(object(R"({"status": "PAID", "paid": true,
            "linhthach": "100", "thanks": "Cảm ơn!", "progress": {}})"));
        QCOMPARE(paid, (DonateStatusResult{QStringLiteral("PAID"), true, 100}));
        // With paid as text and no status, nothing in the answer is usable, and the result equals
        // a default-constructed record: unpaid, with no linh thạch.
        QCOMPARE(DonateStatusResult::fromJson(object(R"({"paid": "true"})")), DonateStatusResult());
    }

    // A missing name and a null one both become the anonymous label, but an empty text is kept, so
    // a list can still contain a donor with a blank name.
    void donorNames_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << QByteArray(R"({"name": "Lý Gia Hân"})") << QStringLiteral("Lý Gia Hân");
        QTest::newRow("no name is anonymous") << QByteArray("{}") << QStringLiteral("Ẩn danh");
        QTest::newRow("null is anonymous") << QByteArray(R"({"name": null})") << QStringLiteral("Ẩn danh");
        QTest::newRow("a number as text") << QByteArray(R"({"name": 7})") << QStringLiteral("7");
        QTest::newRow("an empty name stays empty") << QByteArray(R"({"name": ""})") << QString("");
    }
    void donorNames() {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        // Only the name is set in these rows; the donor's rank and amount are missing and do not
        // stop the record from being read.
        const DonorEntry donor = DonorEntry::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(donor.name, name);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the test slots would have no meta-object code to link.
QTEST_GUILESS_MAIN(TestDonationRecords)
#include "tst_donation_records.moc"
