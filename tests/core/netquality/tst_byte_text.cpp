/*
 * Checks the text for a byte count, which uses steps of 1000, whole numbers up to megabytes and a
 * decimal comma for small gigabyte values.
 */
#include "core/netquality/byte_text.h"

#include <QtTest/QtTest>

using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;

class TestByteText : public QObject {
    Q_OBJECT

private slots:
    void decimalUnits_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0 B"_s;
        QTest::newRow("999") << qint64(999) << u"999 B"_s;
        QTest::newRow("1000") << qint64(1000) << u"1 KB"_s;
        QTest::newRow("1499") << qint64(1499) << u"1 KB"_s;
        // Halves round up: 1.5 becomes 2, while 1.499 above becomes 1.
        QTest::newRow("1500") << qint64(1500) << u"2 KB"_s;
        // The unit is chosen before rounding: 999.999 KB rounds to 1000 but does not move on to
        // MB.
        QTest::newRow("999999") << qint64(999999) << u"1000 KB"_s;
        QTest::newRow("1e6") << qint64(1000000) << u"1 MB"_s;
        QTest::newRow("1e9") << qint64(1000000000) << u"1,0 GB"_s;
        QTest::newRow("2.36e9") << qint64(2360000000) << u"2,4 GB"_s;
        // From 10 GB on the decimal is dropped.
        QTest::newRow("1e10") << qint64(10000000000) << u"10 GB"_s;
        QTest::newRow("negative") << qint64(-5) << u"-5 B"_s;
    }
    void decimalUnits() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatBytesVi(bytes), text);
    }
};

QTEST_MAIN(TestByteText)
#include "tst_byte_text.moc"
