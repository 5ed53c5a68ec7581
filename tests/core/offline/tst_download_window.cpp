// The daily download window in a fixed time zone (UTC+7, no summer time): which local times it holds, its
// next boundaries, its JSON form and its label.

#include "core/offline/download_window.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

#include <ctime>

using namespace tavirelo::offline;

namespace {

// Yields a local-time value, since the format carries no zone. What it stands for in UTC therefore
// depends on the zone set in initTestCase().
QDateTime local(const QString& text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

class TestDownloadWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other slots. If the offset check fails, QtTest runs none of them, so a
    // machine without this zone's data can't give misleading results.
    void initTestCase() {
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        // Changing TZ alone may leave the C runtime on the zone it has already read; tzset() makes
        // it read the variable again.
        tzset();
        QCOMPARE(local(QStringLiteral("2026-03-01 12:00:00")).offsetFromUtc(), 7 * 3600);
    }

    void containsLocalTimes_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("inside");
        // Bounds are minutes after midnight: 1320 is 22 * 60 and 360 is 6 * 60. The start lies
        // after the end, so this window runs across midnight. The start belongs to the window and
        // the end does not.
        QTest::newRow("night 23:30") << 1320 << 360 << "23:30:00" << true;
        QTest::newRow("night 05:59:59") << 1320 << 360 << "05:59:59" << true;
        QTest::newRow("night 06:00") << 1320 << 360 << "06:00:00" << false;
        QTest::newRow("night 21:59") << 1320 << 360 << "21:59:59" << false;
        QTest::newRow("night 22:00") << 1320 << 360 << "22:00:00" << true;
        QTest::newRow("day 01:00") << 60 << 120 << "01:00:00" << true;
        QTest::newRow("day 01:59") << 60 << 120 << "01:59:00" << true;
        QTest::newRow("day 02:00") << 60 << 120 << "02:00:00" << false;
        // 03:00 is minute 180, far from minute 600, so true here means that a window without
        // length holds the whole day.
        QTest::newRow("empty window holds") << 600 << 600 << "03:00:00" << true;
        // The last valid minute is 1439. A bound outside the day also makes contains() answer
        // true.
        QTest::newRow("out of range holds") << 1440 << 10 << "03:00:00" << true;
    }
    void containsLocalTimes() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, time);
        QFETCH(bool, inside);
        // The parentheses around the braces keep the macro from splitting its arguments at the
        // comma between start and end.
        QCOMPARE(DownloadWindow({start, end}).contains(local(QStringLiteral("2026-03-01 ") + time)), inside);
        // The same instant given in UTC is judged by its local time.
        QCOMPARE(DownloadWindow({start, end}).contains(local(QStringLiteral("2026-03-01 ") + time).toUTC()), inside);
    }

    void nextBoundaries() {
        const DownloadWindow night{1320, 360};
        // Inside the window the next boundary is its end; outside, as at 12:00 below, it is its
        // start.
        QCOMPARE(night.nextBoundary(local(QStringLiteral("2026-03-01 23:30:00"))), local(QStringLiteral("2026-03-02 06:00:00")));
        QCOMPARE(night.nextBoundary(local(QStringLiteral("2026-03-01 12:00:00"))), local(QStringLiteral("2026-03-01 22:00:00")));
        // The next start is strictly later than the given time: asked at 22:00 sharp, it is
        // tomorrow's.
        QCOMPARE(night.nextStart(local(QStringLiteral("2026-03-01 22:00:00"))), local(QStringLiteral("2026-03-02 22:00:00")));
        QCOMPARE(night.nextBoundary(local(QStringLiteral("2026-03-01 22:00:00"))), local(QStringLiteral("2026-03-02 06:00:00")));
        // Month and year roll over.
        QCOMPARE(night.nextEnd(local(QStringLiteral("2026-12-31 23:00:00"))), local(QStringLiteral("2027-01-01 06:00:00")));
    }

    void readsJson_data() {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<QString>("window");  // label, or empty for none
        const auto object = [](QJsonValue start, QJsonValue end) {
            return QJsonValue(QJsonObject{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
        };
        // 1320.9 is cut to 1320, not rounded to 1321, hence 22:00.
        QTest::newRow("fractions cut") << object(1320.9, 360) << "22:00–6:00";
        QTest::newRow("start equals end") << object(600, 600) << "";
        // Reading is stricter than contains(): bounds that would hold every time when built
        // directly give no window from JSON.
        QTest::newRow("1440") << object(1440, 10) << "";
        QTest::newRow("negative") << object(-1, 10) << "";
        QTest::newRow("text") << object(QStringLiteral("1320"), 360) << "";
        QTest::newRow("missing end") << QJsonValue(QJsonObject{{QStringLiteral("start"), 60}}) << "";
        QTest::newRow("list") << QJsonValue(QJsonArray{1320, 360}) << "";
    }
    void readsJson() {
        QFETCH(QJsonValue, json);
        QFETCH(QString, window);
        const std::optional<DownloadWindow> read = DownloadWindow::fromJson(json);
        // A null QString equals an empty one, so rows without a window expect "".
        QCOMPARE(read ? read->label() : QString(), window);
        if (read) QCOMPARE(DownloadWindow::fromJson(read->toJson()), read);
    }

    void labels() {
        // Hours are written without a leading zero, minutes with two digits: 600 gives 10:00, and
        // 5 gives 0:05.
        QCOMPARE(DownloadWindow({60, 600}).label(), QStringLiteral("1:00–10:00"));
        QCOMPARE(DownloadWindow({5, 1380}).toString(), QStringLiteral("DownloadWindow(0:05–23:00)"));
    }
};

QTEST_GUILESS_MAIN(TestDownloadWindow)
#include "tst_download_window.moc"
