// The TV downloads page's rows: the order of the sections, each queue record's chips, tone, opacity and
// progress, the finished rows' chips, the storage signature, and the options of the location and night pickers.

#include "features/downloads/tv/tv_download_rows.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::tv;
using tavirelo::downloads::ProgressById;
using offline::OfflineStatus;
using offline::StorageKind;
using namespace Qt::StringLiterals;

namespace {

// The cast comes before the shift so that multiples such as 6 * kGiB are worked out in 64 bits; in
// a 32-bit int even 2 * kGiB would overflow.
constexpr qint64 kGiB = qint64(1) << 30;
// Shared by record() and by the internal location of the no-space test, which relies on the two
// paths being equal to tie a record to its location.
const QString kInternal = u"/storage/emulated/0/offline"_s;

// Builds a record whose id comes out as episode and source joined, "e1_2160p" for e1. The creation
// time is the same for all of them, so no expected order can come from it. The title takes its
// number from the id without its first letter: "e5" gives "Tập 5".
OfflineItem record(const QString& episodeId, OfflineStatus status, qint64 size = 2 * kGiB, qint64 done = 0) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = u"2160p"_s;
    item.dirPath = kInternal;
    item.status = status;
    item.sizeBytes = size;
    item.downloadedBytes = done;
    item.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    item.meta.insert(u"movieId"_s, u"m-1"_s);
    item.meta.insert(u"movieTitle"_s, u"Đấu Phá"_s);
    item.meta.insert(u"episodeTitle"_s, u"Tập "_s + episodeId.mid(1));
    return item;
}

// Puts the position at 1400 of 1440 seconds, about 97%, which the rows are expected to count as
// watched to the end although 40 seconds are left. The item is taken by value, so the caller's own
// record keeps its meta.
OfflineItem watched(OfflineItem item) {
    item.meta.insert(u"positionSec"_s, 1400);
    item.meta.insert(u"durationSec"_s, 1440);
    return item;
}

// Sets the error code alone and leaves the status as it was, so the same helper serves paused,
// failed and downloading records.
OfflineItem noSpace(OfflineItem item) {
    item.errorCode = u"NO_SPACE"_s;
    return item;
}

// Keeps the rows' order, so one comparison of the result checks which rows exist and where they
// stand.
QStringList keysOf(const QList<QVariantMap>& rows) {
    QStringList keys;
    for (const QVariantMap& row : rows) keys.append(row.value(u"key"_s).toString());
    return keys;
}

// A missing row comes back as an empty map, whose values read as false, 0.0 and empty text. The
// callers also compare opacity, chips, line or progress with values that differ from these, so a
// row that is not there fails the test.
QVariantMap rowOf(const QList<QVariantMap>& rows, const QString& key) {
    for (const QVariantMap& row : rows)
        if (row.value(u"key"_s) == key) return row;
    return {};
}

// "label/action" of each chip, with "!" after a destructive one and "#name" for a named one.
QStringList chipsOf(const QVariantMap& row) {
    // The chips are kept in row order because the order is part of what is tested: a watched
    // episode has its delete chip first, an unwatched one its play chip. A full entry reads "Tải
    // trước/prioritize#tv-prioritize-e2_2160p".
    QStringList chips;
    for (const QVariant& value : row.value(u"chips"_s).toList()) {
        const QVariantMap chip = value.toMap();
        QString text = chip.value(u"label"_s).toString() + u'/' + chip.value(u"action"_s).toString();
        if (chip.value(u"destructive"_s).toBool()) text += u'!';
        if (!chip.value(u"name"_s).toString().isEmpty()) text += u'#' + chip.value(u"name"_s).toString();
        chips.append(text);
    }
    return chips;
}

// Used for the location options and the night options alike, since both lists hold maps with a
// "label" entry.
QStringList labelsOf(const QVariantList& options) {
    QStringList labels;
    for (const QVariant& option : options) labels.append(option.toMap().value(u"label"_s).toString());
    return labels;
}

// Returns the key of the first option that asks for the focus, or an empty string when none does,
// so a list without a focused option cannot match an expected key.
QString focusedKey(const QVariantList& options) {
    for (const QVariant& option : options)
        if (option.toMap().value(u"focus"_s).toBool()) return option.toMap().value(u"key"_s).toString();
    return {};
}

}  // namespace

// Calls the builders as plain functions and reads the maps they return, so no engine, store or
// view is needed. A slot with a _data partner runs once for each row of that partner's table, and
// fetches the columns by the names given there.
class TestTvDownloadRows : public QObject {
    Q_OBJECT

private slots:
    // Finished rows in group order under their count, then the queue in queue order under its heading.
    void sectionsAndOrder() {
        // The four records go in mixed: finished and queued ones alternate, e2 stands before e1,
        // and the queued one before the running one. The expected order therefore has to come from
        // the builder and not from the input.
        const OfflineItem e2 = record(u"e2"_s, OfflineStatus::completed);
        const OfflineItem e1 = watched(record(u"e1"_s, OfflineStatus::completed));
        const OfflineItem q = record(u"e5"_s, OfflineStatus::queued);
        const OfflineItem running = record(u"e4"_s, OfflineStatus::downloading, 2 * kGiB, kGiB);
        const QList<QVariantMap> rows = tvDownloadRows({.visible = {e2, q, e1, running}, .autoDelete = true});
        // Both sections turn the input order round: e1 comes before e2, and the running e4 before
        // the waiting e5. The keys carry the record's id behind a prefix for the section, which is
        // how the other tests find their row.
        QCOMPARE(keysOf(rows), QStringList({u"tv-done-header"_s, u"tv-done-"_s + e1.id(), u"tv-done-"_s + e2.id(),
                                            u"tv-queue-header"_s, u"tv-queue-"_s + running.id(), u"tv-queue-"_s + q.id()}));
        QCOMPARE(rows.at(0).value(u"text"_s).toString(), u"TẬP ĐÃ TẢI · 2 TẬP"_s);
        QCOMPARE(rows.at(3).value(u"text"_s).toString(), u"ĐANG TẢI · 2 TẬP"_s);

        const QVariantMap seen = rowOf(rows, u"tv-done-"_s + e1.id());
        QCOMPARE(chipsOf(seen), QStringList({u"Xóa/delete!"_s, u"Xem lại/play"_s}));
        // The size has a decimal comma, and the note about automatic deletion is checked with
        // autoDelete switched on in the input.
        QCOMPARE(seen.value(u"line"_s).toString(), u"2,0 GB · đã xem xong, sẽ tự xóa"_s);
        // A progress of -1 means that the row draws no bar; 0 would be a real fraction.
        QCOMPARE(seen.value(u"progress"_s).toDouble(), -1.0);
        QCOMPARE(seen.value(u"opacity"_s).toDouble(), 1.0);
        QCOMPARE(chipsOf(rowOf(rows, u"tv-done-"_s + e2.id())), QStringList({u"Xem/play"_s, u"Xóa/delete!"_s}));

        // Without records there are no headings either, and in the next check a lone queued record
        // brings the queue's heading but not the finished one.
        QVERIFY(tvDownloadRows({}).isEmpty());
        QCOMPARE(keysOf(tvDownloadRows({.visible = {q}})), QStringList({u"tv-queue-header"_s, u"tv-queue-"_s + q.id()}));
    }

    void queueRow_data() {
        QTest::addColumn<QList<OfflineItem>>("records");  // the row's record last
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<double>("opacity");
        // The two waiting records differ only in episode, so what changes between the first two
        // cases is the place in the queue.
        const OfflineItem first = record(u"e1"_s, OfflineStatus::queued);
        const OfflineItem second = record(u"e2"_s, OfflineStatus::queued);
        // The row looked at is e2, with e1 ahead of it: it offers to move forward where the record
        // next in line offers a pause. This chip also carries a name with the record's id.
        QTest::newRow("queued behind another") << QList<OfflineItem>{first, second}
                                               << QStringList{u"Tải trước/prioritize#tv-prioritize-"_s + second.id(), u"Hủy/cancel!"_s}
                                               << false << 0.75;
        QTest::newRow("queued next") << QList<OfflineItem>{first} << QStringList{u"Tạm dừng/pause"_s, u"Hủy/cancel!"_s}
                                     << false << 0.75;
        QTest::newRow("downloading") << QList<OfflineItem>{record(u"e3"_s, OfflineStatus::downloading)}
                                     << QStringList{u"Tạm dừng/pause"_s, u"Hủy/cancel!"_s} << false << 1.0;
        // Only a paused record turns the error code into the chip that frees space.
        QTest::newRow("paused, no space") << QList<OfflineItem>{noSpace(record(u"e3"_s, OfflineStatus::paused))}
                                          << QStringList{u"Giải phóng chỗ/free"_s, u"Hủy/cancel!"_s} << true << 0.75;
        QTest::newRow("failed") << QList<OfflineItem>{record(u"e3"_s, OfflineStatus::failed)}
                                << QStringList{u"Thử lại/resume"_s, u"Hủy/cancel!"_s} << true << 0.75;
        // The failed status wins over the error code: the chips are the same as for any other
        // failure, with a retry and no offer to free space.
        QTest::newRow("failed for lack of space") << QList<OfflineItem>{noSpace(record(u"e3"_s, OfflineStatus::failed))}
                                                  << QStringList{u"Thử lại/resume"_s, u"Hủy/cancel!"_s} << true << 0.75;
        QTest::newRow("paused") << QList<OfflineItem>{record(u"e3"_s, OfflineStatus::paused)}
                                << QStringList{u"Tiếp tục/resume"_s, u"Hủy/cancel!"_s} << false << 0.75;
    }
    void queueRow() {
        QFETCH(QList<OfflineItem>, records);
        QFETCH(QStringList, chips);
        QFETCH(bool, warn);
        QFETCH(double, opacity);
        // Picks the row by the last record's id, so a case can put other records ahead of it to
        // give it a place further back in the queue.
        const QVariantMap row = rowOf(tvDownloadRows({.visible = records}), u"tv-queue-"_s + records.last().id());
        QCOMPARE(chipsOf(row), chips);
        QCOMPARE(row.value(u"warn"_s).toBool(), warn);
        QCOMPARE(row.value(u"opacity"_s).toDouble(), opacity);
    }

    void progress_data() {
        QTest::addColumn<OfflineItem>("item");
        QTest::addColumn<qint64>("liveDone");   // below 0: no live progress
        QTest::addColumn<qint64>("liveTotal");
        QTest::addColumn<double>("fraction");  // below 0: no bar
        // With nothing in the live map the row falls back on the record: 1 of 4 GiB is 0.25.
        QTest::newRow("the record's own figures") << record(u"e1"_s, OfflineStatus::downloading, 4 * kGiB, kGiB) << qint64(-1)
                                                  << qint64(0) << 0.25;
        // Live figures win over the stored ones: 3 of 6 GiB gives 0.5, where the record alone
        // would give 0.25.
        QTest::newRow("live progress and total") << record(u"e1"_s, OfflineStatus::downloading, 4 * kGiB, kGiB) << 3 * kGiB
                                                 << 6 * kGiB << 0.5;
        // A live total of 0 is replaced by the record's size while the live amount is kept: 2 of 4
        // GiB gives 0.5.
        QTest::newRow("live progress, total not known yet")
            << record(u"e1"_s, OfflineStatus::downloading, 4 * kGiB, kGiB) << 2 * kGiB << qint64(0) << 0.5;
        // Neither side knows a total here, so there is nothing to divide by and the row has no
        // bar, although 1 GiB has arrived.
        QTest::newRow("no total at all") << record(u"e1"_s, OfflineStatus::downloading, 0, 0) << kGiB << qint64(0) << -1.0;
        // The figures are those of the first case, 1 of 4 GiB; only the status takes the bar away.
        QTest::newRow("paused: no bar") << record(u"e1"_s, OfflineStatus::paused, 4 * kGiB, kGiB) << qint64(-1) << qint64(0)
                                        << -1.0;
    }
    void progress() {
        QFETCH(OfflineItem, item);
        QFETCH(qint64, liveDone);
        QFETCH(qint64, liveTotal);
        QFETCH(double, fraction);
        ProgressById live;
        // The map is keyed by the record's id. It stays empty for a negative amount, which keeps
        // "no live entry" apart from an entry with 0 bytes done.
        if (liveDone >= 0) live.insert(item.id(), DownloadProgress{item.id(), liveDone, liveTotal, 0});
        const QVariantMap row = rowOf(tvDownloadRows({.visible = {item}, .progress = live}), u"tv-queue-"_s + item.id());
        QCOMPARE(row.value(u"progress"_s).toDouble(), fraction);
    }

    // Paused for lack of space, the line tells the need and the room of the first location holding it.
    void noSpaceLineUsesTheRecordsLocation() {
        // The need is what is still to come and not the whole size: 3 GiB less the 1 GiB already
        // there gives "2,0 GB".
        const OfflineItem paused = noSpace(record(u"e1"_s, OfflineStatus::paused, 3 * kGiB, kGiB));
        // The USB location comes first and has 5 GiB free, so a line that simply took the first
        // location would show the wrong room. The record's folder matches the internal one, whose
        // half GiB reads "512 MB".
        const StorageLocation usb{u"sd:/mnt/usb"_s, StorageKind::sdCard, u"Thẻ nhớ"_s, u"/mnt/usb/offline"_s, 5 * kGiB};
        const StorageLocation internal{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, kInternal, kGiB / 2};
        const QVariantMap row = rowOf(tvDownloadRows({.visible = {paused}, .locations = {usb, internal}}), u"tv-queue-"_s + paused.id());
        QCOMPARE(row.value(u"line"_s).toString(), u"Cần 2,0 GB · TV còn 512 MB"_s);
    }

    void signature_data() {
        QTest::addColumn<OfflineItem>("changed");
        QTest::addColumn<bool>("differs");
        const OfflineItem base = record(u"e1"_s, OfflineStatus::downloading, 2 * kGiB, kGiB);
        OfflineItem progressed = base;
        // One byte short of the full size: as much progress as a running record can show without a
        // change of status.
        progressed.downloadedBytes = 2 * kGiB - 1;
        OfflineItem finished = base;
        finished.status = OfflineStatus::completed;
        QTest::newRow("progress") << progressed << false;
        QTest::newRow("status") << finished << true;
        // The record goes on downloading, so the error code is the sole difference.
        QTest::newRow("error code") << noSpace(base) << true;
        QTest::newRow("another record") << record(u"e2"_s, OfflineStatus::downloading, 2 * kGiB, kGiB) << true;
    }
    void signature() {
        QFETCH(OfflineItem, changed);
        QFETCH(bool, differs);
        const OfflineItem base = record(u"e1"_s, OfflineStatus::downloading, 2 * kGiB, kGiB);
        const OfflineItem other = record(u"e9"_s, OfflineStatus::completed);
        // The second record is the same on both sides, so a difference can only come from the
        // first one.
        QCOMPARE(tvStorageSignature({base, other}) != tvStorageSignature({changed, other}), differs);
        // Each record gives id, status and error code with colons between them, and records are
        // joined by a bar. The last colon stays when there is no code, as for e9.
        QCOMPARE(tvStorageSignature({noSpace(record(u"e1"_s, OfflineStatus::paused)), other}),
                 u"e1_2160p:paused:NO_SPACE|e9_2160p:completed:"_s);
        QCOMPARE(tvStorageSignature({}), QString());
    }

    void locationOptions() {
        const StorageLocation internal{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, kInternal, 8 * kGiB};
        // The free space of this location is unknown, and its label must then leave the room out
        // instead of showing zero.
        const StorageLocation usb1{u"sd:/mnt/a"_s, StorageKind::sdCard, u"Thẻ nhớ"_s, u"/mnt/a/offline"_s, std::nullopt};
        const StorageLocation usb2{u"sd:/mnt/b"_s, StorageKind::sdCard, u"Thẻ nhớ 2"_s, u"/mnt/b/offline"_s, 20 * kGiB};
        // The second argument is the location in use; its option gets the check mark and the
        // "current" flag. The "2" in its label tells it apart from the other removable one.
        const QVariantList options = tvLocationOptions({internal, usb1, usb2}, usb2);
        QCOMPARE(labelsOf(options), QStringList({u"Bộ nhớ trong của TV · còn 8,0 GB"_s, u"Ổ USB / thẻ nhớ"_s,
                                                 u"✓ Ổ USB / thẻ nhớ 2 · còn 20,0 GB"_s}));
        QCOMPARE(options.at(2).toMap().value(u"key"_s).toString(), u"tv-location-sd:/mnt/b"_s);
        QVERIFY(options.at(2).toMap().value(u"current"_s).toBool());
        QVERIFY(!options.at(0).toMap().value(u"current"_s).toBool());
    }

    void nightOptions_data() {
        QTest::addColumn<std::optional<DownloadWindow>>("current");
        QTest::addColumn<QString>("checked");  // the one label with "✓ ", empty for none
        QTest::addColumn<QString>("focused");
        QTest::newRow("none") << std::optional<DownloadWindow>() << u"✓ Tắt (tải bất cứ lúc nào)"_s << u"tv-night-off"_s;
        // A window is a pair of minutes counted from midnight: 1320 is 22:00 and 360 is 6:00, so
        // an end smaller than the start runs into the next day. The option's key repeats both
        // numbers.
        QTest::newRow("a preset") << std::optional(DownloadWindow{1320, 360}) << u"✓ 22:00–6:00"_s << u"tv-night-1320-360"_s;
        // 180 to 300 is 3:00–5:00, which is not among the presets: no option is checked, and the
        // focus falls back to the one that switches the window off.
        QTest::newRow("a window of its own") << std::optional(DownloadWindow{180, 300}) << QString() << u"tv-night-off"_s;
    }
    void nightOptions() {
        QFETCH(std::optional<DownloadWindow>, current);
        QFETCH(QString, checked);
        QFETCH(QString, focused);
        const QVariantList options = tvNightOptions(current);
        QStringList plain;
        QStringList marked;
        for (const QString& label : labelsOf(options)) {
            if (label.startsWith(u"✓ "_s)) marked.append(label);
            // The mark and its space are two characters, cut off here so that one list of labels
            // serves all three cases.
            plain.append(label.startsWith(u"✓ "_s) ? label.mid(2) : label);
        }
        QCOMPARE(plain, QStringList({u"Tắt (tải bất cứ lúc nào)"_s, u"0:00–6:00"_s, u"1:00–6:00"_s, u"2:00–7:00"_s,
                                     u"22:00–6:00"_s, u"23:00–7:00"_s}));
        // Compares whole lists, so a second checked option would fail as surely as a missing one.
        QCOMPARE(marked, checked.isEmpty() ? QStringList() : QStringList{checked});
        QCOMPARE(focusedKey(options), focused);
    }
};

// The builders return only maps and lists, so the test runs without a GUI application. The moc
// include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTvDownloadRows)
#include "tst_tv_download_rows.moc"
