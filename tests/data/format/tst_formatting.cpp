// The Vietnamese number, money, size, clock and time forms, and the initials of a name, row by row.

#include "data/format/formatting.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace tavirelo;
using namespace Qt::StringLiterals;

// The functions under test take values and return text or numbers, with no state between calls. A
// function whose name ends in _data fills a table, and Qt Test runs the test of the same name once
// for each row; the column names must match the QFETCH variables exactly. Rows sit mostly on the
// edges where a form, a unit or a rounding changes.
class TestFormatting : public QObject {
    Q_OBJECT
private slots:
    // The result is a whole number of units of the last digit kept, so 37.25 to one digit is 373
    // tenths.
    void roundsHalvesAwayFromZeroOnTheExactValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("37.25 to one digit") << 37.25 << 1 << qint64(373);
        QTest::newRow("0.125 to two digits") << 0.125 << 2 << qint64(13);
        QTest::newRow("2.5") << 2.5 << 0 << qint64(3);
        QTest::newRow("-2.5") << -2.5 << 0 << qint64(-3);
        // The nearest double to 1.005 is slightly smaller than it, so the exact value lies under
        // the half and gives 100, not 101.
        QTest::newRow("1.005 is just below a half") << 1.005 << 2 << qint64(100);
        // The largest double below a half. Adding 0.5 to it gives exactly 1.0 in double
        // arithmetic, so rounding by adding and cutting off would answer 1.
        QTest::newRow("0.49999999999999994") << 0.49999999999999994 << 0 << qint64(0);
        QTest::newRow("tiny") << 1e-300 << 2 << qint64(0);
        // 2^53 + 1 has no double of its own: the literal already becomes 9007199254740992, which
        // must then pass through unchanged.
        QTest::newRow("large whole") << 9007199254740993.0 << 0 << qint64(9007199254740992);
        QTest::newRow("not a number") << std::nan("") << 1 << qint64(0);
        // A value too large for 64 bits stops at the limit, as converting it directly would be
        // undefined.
        QTest::newRow("saturates") << 1e300 << 0 << std::numeric_limits<qint64>::max();
    }
    void roundsHalvesAwayFromZeroOnTheExactValue() {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(qint64, expected);
        QCOMPARE(roundHalfAwayFromZero(value, digits), expected);
    }

    void decimals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("keepZeros");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << 2 << false << "3";
        QTest::newRow("a half") << 0.5 << 2 << false << "0,5";
        // The whole part is 0 and cannot carry a sign, so the minus has to come from the value
        // itself.
        QTest::newRow("below zero, above -1") << -0.25 << 2 << false << "-0,25";
        // The sign is decided after rounding: what becomes zero is written without a minus.
        QTest::newRow("rounds to minus zero") << -0.001 << 2 << false << "0";
        // Trailing zeros are dropped unless the third argument keeps them: 1.5 to two digits is
        // then 1,50.
        QTest::newRow("kept zeros") << 1.5 << 2 << true << "1,50";
        QTest::newRow("kept minus one") << -1.0 << 1 << true << "-1,0";
        QTest::newRow("no decimals") << 72.4 << 0 << false << "72";
    }
    void decimals() {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(bool, keepZeros);
        QFETCH(QString, text);
        QCOMPARE(formatDecimal(value, digits, keepZeros), text);
    }

    // Unlike the decimals above, these use a point and not a comma.
    void percentNumbers_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 40.0 << "40";
        QTest::newRow("one decimal") << 12.5 << "12.5";
        QTest::newRow("half rounds up") << 37.25 << "37.3";
        // Whether a decimal is shown depends on the value given, not on the rounded one: 12.04 is
        // not whole, so it becomes 12.0, while 40 stays 40.
        QTest::newRow("a fraction that rounds to whole keeps its decimal") << 12.04 << "12.0";
        // Values above 100 are not cut off.
        QTest::newRow("above the goal") << 130.0 << "130";
        QTest::newRow("not a number") << std::nan("") << "0";
    }
    void percentNumbers() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(formatPercentNumber(percent), text);
    }

    void thousandsAndMoney_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("thousands");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.000";
        QTest::newRow("1234567") << qint64(1234567) << "1.234.567";
        QTest::newRow("-1000") << qint64(-1000) << "-1.000";
        // The magnitude of this number does not fit in a signed 64-bit integer, so negating it
        // before grouping the digits would overflow.
        QTest::newRow("lowest 64-bit") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
    }
    void thousandsAndMoney() {
        QFETCH(qint64, n);
        QFETCH(QString, thousands);
        QCOMPARE(formatThousands(n), thousands);
        // Money is the same grouping with a space and the sign after it, so one table serves both
        // functions.
        QCOMPARE(formatVnd(n), thousands + QStringLiteral(" đ"));
    }

    void moneyOf199Thousand() { QCOMPARE(formatVnd(199000), QStringLiteral("199.000 đ")); }

    void bytes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0 B";
        // A negative size is shown as nothing rather than with a minus.
        QTest::newRow("-3") << qint64(-3) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1 KB";
        // Kilobytes have no decimals: 1535 / 1024 is just under 1.5 and gives 1, and the next row,
        // exactly 1.5, gives 2.
        QTest::newRow("1535") << qint64(1535) << "1 KB";
        QTest::newRow("1536") << qint64(1536) << "2 KB";
        // The unit is chosen from the raw count before rounding. One byte short of a megabyte is
        // still in kilobytes, and rounds to 1024 of them.
        QTest::newRow("1048575") << qint64(1048575) << "1024 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1 MB";
        QTest::newRow("1.5 MiB") << qint64(1572864) << "1,5 MB";
        QTest::newRow("1073741823") << qint64(1073741823) << "1024 MB";
        QTest::newRow("1073741824") << qint64(1073741824) << "1 GB";
        QTest::newRow("1.5 GiB") << qint64(1610612736) << "1,5 GB";
        // Gigabytes keep up to two decimals, where megabytes keep one. 1.125 is an exact half at
        // the second decimal and goes up to 1,13.
        QTest::newRow("1.125 GiB, a half, rounds up") << qint64(1207959552) << "1,13 GB";
    }
    void bytes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(formatBytes(bytes), expected);
    }

    void views_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("-5") << qint64(-5) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1 N";
        // View counts are cut off, not rounded: 1.099 thousand becomes 1,0 and loses its zero.
        QTest::newRow("1099") << qint64(1099) << "1 N";
        QTest::newRow("1500") << qint64(1500) << "1,5 N";
        // Cutting off also keeps a count from reaching the next unit early; rounding 999.999 would
        // give 1000 thousand.
        QTest::newRow("999999") << qint64(999999) << "999,9 N";
        QTest::newRow("1000000") << qint64(1000000) << "1 Tr";
        QTest::newRow("1.25 million") << qint64(1250000) << "1,2 Tr";
        QTest::newRow("1000000000") << qint64(1000000000) << "1 Tỷ";
        QTest::newRow("2.5 billion") << qint64(2500000000) << "2,5 Tỷ";
    }
    void views() {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(formatViews(count), expected);
    }

    // The same steps as the short form, with the unit written as a word and the noun after it, so
    // that it reads well aloud.
    void viewsSpoken_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0 lượt xem";
        QTest::newRow("1500") << qint64(1500) << "1,5 nghìn lượt xem";
        QTest::newRow("1000000") << qint64(1000000) << "1 triệu lượt xem";
        QTest::newRow("3.2 billion") << qint64(3200000000) << "3,2 tỷ lượt xem";
    }
    void viewsSpoken() {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(formatViewsSpoken(count), expected);
    }

    void clock_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a number") << std::nan("") << "00:00";
        // Infinity is not a usable length and is treated like a value that is not a number;
        // converting it to an integer would be undefined.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "00:00";
        QTest::newRow("-1") << -1.0 << "00:00";
        QTest::newRow("0") << 0.0 << "00:00";
        QTest::newRow("0.9") << 0.9 << "00:00";
        // Parts of a second are dropped, so the clock does not show a second before it has passed.
        QTest::newRow("59.9") << 59.9 << "00:59";
        QTest::newRow("3599") << 3599.0 << "59:59";
        // The hour appears only from 3600 seconds on and is not padded, while minutes and seconds
        // keep two digits.
        QTest::newRow("3600") << 3600.0 << "1:00:00";
        QTest::newRow("3661.5") << 3661.5 << "1:01:01";
        QTest::newRow("36000") << 36000.0 << "10:00:00";
    }
    void clock() {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(formatClock(seconds), expected);
    }

    void durationText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a number") << std::nan("") << "0 giây";
        QTest::newRow("-1") << -1.0 << "0 giây";
        QTest::newRow("0.4") << 0.4 << "0 giây";
        QTest::newRow("0.5") << 0.5 << "1 giây";
        QTest::newRow("45.4") << 45.4 << "45 giây";
        // Unlike the clock, this form rounds to whole seconds first: 59.5 becomes 60, and only
        // then is the unit chosen, which gives one minute.
        QTest::newRow("59.5") << 59.5 << "1 phút";
        // From a minute on the seconds are dropped, not rounded: 90 seconds is one minute, and
        // 3599 is 59.
        QTest::newRow("90") << 90.0 << "1 phút";
        QTest::newRow("3599") << 3599.0 << "59 phút";
        // An even hour is written without a minute part.
        QTest::newRow("3600") << 3600.0 << "1 giờ";
        QTest::newRow("3660") << 3660.0 << "1 giờ 1 phút";
        QTest::newRow("7199") << 7199.0 << "1 giờ 59 phút";
    }
    void durationText() {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(formatDurationText(seconds), expected);
    }

    void relative_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // Typed as qint64 so that the products in the rows match the column's type, which Qt Test
        // checks when a value is streamed in.
        constexpr qint64 minute = 60, hour = 3600, day = 86400;
        QTest::newRow("59 s") << qint64(59) << "Vừa xong";
        QTest::newRow("60 s") << qint64(60) << "1 phút trước";
        QTest::newRow("59 min 59 s") << 59 * minute + 59 << "59 phút trước";
        QTest::newRow("1 h") << hour << "1 giờ trước";
        QTest::newRow("23 h 59 min") << 23 * hour + 59 * minute << "23 giờ trước";
        QTest::newRow("24 h") << 24 * hour << "1 ngày trước";
        QTest::newRow("29 days") << 29 * day << "29 ngày trước";
        QTest::newRow("30 days") << 30 * day << "1 tháng trước";
        // Months are counted as 30 days and years as 365: 364 / 30 gives 12 whole months, so
        // twelve months can appear just before the first year.
        QTest::newRow("364 days") << 364 * day << "12 tháng trước";
        QTest::newRow("365 days") << 365 * day << "1 năm trước";
        QTest::newRow("729 days") << 729 * day << "1 năm trước";
        QTest::newRow("730 days") << 730 * day << "2 năm trước";
        // A time in the future, as when two clocks disagree, counts as just now instead of giving
        // a negative number.
        QTest::newRow("one hour ahead") << -hour << "Vừa xong";
    }
    void relative() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // The current time is passed in and fixed, so the rows do not depend on the day the test
        // runs.
        const QDateTime now = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(formatRelative(now.addSecs(-secondsAgo), now), expected);
    }

    void relativeComparesInstantsAcrossTimeZones() {
        const QDateTime now = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
        // 17:00 at seven hours ahead is 10:00 UTC, two hours before now. Comparing the clock faces
        // would place it five hours in the future.
        const QDateTime twoHoursAgoInHanoi(QDate(2024, 3, 10), QTime(17, 0), Qt::OffsetFromUTC, 7 * 3600);
        QCOMPARE(formatRelative(twoHoursAgoInHanoi, now), QStringLiteral("2 giờ trước"));
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // Only the first and the last word count, so the middle one is skipped, and extra spaces
        // make no empty words.
        QTest::newRow("spaces around and between") << u"  nguyễn  văn an "_s << u"NA"_s;
        QTest::newRow("one word") << u"an"_s << u"A"_s;
        // A name of nothing but white space is treated like an empty one and gets the question
        // mark.
        QTest::newRow("blanks") << u" \t "_s << u"?"_s;
        QTest::newRow("empty") << u""_s << u"?"_s;
        QTest::newRow("accented letters") << u"đỗ ánh"_s << u"ĐÁ"_s;
        // The first letter takes two UTF-16 units in a QString; taking a single QChar would cut it
        // in half.
        QTest::newRow("beyond the BMP") << u"𝒜lice bob"_s << u"𝒜B"_s;
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(initialsOf(name), initials);
    }

    void unitsFollowAnOrdinarySpace() {
        for (const QString& text : {formatVnd(1), formatBytes(5), formatViews(1500), formatDurationText(90)}) {
            // U+00A0 is the no-break space, which looks the same on screen; the text must hold the
            // ordinary one and none of the other.
            QVERIFY2(!text.contains(QChar(0x00A0)) && text.contains(QLatin1Char(' ')), qPrintable(text));
        }
    }
};

// No application object is made, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
