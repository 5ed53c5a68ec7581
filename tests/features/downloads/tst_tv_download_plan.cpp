// The TV's download planning: the verdict per storage location, the choice among them, which watched episodes
// make room, the space summary and its alert, and the TV list's lines.

#include "features/downloads/tv/tv_download_plan.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::tv;
using offline::OfflineStatus;
using offline::StorageKind;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Multiplied as qint64, so sizes such as 50 * kGiB stay in 64 bits instead of overflowing int.
constexpr qint64 kGiB = 1024 * kMiB;

// A nullopt free space stands for a location whose room could not be read, which the planner
// treats differently from zero.
StorageLocation internalAt(const QString& path, std::optional<qint64> free) {
    return StorageLocation{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, path, free};
}

StorageLocation cardAt(const QString& id, const QString& path, std::optional<qint64> free) {
    return StorageLocation{id, StorageKind::sdCard, u"Thẻ nhớ"_s, path, free};
}

// All records share one source and one creation time, so results can only differ through the
// arguments. The default of zero bytes done suits records that have not started.
OfflineItem record(const QString& episodeId, OfflineStatus status, const QString& dir, qint64 size, qint64 done = 0) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = u"2160p"_s;
    item.dirPath = dir;
    item.status = status;
    item.sizeBytes = size;
    item.downloadedBytes = done;
    item.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    return item;
}

// Complete in size, seen to 1400 of 1440 seconds and owned by u-minh. The day in December sets
// when it finished, which decides the order of deletion.
OfflineItem watchedRecord(const QString& episodeId, const QString& dir, qint64 size, int finishedDay) {
    OfflineItem item = record(episodeId, OfflineStatus::completed, dir, size, size);
    item.meta.insert(u"positionSec"_s, 1400);
    item.meta.insert(u"durationSec"_s, 1440);
    item.completedAt = QDateTime(QDate(2026, 12, finishedDay), QTime(20, 0), Qt::UTC);
    item.meta.insert(u"userId"_s, u"u-minh"_s);
    return item;
}

// Keeps the order, so comparing the ids also checks how the records were sorted.
QStringList idsOf(const QList<OfflineItem>& records) {
    QStringList ids;
    for (const OfflineItem& item : records) ids.append(item.episodeId);
    return ids;
}

const QString kInternal = u"/storage/emulated/0/offline"_s;

}  // namespace

// No engine, store or window is involved: each test hands records and locations to the planning
// functions and compares what they return.
class TestTvDownloadPlan : public QObject {
    Q_OBJECT

private slots:
    // Available is the free space less the pending bytes, never below zero. The episode fits when
    // at least 1 GiB remains after it, and the further episodes are the rest above that gigabyte
    // divided by the typical size, rounded down.
    void onePlan_data() {
        QTest::addColumn<qint64>("typical");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<TvPlanTone>("tone");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<QString>("message");
        // 11 - 3 leaves 8 GiB; less the kept one, 7 / 3 gives 2 more episodes, enough for the ok
        // tone.
        QTest::newRow("two more") << 3 * kGiB << 3 * kGiB << 11 * kGiB << qint64(0) << true << TvPlanTone::ok
                                  << 11 * kGiB << u"Tải xong còn 8,0 GB, đủ thêm khoảng 2 tập"_s;
        // 8 - 3 leaves 5 GiB; 4 / 3 gives 1 more, which already warns.
        QTest::newRow("one more") << 3 * kGiB << 3 * kGiB << 8 * kGiB << qint64(0) << true << TvPlanTone::warn
                                  << 8 * kGiB << u"Tải xong còn 5,0 GB, chỉ đủ thêm khoảng 1 tập nữa"_s;
        // 4 - 3 leaves exactly 1 GiB, so the limit itself still fits, with nothing over for
        // another episode.
        QTest::newRow("exactly the kept gigabyte left")
            << 3 * kGiB << 3 * kGiB << 4 * kGiB << qint64(0) << true << TvPlanTone::warn << 4 * kGiB
            << u"Tải xong còn 1,0 GB, không đủ thêm tập nào nữa"_s;
        QTest::newRow("one byte short") << 3 * kGiB << 3 * kGiB << 4 * kGiB - 1 << qint64(0) << false
                                        << TvPlanTone::block << 4 * kGiB - 1
                                        << u"Không đủ chỗ: cần 3,0 GB và giữ lại 1 GB cho hệ thống"_s;
        // 2 - 5 would be negative, so the available space is held at zero.
        QTest::newRow("pending above the free space") << 3 * kGiB << 3 * kGiB << 2 * kGiB << 5 * kGiB << false
                                                      << TvPlanTone::block << qint64(0)
                                                      << u"Không đủ chỗ: cần 3,0 GB và giữ lại 1 GB cho hệ thống"_s;
        // 11 GiB less 3 pending is 8, so the verdict is the same as for 8 GiB with nothing
        // pending.
        QTest::newRow("pending counts") << 3 * kGiB << 3 * kGiB << 11 * kGiB << 3 * kGiB << true << TvPlanTone::warn
                                        << 8 * kGiB << u"Tải xong còn 5,0 GB, chỉ đủ thêm khoảng 1 tập nữa"_s;
        // A zero size needs nothing, so 1 GiB free just passes; the zero typical size must still
        // give a message, with no further episodes promised.
        QTest::newRow("size unknown") << qint64(0) << qint64(0) << kGiB << qint64(0) << true << TvPlanTone::warn << kGiB
                                      << u"Tải xong còn 1,0 GB, không đủ thêm tập nào nữa"_s;
    }
    void onePlan() {
        QFETCH(qint64, typical);
        QFETCH(qint64, needed);
        QFETCH(qint64, free);
        QFETCH(qint64, pending);
        QFETCH(bool, fits);
        QFETCH(TvPlanTone, tone);
        QFETCH(qint64, available);
        QFETCH(QString, message);
        const TvLocationPlan plan =
            planLocation(typical, needed, internalAt(kInternal, free), u"Bộ nhớ trong của TV"_s, pending, u"Bộ nhớ trong"_s);
        QCOMPARE(plan.fits, fits);
        QCOMPARE(plan.tone, tone);
        QCOMPARE(plan.message, message);
        QCOMPARE(plan.availableBytes, std::optional<qint64>(available));
        // Unlike the available space, the remainder is not held at zero: with pending above the
        // free space it is 0 - 3, that is -3 GiB.
        QCOMPARE(plan.remainingBytes, std::optional<qint64>(available - needed));
    }

    // Needing 50 GiB with 9 GiB pending would block any small location, but without a free figure
    // nothing can be compared, so the plan fits and carries no numbers.
    void unknownFreeSpaceFitsWithoutFigures() {
        const StorageLocation location = internalAt(kInternal, std::nullopt);
        const TvLocationPlan plan = planLocation(3 * kGiB, 50 * kGiB, location, u"a"_s, 9 * kGiB, u"b"_s);
        QVERIFY(plan.fits);
        QCOMPARE(plan.tone, TvPlanTone::unknown);
        QCOMPARE(plan.message, u"Không đọc được chỗ trống. Nếu hết chỗ giữa chừng, app sẽ tạm dừng và báo."_s);
        QVERIFY(!plan.availableBytes && !plan.remainingBytes);
        const TvSpaceSummary summary = tvSpaceSummary({}, location);
        QCOMPARE(summary.level, TvSpaceLevel::unknown);
        QCOMPARE(summary.episodes, 0);
        QCOMPARE(summary.freeLine(), u"Chưa đọc được chỗ trống"_s);
        // Without a reading there is nothing to warn about, so no alert is made.
        QVERIFY(!tvSpaceAlert(summary, location, false));
    }

    // A folder belongs to a location when it is the same folder or lies below it, with both kinds
    // of slash treated alike and a closing one ignored.
    void locationMembership_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("on");
        QTest::newRow("the folder itself") << u"D:\\offline"_s << u"D:\\offline"_s << true;
        QTest::newRow("backslash subfolder of a slash path") << u"/mnt/usb/offline"_s << u"\\mnt\\usb\\offline\\phim1"_s << true;
        QTest::newRow("location ending in a backslash") << u"D:\\offline\\"_s << u"D:/offline/phim1"_s << true;
        // Begins with the location's text, so a plain prefix test would wrongly accept it; the
        // match has to end at a folder boundary.
        QTest::newRow("sibling with a longer name") << u"/mnt/usb/offline"_s << u"/mnt/usb/offline2/phim1"_s << false;
        // Upper and lower case are kept apart.
        QTest::newRow("case differs") << u"/mnt/usb/offline"_s << u"/mnt/usb/Offline/phim1"_s << false;
    }
    void locationMembership() {
        QFETCH(QString, location);
        QFETCH(QString, folder);
        QFETCH(bool, on);
        QCOMPARE(itemOnLocation(record(u"e1"_s, OfflineStatus::completed, folder, kGiB), cardAt(u"sd:x"_s, location, kGiB)),
                 on);
    }

    // Pending bytes come from queued and downloading records on the location, each counting its
    // size less what is already there. The typical size comes from finished records wherever they
    // are stored.
    void pendingAndTypicalSizes() {
        const QString usb = u"/mnt/usb/offline"_s;
        const QList<OfflineItem> records{
            record(u"q1"_s, OfflineStatus::queued, usb + u"/a"_s, 3 * kGiB, kGiB),
            record(u"d1"_s, OfflineStatus::downloading, usb, 2 * kGiB, 500 * kMiB),
            record(u"over"_s, OfflineStatus::downloading, usb, kGiB, 2 * kGiB),
            record(u"p1"_s, OfflineStatus::paused, usb, 5 * kGiB),
            record(u"elsewhere"_s, OfflineStatus::queued, kInternal, 7 * kGiB),
            record(u"c1"_s, OfflineStatus::completed, usb, 2 * kGiB, 2 * kGiB),
            record(u"c2"_s, OfflineStatus::completed, kInternal, 3 * kGiB + 1, 3 * kGiB + 1),
            record(u"c0"_s, OfflineStatus::completed, kInternal, 0),
        };
        const StorageLocation location = cardAt(u"sd:usb"_s, usb, 20 * kGiB);
        // q1 still needs 3 - 1 = 2 GiB and d1 2048 - 500 = 1548 MiB. The record with more bytes
        // than its size adds zero rather than lowering the sum; the paused one and the one stored
        // elsewhere are left out.
        QCOMPARE(pendingBytesOn(records, location), 2 * kGiB + 1548 * kMiB);
        // Passing a record's id leaves it out of the sum, so the 2 GiB of q1 disappear.
        QCOMPARE(pendingBytesOn(records, location, records.first().id()), 1548 * kMiB);
        // The mean of 2 GiB and 3 GiB plus one byte, rounded down. The finished record of size
        // zero is left out, or the divisor would be 3.
        QCOMPARE(typicalEpisodeBytes(records), (5 * kGiB + 1) / 2);
        // q1 has not finished, so the fallback in the second argument is used.
        QCOMPARE(typicalEpisodeBytes({records[0]}, 2 * kGiB), 2 * kGiB);
        // With nothing finished and a fallback of zero the result is still 3 GiB, never zero.
        QCOMPARE(typicalEpisodeBytes({records[0]}, 0), 3 * kGiB);
        // The new episode's size stands in for the typical size when nothing has finished.
        const QList<TvLocationPlan> plans = planLocations(8 * kGiB, {records[0]}, {cardAt(u"sd:usb"_s, usb, 26 * kGiB)});
        // 26 GiB less 2 pending is 24, and 24 - 8 leaves 16. Above the kept gigabyte, 15 / 8 gives
        // one more; a typical size of 3 GiB would have given five.
        QCOMPARE(plans.first().message, u"Tải xong còn 16,0 GB, chỉ đủ thêm khoảng 1 tập nữa"_s);
    }

    // Only removable locations are numbered, in list order: the internal storage in the middle
    // takes no number, the first drive shows none and the next ones are 2 and 3.
    void locationNames() {
        const QList<StorageLocation> locations{cardAt(u"sd:a"_s, u"/a"_s, kGiB), internalAt(kInternal, kGiB),
                                               cardAt(u"sd:b"_s, u"/b"_s, kGiB), cardAt(u"sd:c"_s, u"/c"_s, kGiB)};
        QStringList names;
        QStringList shorts;
        for (const StorageLocation& location : locations) {
            const int index = removableIndexOf(locations, location);
            names.append(tvLocationName(location, index));
            shorts.append(tvLocationShort(location, index));
        }
        QCOMPARE(names, (QStringList{u"Ổ USB / thẻ nhớ"_s, u"Bộ nhớ trong của TV"_s, u"Ổ USB / thẻ nhớ 2"_s,
                                     u"Ổ USB / thẻ nhớ 3"_s}));
        QCOMPARE(shorts, (QStringList{u"Ổ USB / thẻ nhớ"_s, u"Bộ nhớ trong"_s, u"Ổ USB / thẻ nhớ 2"_s,
                                      u"Ổ USB / thẻ nhớ 3"_s}));
        // A drive that is not in the list gets index 1, and so does the internal storage below,
        // which gives a name without a number.
        QCOMPARE(removableIndexOf(locations, cardAt(u"sd:gone"_s, u"/g"_s, kGiB)), 1);
        QCOMPARE(removableIndexOf({internalAt(kInternal, kGiB)}, internalAt(kInternal, kGiB)), 1);
    }

    // The preferred plan must fit: the saved one if it does, otherwise the one with the most room.
    // The primary plan need not fit: it is the saved one, or the first in the list when nothing is
    // saved.
    void choosingALocation_data() {
        QTest::addColumn<QList<qint64>>("free");
        QTest::addColumn<QString>("savedFolder");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("primary");
        // Locations l0, l1, l2 at /l0, /l1, /l2; the episode takes 3 GiB.
        QTest::newRow("saved fits") << QList<qint64>{20 * kGiB, 6 * kGiB, 30 * kGiB} << u"/l1"_s << u"l1"_s << u"l1"_s;
        // l1 has 2 GiB where 3 + 1 are needed, so the preference moves to l2, while l1 remains the
        // primary one.
        QTest::newRow("saved full: the most room")
            << QList<qint64>{20 * kGiB, 2 * kGiB, 30 * kGiB} << u"/l1"_s << u"l2"_s << u"l1"_s;
        QTest::newRow("ties keep the earlier") << QList<qint64>{9 * kGiB, 30 * kGiB, 30 * kGiB} << QString() << u"l1"_s
                                               << u"l0"_s;
        // Even 3 GiB is too little because of the kept gigabyte, so there is no preferred plan;
        // the empty string stands for that.
        QTest::newRow("nothing fits") << QList<qint64>{kGiB, 2 * kGiB, 3 * kGiB} << u"/l2"_s << QString() << u"l2"_s;
        // A free space of -1 is turned into nullopt below. l1 is too small, and of the two unknown
        // ones the earlier wins.
        QTest::newRow("unknown space fits, ranked last")
            << QList<qint64>{-1, 2 * kGiB, -1} << u"/l1"_s << u"l0"_s << u"l1"_s;
    }
    void choosingALocation() {
        QFETCH(QList<qint64>, free);
        QFETCH(QString, savedFolder);
        QFETCH(QString, preferred);
        QFETCH(QString, primary);
        QList<StorageLocation> locations;
        for (int i = 0; i < free.size(); ++i) {
            const QString id = u"l"_s + QString::number(i);
            locations.append(cardAt(id, u"/"_s + id, free[i] < 0 ? std::nullopt : std::optional<qint64>(free[i])));
        }
        const QList<TvLocationPlan> plans = planLocations(3 * kGiB, {}, locations);
        // An empty column means that no folder is saved, passed on as nullopt rather than as an
        // empty path.
        const std::optional<QString> saved = savedFolder.isEmpty() ? std::nullopt : std::optional<QString>(savedFolder);
        const std::optional<TvLocationPlan> best = preferredPlan(plans, saved, std::nullopt);
        QCOMPARE(best ? best->location.id : QString(), preferred);
        QCOMPARE(primaryPlan(plans, saved, std::nullopt)->location.id, primary);
        // The storage id alone is enough to find the saved location when no folder is given.
        QCOMPARE(primaryPlan(plans, std::nullopt, u"l2"_s)->location.id, u"l2"_s);
        // No locations means no plan at all, so callers have to check the result before using it.
        QVERIFY(!primaryPlan({}, saved, std::nullopt));
    }

    // Two steps: watchedOn gathers the account's finished and watched records on one location, the
    // earliest finished first, and pickWatchedToFree takes from the front of that list until the
    // episode fits.
    void watchedEpisodesToFree() {
        const QString usb = u"/mnt/usb/offline"_s;
        OfflineItem halfSeen = record(u"half"_s, OfflineStatus::completed, usb, 2 * kGiB, 2 * kGiB);
        // 600 of 1440 seconds is under half, so this one is finished downloading but not watched.
        halfSeen.meta.insert(u"positionSec"_s, 600);
        halfSeen.meta.insert(u"durationSec"_s, 1440);
        OfflineItem seenByShare = watchedRecord(u"share"_s, usb, kGiB, 9);
        seenByShare.meta.insert(u"watchedDurationSec"_s, 1400);
        // Another account's watched episode stays, the oldest though it is.
        OfflineItem theirs = watchedRecord(u"theirs"_s, usb, 4 * kGiB, 1);
        theirs.meta.insert(u"userId"_s, u"u-khac"_s);
        const QList<OfflineItem> records{watchedRecord(u"new"_s, usb, 3 * kGiB, 10), watchedRecord(u"old"_s, usb, 2 * kGiB, 2),
                                         halfSeen, watchedRecord(u"other"_s, kInternal, 5 * kGiB, 1), seenByShare, theirs};
        const QList<OfflineItem> watched = watchedOn(records, cardAt(u"sd:usb"_s, usb, 0), u"u-minh"_s);
        // Finished on days 2, 9 and 10, not in the order they were given. The record on the
        // internal storage is left out although it finished on day 1.
        QCOMPARE(idsOf(watched), (QStringList{u"old"_s, u"share"_s, u"new"_s}));
        // Without an account nothing may be offered for deletion.
        QVERIFY(watchedOn(records, cardAt(u"sd:usb"_s, usb, 0), QString()).isEmpty());
        // The episode needs 3 GiB and a gigabyte stays: 4 GiB in all.
        QCOMPARE(idsOf(pickWatchedToFree(watched, 4 * kGiB, 3 * kGiB)), QStringList());
        // 1 GiB free is 3 short of the 4 needed: old gives 2 and share gives 1, which is just
        // enough, so new is kept.
        QCOMPARE(idsOf(pickWatchedToFree(watched, kGiB, 3 * kGiB)), (QStringList{u"old"_s, u"share"_s}));
        // 2 GiB short, which old covers alone.
        QCOMPARE(idsOf(pickWatchedToFree(watched, 2 * kGiB, 3 * kGiB)), (QStringList{u"old"_s}));
        // 11 GiB are needed and all three together free only 2 + 1 + 3 = 6, so the list is empty
        // rather than deleting episodes in vain.
        QCOMPARE(idsOf(pickWatchedToFree(watched, 0, 10 * kGiB)), QStringList());
    }

    // The level follows from how many 3 GiB episodes fit above the kept gigabyte: none is full,
    // one is low, two is ok.
    void spaceSummaryAndAlert_data() {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("internal");
        QTest::addColumn<bool>("several");
        QTest::addColumn<TvSpaceLevel>("level");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // (4.5 - 1) / 3 gives one episode. With the TV as the only place, the advice is to plug in
        // a drive.
        QTest::newRow("low, TV alone") << 4608 * kMiB << true << false << TvSpaceLevel::low
                                       << u"Còn trống 4,5 GB, đủ khoảng 1 tập"_s << u"Bộ nhớ TV sắp đầy"_s
                                       << u"Còn 4,5 GB, chỉ đủ khoảng 1 tập 4K nữa. Nên xóa tập đã xem hoặc cắm ổ USB."_s;
        // (1.5 - 1) / 3 gives none. As there are several locations, the advice is to choose
        // another one instead of plugging in a drive.
        QTest::newRow("full, TV and a drive")
            << 1536 * kMiB << true << true << TvSpaceLevel::full << u"Còn trống 1,5 GB, đủ khoảng 0 tập"_s
            << u"Bộ nhớ TV gần đầy"_s
            << u"Còn 1,5 GB, không đủ cho thêm một tập 4K (khoảng 3,0 GB). Xóa tập đã xem hoặc chọn nơi lưu khác để tải tiếp."_s;
        QTest::newRow("full drive") << 1536 * kMiB << false << false << TvSpaceLevel::full
                                    << u"Còn trống 1,5 GB, đủ khoảng 0 tập"_s << u"Ổ USB / thẻ nhớ gần đầy"_s
                                    << u"Còn 1,5 GB, không đủ cho thêm một tập 4K (khoảng 3,0 GB). Xóa tập đã xem hoặc chọn nơi lưu khác để tải tiếp."_s;
        // Less than the kept gigabyte is free, so the count must stop at zero instead of going
        // negative.
        QTest::newRow("below the kept gigabyte") << 100 * kMiB << true << false << TvSpaceLevel::full
                                                 << u"Còn trống 100 MB, đủ khoảng 0 tập"_s << u"Bộ nhớ TV gần đầy"_s
                                                 << u"Còn 100 MB, không đủ cho thêm một tập 4K (khoảng 3,0 GB). Xóa tập đã xem hoặc cắm ổ USB để tải tiếp."_s;
        // The empty title and body stand for no alert.
        QTest::newRow("ok") << 7680 * kMiB << true << false << TvSpaceLevel::ok << u"Còn trống 7,5 GB, đủ khoảng 2 tập"_s
                            << QString() << QString();
    }
    void spaceSummaryAndAlert() {
        QFETCH(qint64, free);
        QFETCH(bool, internal);
        QFETCH(bool, several);
        QFETCH(TvSpaceLevel, level);
        QFETCH(QString, line);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // The drive uses the same path as the internal storage, so the records below belong to the
        // location in every row.
        const StorageLocation location = internal ? internalAt(kInternal, free) : cardAt(u"sd:usb"_s, kInternal, free);
        const QList<OfflineItem> records{record(u"done"_s, OfflineStatus::completed, kInternal + u"/a"_s, 3 * kGiB, 3 * kGiB),
                                         record(u"running"_s, OfflineStatus::downloading, kInternal, 3 * kGiB, kGiB),
                                         record(u"away"_s, OfflineStatus::completed, u"/mnt/usb"_s, 9 * kGiB, 9 * kGiB)};
        const TvSpaceSummary summary = tvSpaceSummary(records, location);
        // The finished 3 GiB plus the 1 GiB already written by the running download; the record on
        // the other path does not count.
        QCOMPARE(summary.usedBytes, 4 * kGiB);
        // The mean of the two finished sizes, (3 + 9) / 2. Finished records elsewhere do count
        // here, the running one does not.
        QCOMPARE(summary.typicalBytes, 6 * kGiB);
        // With the first record alone the typical size is 3 GiB, the figure that the expected
        // texts are worked out from.
        const TvSpaceSummary typical3 = tvSpaceSummary({records[0]}, location);
        QCOMPARE(typical3.level, level);
        QCOMPARE(typical3.freeLine(), line);
        const std::optional<TvSpaceAlert> alert = tvSpaceAlert(typical3, location, several);
        QCOMPARE(alert ? alert->title : QString(), title);
        QCOMPARE(alert ? alert->body : QString(), body);
        // Severe only when full; a low level has an alert that is not severe, and without an alert
        // the left side is false.
        QCOMPARE(alert && alert->severe, level == TvSpaceLevel::full);
    }

    // One reason is shown, chosen in this order: a pause for lack of space, a running download,
    // what the queue is waiting for, and finally just the number of episodes.
    void queueHeader_data() {
        QTest::addColumn<QList<OfflineStatus>>("statuses");
        QTest::addColumn<bool>("noSpace");
        QTest::addColumn<QueueWait>("wait");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("header");
        using S = OfflineStatus;
        QTest::newRow("no space comes first") << QList<S>{S::downloading, S::paused} << true << QueueWait::waitingWifi
                                              << false << u"ĐANG CHỜ · TẠM DỪNG VÌ HẾT CHỖ"_s;
        // The count covers the whole queue, the paused one included, and a running download hides
        // the network wait.
        QTest::newRow("running") << QList<S>{S::downloading, S::queued, S::paused} << false << QueueWait::noNetwork
                                 << false << u"ĐANG TẢI · 3 TẬP"_s;
        QTest::newRow("wifi") << QList<S>{S::queued} << false << QueueWait::waitingWifi << false
                              << u"ĐANG CHỜ · CHỜ WI-FI"_s;
        QTest::newRow("network") << QList<S>{S::queued} << false << QueueWait::noNetwork << false
                                 << u"ĐANG CHỜ · CHỜ CÓ MẠNG"_s;
        // The wait is known but no hours are set, so the text names the night without a range.
        QTest::newRow("night, no window") << QList<S>{S::queued} << false << QueueWait::waitingWindow << false
                                          << u"ĐANG CHỜ · CHỜ GIỜ TẢI BAN ĐÊM"_s;
        QTest::newRow("night window") << QList<S>{S::queued} << false << QueueWait::waitingWindow << true
                                      << u"ĐANG CHỜ · TẢI BAN ĐÊM 22:00–6:00"_s;
        // A window is set, but since the queue is not waiting for it, the plain count is shown.
        QTest::newRow("waiting") << QList<S>{S::queued, S::paused} << false << QueueWait::none << true
                                 << u"ĐANG CHỜ · 2 TẬP"_s;
    }
    void queueHeader() {
        QFETCH(QList<OfflineStatus>, statuses);
        QFETCH(bool, noSpace);
        QFETCH(QueueWait, wait);
        QFETCH(bool, window);
        QFETCH(QString, header);
        QList<OfflineItem> queue;
        for (const OfflineStatus status : statuses) {
            OfflineItem item = record(u"e"_s + QString::number(queue.size()), status, kInternal, 3 * kGiB);
            // The header recognises lack of space by this code on a paused record, not by the
            // status alone.
            if (status == OfflineStatus::paused && noSpace) item.errorCode = u"NO_SPACE"_s;
            queue.append(item);
        }
        // Minutes after midnight: 1320 to 360. The end is smaller than the start because the
        // window runs past midnight.
        const std::optional<DownloadWindow> night =
            window ? std::optional<DownloadWindow>(DownloadWindow{22 * 60, 6 * 60}) : std::nullopt;
        QCOMPARE(tvQueueHeader(queue, wait, night), header);
    }

    void listLines() {
        OfflineItem stuck = record(u"e1"_s, OfflineStatus::paused, kInternal, 3 * kGiB, kGiB);
        stuck.errorCode = u"NO_SPACE"_s;
        stuck.errorMessage = u"Hết chỗ trống"_s;
        // 3 GiB less the 1 already there leaves 2. With no location, or one whose free space is
        // unknown, the line only says that space ran out.
        QCOMPARE(tvQueueLine(stuck, std::nullopt, std::nullopt, QueueWait::none), u"Cần 2,0 GB · hết chỗ trống"_s);
        QCOMPARE(tvQueueLine(stuck, internalAt(kInternal, std::nullopt), std::nullopt, QueueWait::none),
                 u"Cần 2,0 GB · hết chỗ trống"_s);
        // Once the free space is known the line names the place and its figure: the TV for
        // internal storage, the drive for a card.
        QCOMPARE(tvQueueLine(stuck, internalAt(kInternal, 500 * kMiB), std::nullopt, QueueWait::none),
                 u"Cần 2,0 GB · TV còn 500 MB"_s);
        QCOMPARE(tvQueueLine(stuck, cardAt(u"sd:x"_s, kInternal, 500 * kMiB), std::nullopt, QueueWait::none),
                 u"Cần 2,0 GB · Ổ USB / thẻ nhớ còn 500 MB"_s);
        stuck.downloadedBytes = 4 * kGiB;
        // 4 GiB done of 3 would be negative, so the need is shown as zero.
        QCOMPARE(tvQueueLine(stuck, std::nullopt, std::nullopt, QueueWait::none), u"Cần 0 GB · hết chỗ trống"_s);
        // Any other pause reads as in every downloads list.
        stuck.errorCode = u"NETWORK"_s;
        // The record's own message is shown; it still holds the text set above, although the code
        // is now another.
        QCOMPARE(tvQueueLine(stuck, std::nullopt, std::nullopt, QueueWait::none), u"Hết chỗ trống"_s);

        const OfflineItem seen = watchedRecord(u"e2"_s, kInternal, 3 * kGiB, 3);
        QCOMPARE(tvDoneLine(seen, true), u"3,0 GB · đã xem xong, sẽ tự xóa"_s);
        QCOMPARE(tvDoneLine(seen, false), u"3,0 GB · đã xem xong"_s);
        // The automatic deletion is on, but an unwatched episode does not mention it.
        QCOMPARE(tvDoneLine(record(u"e3"_s, OfflineStatus::completed, kInternal, 3 * kGiB), true), u"3,0 GB · chưa xem"_s);
        QCOMPARE(tvNightValue(std::nullopt), u"Tắt"_s);
        // 5 * 60 + 30 is read as 5:30, the hour without a leading zero.
        QCOMPARE(tvNightValue(DownloadWindow{23 * 60, 5 * 60 + 30}), u"23:00–5:30"_s);
    }
};

// Runs without a GUI application, as only values and texts are compared.
QTEST_GUILESS_MAIN(TestTvDownloadPlan)
#include "tst_tv_download_plan.moc"
