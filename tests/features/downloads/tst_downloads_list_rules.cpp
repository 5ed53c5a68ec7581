// The downloads lists' plain rules: the number texts, the status and watch lines, the queue order, the offer
// to download first, the finished downloads by title and the space verdict before queuing.

#include "features/downloads/downloads_list_rules.h"

#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo;
using namespace tavirelo::downloads;
using offline::OfflineStatus;
using namespace Qt::StringLiterals;

namespace {

// Defaults leave size and progress at zero, which the rules read as "size not known yet".
// createdAt is the same for all records made here, so no expected order in these tests can come
// from creation time, and meta stays empty until a test fills it.
OfflineItem record(const QString& episodeId, OfflineStatus status, qint64 size = 0, qint64 done = 0) {
    OfflineItem item;
    item.episodeId = episodeId;
    // Together with episode id "a" this gives the key "a_1080p" that the progress row in
    // queueLines_data carries.
    item.sourceId = u"1080p"_s;
    item.status = status;
    item.sizeBytes = size;
    item.downloadedBytes = done;
    item.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    return item;
}

// Builds on record() with the meta keys that grouping reads. completedDay is a day of February
// 2026, so it has to stay within 1 to 28 or the completion date becomes invalid.
OfflineItem finished(const QString& episodeId, const QString& movieId, const QString& title, const QString& episodeTitle,
                     int completedDay) {
    // 100 bytes in size and 0 downloaded: the expected group total of 200 for two episodes
    // therefore has to come from sizeBytes, not from downloadedBytes.
    OfflineItem item = record(episodeId, OfflineStatus::completed, 100);
    item.meta.insert(u"movieId"_s, movieId);
    item.meta.insert(u"movieTitle"_s, title);
    item.meta.insert(u"episodeTitle"_s, episodeTitle);
    item.completedAt = QDateTime(QDate(2026, 2, completedDay), QTime(0, 0), Qt::UTC);
    return item;
}

// Reduces items to their ids, so an order can be compared as a plain string list and a mismatch
// shows which id is out of place.
QStringList idsOf(const QList<OfflineItem>& items) {
    QStringList ids;
    for (const OfflineItem& item : items) ids.append(item.episodeId);
    return ids;
}

}  // namespace

// Qt Test pairs each slot with the "_data" slot of the same name: the table is filled first, then
// the test slot runs once per row. A new case is usually just a new row.
class TestDownloadsListRules : public QObject {
    Q_OBJECT

private slots:
    // The formatters run here, while the table is being built, so numberTexts() merely compares
    // two strings. A crash in a formatter would show up in this function, not in the row's own
    // run.
    void numberTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Zero and NaN both give an empty text, which lets a longer line leave the speed out.
        QTest::newRow("speed 0") << formatSpeed(0) << QString();
        QTest::newRow("speed NaN") << formatSpeed(nan) << QString();
        // 500 B/s is about 0.49 KB/s and would round to 0; a speed above zero shows at least 1 KB.
        QTest::newRow("speed 500") << formatSpeed(500) << u"1 KB/giây"_s;
        QTest::newRow("speed 2 MB drops ,0") << formatSpeed(2097152) << u"2 MB/giây"_s;
        // The decimal sign is a comma, as written in Vietnamese. Compare the row above, where
        // 2097152 is exactly 2 MB and the ",0" is dropped.
        QTest::newRow("speed 1.5 MB") << formatSpeed(1.5 * kMiB) << u"1,5 MB/giây"_s;
        QTest::newRow("speed 15 MB") << formatSpeed(15728640) << u"15 MB/giây"_s;
        // With nothing left there is no time to show, however fast the download is.
        QTest::newRow("eta nothing left") << formatEta(0, 1e9) << QString();
        QTest::newRow("eta no speed") << formatEta(100, nan) << QString();
        QTest::newRow("eta 59 s") << formatEta(59, 1) << u"còn dưới 1 phút"_s;
        // Minutes round up: 61 s at 1 B/s is 1.02 minutes and reads as 2. Below a full minute a
        // separate text is used, as in the 59 s row.
        QTest::newRow("eta 61 s") << formatEta(61, 1) << u"còn 2 phút"_s;
        QTest::newRow("eta 1 h") << formatEta(3600, 1) << u"còn 1 giờ"_s;
        // 3601 s rounds up to 61 minutes, then splits into 1 hour and 1 minute. Exactly 3600 s has
        // no minute part.
        QTest::newRow("eta 3601 s") << formatEta(3601, 1) << u"còn 1 giờ 1 phút"_s;
        // A total of 0 means unknown, so the done part stands alone, again with 1 KB as the least
        // amount shown.
        QTest::newRow("part without total") << formatPartOf(5, 0) << u"1 KB"_s;
        QTest::newRow("part MB") << formatPartOf(314572800, 734003200) << u"300 / 700 MB"_s;
        // The total picks the unit for both numbers: half a GB done is written as 0,5 rather than
        // 512 MB, so the unit appears once.
        QTest::newRow("part GB") << formatPartOf(536870912, 1610612736) << u"0,5 / 1,5 GB"_s;
        // Done is capped at the total, so 900 of 700 MB never shows as more than complete.
        QTest::newRow("part past total") << formatPartOf(900 * kMiB, 700 * kMiB) << u"700 / 700 MB"_s;
        // 400 MB are left at 2 MB/s, which is 200 s or 3.33 minutes, rounded up to 4.
        QTest::newRow("progress line") << progressLine(300 * kMiB, 700 * kMiB, 2 * kMiB) << u"300 / 700 MB · 2 MB/giây · còn 4 phút"_s;
    }
    void numberTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Each row pairs a stored item with the optional live progress and the reason the queue is
    // waiting. The rows show which of the three decides the text for a given status.
    void queueLines_data() {
        QTest::addColumn<OfflineItem>("item");
        QTest::addColumn<std::optional<DownloadProgress>>("progress");
        QTest::addColumn<QueueWait>("wait");
        QTest::addColumn<QString>("expected");
        const std::optional<DownloadProgress> none;
        // A queued item that carries an error is one waiting for another try. The line says so and
        // does not show the error text itself.
        OfflineItem retrying = record(u"a"_s, OfflineStatus::queued);
        retrying.errorMessage = u"Mất mạng"_s;
        // For a paused item the stored reason replaces the plain "paused" text, and the sizes are
        // left out even though both are known here.
        OfflineItem full = record(u"a"_s, OfflineStatus::paused, 700 * kMiB, 300 * kMiB);
        full.errorMessage = u"Hết chỗ trống"_s;
        OfflineItem failed = record(u"a"_s, OfflineStatus::failed);
        QTest::newRow("queued, size open") << record(u"a"_s, OfflineStatus::queued) << none << QueueWait::none << u"Đang chờ"_s;
        QTest::newRow("queued, retry") << retrying << none << QueueWait::none << u"Sẽ thử lại"_s;
        // The wait reason takes the place of the plain waiting text, and the bytes already stored
        // follow it because the size is known.
        QTest::newRow("queued, Wi-Fi")
            << record(u"a"_s, OfflineStatus::queued, 700 * kMiB, 300 * kMiB) << none << QueueWait::waitingWifi
            << u"Chờ Wi-Fi · 300 / 700 MB"_s;
        QTest::newRow("queued, window") << record(u"a"_s, OfflineStatus::queued) << none << QueueWait::waitingWindow
                                        << u"Chờ giờ tải ban đêm"_s;
        QTest::newRow("paused, size open") << record(u"a"_s, OfflineStatus::paused) << none << QueueWait::none << u"Đã tạm dừng"_s;
        QTest::newRow("paused with reason") << full << none << QueueWait::none << u"Hết chỗ trống"_s;
        // Without live progress the stored byte counts are used, and there is no speed or time
        // left to add.
        QTest::newRow("downloading without progress")
            << record(u"a"_s, OfflineStatus::downloading, 700 * kMiB, 300 * kMiB) << none << QueueWait::none << u"300 / 700 MB"_s;
        // The item itself has no size, so 300 / 700 MB can come from the progress alone. The
        // noNetwork wait is ignored because the item is already downloading.
        QTest::newRow("downloading, progress's size wins")
            << record(u"a"_s, OfflineStatus::downloading)
            << std::optional(DownloadProgress{u"a_1080p"_s, 300 * kMiB, 700 * kMiB, 2.0 * kMiB}) << QueueWait::noNetwork
            << u"300 / 700 MB · 2 MB/giây · còn 4 phút"_s;
        QTest::newRow("failed") << failed << none << QueueWait::none << u"Tải lỗi. Bấm để thử lại."_s;
        // downloadedBytes is 0 here, yet the full size is shown: a completed item is described by
        // sizeBytes.
        QTest::newRow("completed") << record(u"a"_s, OfflineStatus::completed, 700 * kMiB) << none << QueueWait::none << u"700 MB"_s;
    }
    void queueLines() {
        QFETCH(OfflineItem, item);
        QFETCH(std::optional<DownloadProgress>, progress);
        QFETCH(QueueWait, wait);
        QFETCH(QString, expected);
        QCOMPARE(queueLine(item, progress, wait), expected);
    }

    void watchTexts_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("watched");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below 10 s") << 9.0 << 0.0 << 1000.0 << u"chưa xem"_s;
        QTest::newRow("95 %") << 950.0 << 0.0 << 1000.0 << u"đã xem"_s;
        // Without a duration there is no percentage to work out, so even 500 s in counts as
        // unwatched.
        QTest::newRow("no duration") << 500.0 << 0.0 << 0.0 << u"chưa xem"_s;
        // 420 of 1000 s is 42 %. Had durationSec been used, 420 of 5000 would give about 8 %, so
        // this row tells the two apart.
        QTest::newRow("watched duration first") << 420.0 << 1000.0 << 5000.0 << u"xem dở 42%"_s;
    }
    void watchTexts() {
        QFETCH(double, position);
        QFETCH(double, watched);
        QFETCH(double, duration);
        QFETCH(QString, expected);
        OfflineItem item = record(u"a"_s, OfflineStatus::completed);
        item.meta.insert(u"positionSec"_s, position);
        // Zero in the table means the key is missing from meta, not that it is stored as 0.
        if (watched > 0) item.meta.insert(u"watchedDurationSec"_s, watched);
        if (duration > 0) item.meta.insert(u"durationSec"_s, duration);
        QCOMPARE(watchText(item), expected);
    }

    void queueOrderAndPrioritize() {
        const QList<OfflineItem> onlyDone = {record(u"d"_s, OfflineStatus::completed)};
        QVERIFY(sortQueue(onlyDone).isEmpty());

        // The statuses are mixed on purpose of the expected order: running, queued, paused,
        // failed, with the completed one dropped. q1 and q2 have equal creation times and keep
        // their order in the list.
        const QList<OfflineItem> store = {record(u"f"_s, OfflineStatus::failed), record(u"q1"_s, OfflineStatus::queued),
                                          record(u"p"_s, OfflineStatus::paused), record(u"d"_s, OfflineStatus::completed),
                                          record(u"q2"_s, OfflineStatus::queued), record(u"r"_s, OfflineStatus::downloading)};
        QCOMPARE(idsOf(sortQueue(store)), (QStringList{u"r"_s, u"q1"_s, u"q2"_s, u"p"_s, u"f"_s}));

        const QList<OfflineItem> idle = {record(u"q1"_s, OfflineStatus::queued), record(u"q2"_s, OfflineStatus::queued),
                                         record(u"p"_s, OfflineStatus::paused)};
        QVERIFY(!canPrioritize(idle[0], {idle[0]}));  // the only queued one, nothing running
        QVERIFY(!canPrioritize(idle[0], idle));       // already the next to run
        // q1 stands ahead of q2 in the queue, so moving q2 to the front changes something.
        QVERIFY(canPrioritize(idle[1], idle));
        QVERIFY(!canPrioritize(idle[2], idle));       // paused
        // Something running anywhere in the list, even after it.
        QVERIFY(canPrioritize(store[1], store));
    }

    // Groups come newest first by their latest completion: m3 on day 9, m1 on day 3, m2 on day 2.
    // If m1 were judged by its earliest episode, day 1, it would fall behind m2. The queued record
    // belongs to no group.
    void groupsOfFinished() {
        const QList<OfflineItem> records = {
            finished(u"e10"_s, u"m1"_s, u"Đấu Phá"_s, u"Tập 10"_s, 3), finished(u"e9"_s, u"m1"_s, u"Đấu Phá"_s, u"Tập 9"_s, 1),
            finished(u"x1"_s, u"m2"_s, u"Đấu Phá"_s, u"Tập 1"_s, 2), record(u"q"_s, OfflineStatus::queued),
            finished(u"n1"_s, u"m3"_s, u"Mới nhất"_s, u"Tập 1"_s, 9)};
        const QList<MovieGroup> groups = groupDone(records);
        // Stops the test on a wrong count, so the indexes below stay within the list.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].title, u"Mới nhất"_s);
        QCOMPARE(idsOf(groups[1].items), (QStringList{u"e9"_s, u"e10"_s}));  // by number, not as texts
        QCOMPARE(groups[1].totalBytes(), 200);
        QCOMPARE(groups[2].title, u"Đấu Phá"_s);  // another movieId, the same title: a group of its own
        QCOMPARE(idsOf(groups[2].items), (QStringList{u"x1"_s}));
    }

    // The first run of digits counts, so a range such as 3 - 4 gives 3. No digits, or a number of
    // twenty digits that fits no 64-bit integer, gives no number at all instead of a wrong one.
    void episodeNumbers() {
        QCOMPARE(episodeNumber(u"Tập 12"_s), 12);
        QCOMPARE(episodeNumber(u"Tập 3 - 4"_s), 3);
        QCOMPARE(episodeNumber(u"Ngoại truyện"_s), std::nullopt);
        QCOMPARE(episodeNumber(u"Tập 99999999999999999999"_s), std::nullopt);
    }

    // An empty "free" means the space could not be read. "need" is the total for all chosen
    // episodes, while "per" is the size of one and may be 0 when unknown.
    void verdicts_data() {
        QTest::addColumn<qint64>("per");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<qint64>>("free");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<qint64>("need");
        QTest::addColumn<StorageTone>("tone");
        QTest::addColumn<bool>("blocks");
        QTest::addColumn<QString>("message");
        const qint64 per = 3 * kGiB;
        // The empty choice is checked before the unread space: it blocks, though unread space
        // alone does not.
        QTest::newRow("count 0 blocks even unread") << per << 0 << std::optional<qint64>() << 0LL << 0LL << StorageTone::unknown
                                                    << true << u"Chọn ít nhất một tập để tải."_s;
        QTest::newRow("unread does not block")
            << per << 1 << std::optional<qint64>() << 0LL << per << StorageTone::unknown << false
            << u"Không đọc được chỗ trống của nơi lưu. Nếu hết chỗ giữa chừng, app sẽ tạm dừng và báo."_s;
        // 20 GB less 6 leaves 14, room for four more episodes of 3 GB.
        QTest::newRow("ok") << per << 2 << std::optional<qint64>(20 * kGiB) << 0LL << 6 * kGiB << StorageTone::ok << false
                            << u"Đủ chỗ. Tải xong vẫn đủ thêm khoảng 4 tập."_s;
        QTest::newRow("warn") << per << 1 << std::optional<qint64>(8 * kGiB) << 0LL << per << StorageTone::warn << false
                              << u"Tải xong chỉ đủ thêm khoảng 1 tập. Nên xóa bớt tập đã xem."_s;
        // 3.5 GB less 3 leaves 0.5, under the 1 GB kept for the device. The storage name is passed
        // with a capital and appears in lower case inside the sentence.
        QTest::newRow("block") << per << 1 << std::optional<qint64>(7 * kGiB / 2) << 0LL << per << StorageTone::block << true
                               << u"Không đủ chỗ: cần 3,0 GB và giữ lại 1 GB cho máy, bộ nhớ trong chỉ còn 3,5 GB. "
                                  u"Bỏ bớt tập, chọn nơi lưu khác hoặc xóa tập đã xem."_s;
        // The limit is inclusive: 4 less 3 leaves exactly the 1 GB to be kept, which warns but
        // does not block.
        QTest::newRow("exactly 1 GB left") << per << 1 << std::optional<qint64>(4 * kGiB) << 0LL << per << StorageTone::warn
                                           << false << u"Tải xong chỉ đủ thêm khoảng 0 tập. Nên xóa bớt tập đã xem."_s;
        // 20 GB less 10 pending and 3 needed leaves 7, room for two more at 3 GB each. The size
        // per episode is 0 here, so that count cannot be worked out from it.
        QTest::newRow("pending taken off, no size")
            << 0LL << 1 << std::optional<qint64>(20 * kGiB) << 10 * kGiB << per << StorageTone::ok << false
            << u"Đủ chỗ. Tải xong vẫn đủ thêm khoảng 2 tập. Đã trừ 10,0 GB của các tập đang chờ tải."_s;
    }
    void verdicts() {
        QFETCH(qint64, per);
        QFETCH(int, count);
        QFETCH(std::optional<qint64>, free);
        QFETCH(qint64, pending);
        QFETCH(qint64, need);
        QFETCH(StorageTone, tone);
        QFETCH(bool, blocks);
        QFETCH(QString, message);
        const StorageVerdict verdict = storageVerdict(per, count, free, u"Bộ nhớ trong"_s, pending, need);
        QCOMPARE(verdict.tone, tone);
        QCOMPARE(verdict.blocks, blocks);
        QCOMPARE(verdict.message, message);
        // The space left afterwards is given when the free space is known and something is chosen.
        // A blocking verdict still carries it, as in the 3.5 GB row.
        QCOMPARE(verdict.bytesAfter.has_value(), free.has_value() && count > 0);
    }
};

QTEST_GUILESS_MAIN(TestDownloadsListRules)
#include "tst_downloads_list_rules.moc"
