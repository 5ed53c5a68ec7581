// The lenient catalogue readers: every JSON kind gives a value, never an error.

#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo::catalog_json;

namespace {

// Decodes one JSON value written as text, so integers and doubles arrive as the parser gives them.
QJsonValue json(const char* text) {
    // QJsonDocument reads a document whose root is an object or an array, so a bare value such as
    // 42 is wrapped as [42] and taken out again. Text that does not parse gives an empty array,
    // and at(0) then yields an undefined value instead of failing.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// Looking up an absent key gives an undefined value, which Qt keeps apart from JSON null. The
// tables therefore have a row for each.
const QJsonValue kMissing = QJsonObject().value(QStringLiteral("nothing"));

}  // namespace

// QtTest pairs each function ending in _data with the test of the same name and runs that test
// once per row. A new case is a new row, and the column names must match those in QFETCH.
class TestCatalogJson : public QObject {
    Q_OBJECT
private slots:
    void strOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << json("\"Tập 5\"") << QStringLiteral("Tập 5");
        QTest::newRow("integer") << json("2021") << QStringLiteral("2021");
        QTest::newRow("fraction") << json("12.5") << QStringLiteral("12.5");
        // This is 2^53 + 1, which a double cannot hold: a reader going through double would give
        // 9007199254740992. The text must come from the stored integer.
        QTest::newRow("large integer") << json("9007199254740993") << QStringLiteral("9007199254740993");
        QTest::newRow("true") << json("true") << QStringLiteral("true");
        QTest::newRow("false") << json("false") << QStringLiteral("false");
        QTest::newRow("map") << json("{\"a\":1}") << QStringLiteral("fallback");
        QTest::newRow("list") << json("[1]") << QStringLiteral("fallback");
        QTest::newRow("null") << json("null") << QStringLiteral("fallback");
        QTest::newRow("missing") << kMissing << QStringLiteral("fallback");
        // JSON text has no spelling for NaN, so this value is built directly instead of through
        // json().
        QTest::newRow("not finite") << QJsonValue(std::numeric_limits<double>::quiet_NaN())
                                    << QStringLiteral("fallback");
    }
    void strOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        // The fallback is a word that no readable row expects, so a reader giving an empty text
        // for a map or null would be noticed.
        QCOMPARE(jStr(value, QStringLiteral("fallback")), expected);
    }

    void strFallbackIsEmptyUnlessGiven() { QCOMPARE(jStr(json("{}")), QString()); }

    // No row has a real -1 as its result, which is what lets -1 mark the unreadable ones. A row
    // for the number -1 itself would be taken for "none".
    void intOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");  // -1 stands for none
        QTest::newRow("integer") << json("42") << qint64(42);
        QTest::newRow("fraction truncated") << json("2.9") << qint64(2);
        // Rounding down would give -3 here; dropping the fraction gives -2, just as 2.9 gives 2.
        QTest::newRow("negative toward zero") << json("-2.9") << qint64(-2);
        QTest::newRow("text") << json("\"1500\"") << qint64(1500);
        QTest::newRow("text trimmed") << json("\"  77 \"") << qint64(77);
        QTest::newRow("text fraction") << json("\"1.9\"") << qint64(1);
        // Text is read as a number in full, exponent and fraction included, so "1e3" is 1000 and
        // not 1, and "1.9" above is cut to 1.
        QTest::newRow("text exponent") << json("\"1e3\"") << qint64(1000);
        QTest::newRow("big integer kept exact") << json("9007199254740993") << qint64(9007199254740993LL);
        QTest::newRow("text no number") << json("\"abc\"") << qint64(-1);
        QTest::newRow("text empty") << json("\"\"") << qint64(-1);
        // Qt's own conversion from text to double accepts "inf" and "nan", so a successful
        // conversion is not enough: the result must also be finite.
        QTest::newRow("text infinity") << json("\"inf\"") << qint64(-1);
        QTest::newRow("text nan") << json("\"nan\"") << qint64(-1);
        // The largest qint64 is about 9.2e18. Converting a larger double is undefined behaviour in
        // C++, so the range has to be checked before the conversion.
        QTest::newRow("beyond 64 bits") << json("1e300") << qint64(-1);
        QTest::newRow("not finite") << QJsonValue(std::numeric_limits<double>::infinity()) << qint64(-1);
        // A bool is not counted as 0 or 1 here, although the opposite direction works: jBool below
        // reads the number 1 as true.
        QTest::newRow("bool") << json("true") << qint64(-1);
        QTest::newRow("null") << json("null") << qint64(-1);
        QTest::newRow("map") << json("{}") << qint64(-1);
        QTest::newRow("missing") << kMissing << qint64(-1);
    }
    void intOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, expected);
        const std::optional<qint64> read = jIntOrNull(value);
        if (expected == -1) {
            QVERIFY(!read.has_value());
            // jInt has to agree with jIntOrNull: where that gives nothing, jInt gives the caller's
            // fallback, or 0 when none is passed.
            QCOMPARE(jInt(value, 9), qint64(9));
            QCOMPARE(jInt(value), qint64(0));
        } else {
            QCOMPARE(read, std::optional<qint64>(expected));
            // The fallback 9 is passed here as well, to show that a readable value wins over it.
            QCOMPARE(jInt(value, 9), expected);
        }
    }

    // Anything unreadable becomes 0.0, so a caller of jDouble cannot tell a missing number from a
    // real zero.
    void doubleOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << json("1420.5") << 1420.5;
        QTest::newRow("integer") << json("3") << 3.0;
        QTest::newRow("text") << json("\"8.5\"") << 8.5;
        QTest::newRow("text trimmed") << json("\" 8.5 \"") << 8.5;
        // A decimal comma is not accepted. The text is refused as a whole and not cut to 8.
        QTest::newRow("text no number") << json("\"8,5\"") << 0.0;
        QTest::newRow("text infinity") << json("\"Infinity\"") << 0.0;
        QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << 0.0;
        QTest::newRow("infinity") << QJsonValue(-std::numeric_limits<double>::infinity()) << 0.0;
        QTest::newRow("bool") << json("true") << 0.0;
        QTest::newRow("missing") << kMissing << 0.0;
    }
    void doubleOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a small relative difference. Against an expected 0.0 that
        // tolerance is zero, so those rows need an exact 0.
        QCOMPARE(jDouble(value), expected);
    }

    // Numbers are true unless they are zero. Text is true only as "1" or "true" in either case, so
    // "yes" is false.
    void boolOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << json("true") << true;
        QTest::newRow("false") << json("false") << false;
        QTest::newRow("number 1") << json("1") << true;
        QTest::newRow("number -0.5") << json("-0.5") << true;
        QTest::newRow("number 0") << json("0") << false;
        // NaN compares unequal to 0, so a plain "not zero" test would call it true.
        QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << false;
        QTest::newRow("text 1") << json("\"1\"") << true;
        QTest::newRow("text TRUE") << json("\"TRUE\"") << true;
        QTest::newRow("text yes") << json("\"yes\"") << false;
        QTest::newRow("text 0") << json("\"0\"") << false;
        QTest::newRow("map") << json("{}") << false;
        QTest::newRow("missing") << kMissing << false;
    }
    void boolOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(jBool(value), expected);
    }

    void mapsAndLists() {
        QCOMPARE(jMap(json("{\"a\":1}")).value(QStringLiteral("a")).toInt(), 1);
        QVERIFY(jMap(json("[1]")).isEmpty());
        QVERIFY(jMap(kMissing).isEmpty());

        // Entries that are not objects (5, "x" and null) are left out without giving up the list,
        // and the other two keep their order.
        const QList<QJsonObject> maps = jMapList(json("[{\"n\":1}, 5, \"x\", null, {\"n\":2}]"));
        QCOMPARE(maps.size(), 2);
        QCOMPARE(maps.at(0).value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(maps.at(1).value(QStringLiteral("n")).toInt(), 2);
        // An object is not searched for a list inside it. The caller has to take "items" out
        // first.
        QVERIFY(jMapList(json("{\"items\":[]}")).isEmpty());

        // The 3 is dropped, not turned into "3" as jStr would do, and the empty text goes too:
        // five entries leave two.
        QCOMPARE(jStrList(json("[\"a.jpg\", \"\", 3, null, \"b.jpg\"]")),
                 QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QVERIFY(jStrList(json("\"a.jpg\"")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogJson)
#include "tst_catalog_json.moc"
