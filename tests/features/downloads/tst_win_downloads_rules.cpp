// The Windows downloads page's own texts and rules: sizes, speeds and times left, the queue row's second
// line and bar, the line under the total, titles and pictures, the resume second and watched label, the
// queue row's main button, the totals, and what a failed open tells.

#include "core/offline/offline_manager.h"
#include "features/downloads/windows/win_downloads_texts.h"

#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo;
using namespace tavirelo::downloads::win;
using offline::OfflineStatus;
using namespace Qt::StringLiterals;

namespace {

// Sizes are counted in steps of 1024, although the texts under test say KB, MB and GB.
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;

// A size of 0 stands for a total that is not known yet.
OfflineItem record(const QString& episodeId, OfflineStatus status, qint64 size = 0, qint64 done = 0) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = u"1080p"_s;
    item.status = status;
    item.sizeBytes = size;
    item.downloadedBytes = done;
    return item;
}

// A value of 0 leaves its key out of the metadata altogether, so the rules are tested against
// missing entries and not against stored zeros. The 700 MiB give the "700 MB" that watchState()
// expects before the label.
OfflineItem watched(double position, double duration, double watchedDuration = 0) {
    OfflineItem item = record(u"e1"_s, OfflineStatus::completed, 700 * kMiB);
    if (position != 0) item.meta.insert(u"positionSec"_s, position);
    if (duration != 0) item.meta.insert(u"durationSec"_s, duration);
    if (watchedDuration != 0) item.meta.insert(u"watchedDurationSec"_s, watchedDuration);
    return item;
}

// Takes the record by value, so the caller's own one stays unchanged.
OfflineItem withError(OfflineItem item, const QString& message) {
    item.errorMessage = message;
    return item;
}

// The id is that of record(u"e1"), the record that the queue rows pair with this event.
DownloadProgress progressOf(qint64 done, qint64 size, double speed) {
    return DownloadProgress{u"e1_1080p"_s, done, size, speed};
}

}  // namespace

// Checks pure functions that turn records and numbers into texts and choices, so no engine, store
// or page is needed. Larger sets of cases are tables, with a _data function filling the rows for
// the test of the same name.
class TestWinDownloadsRules : public QObject {
    Q_OBJECT

private slots:
    // The formatters are called while the rows are built, so functions with different arguments
    // can share one table and one comparison of strings.
    void numberTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const double infinity = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("size 0") << formatGb(0) << u"0 GB"_s;
        // Sizes in KB round up, so that a single byte does not read as nothing.
        QTest::newRow("size 1 byte") << formatGb(1) << u"1 KB"_s;
        // The unit is chosen from the bytes before rounding: 1048575 is one short of 1 MiB, so it
        // stays in KB and rounds up to 1024.
        QTest::newRow("size under 1 MiB rounds up") << formatGb(1048575) << u"1024 KB"_s;
        QTest::newRow("size 1 MiB") << formatGb(1048576) << u"1 MB"_s;
        QTest::newRow("size 1 GiB") << formatGb(1073741824) << u"1,0 GB"_s;
        // One byte below 100 GiB still gets a decimal, which rounds to "100,0". From 100 GiB on
        // the decimal is dropped. The decimal sign is a comma.
        QTest::newRow("size under 100 GiB") << formatGb(107374182399) << u"100,0 GB"_s;
        QTest::newRow("size 100 GiB") << formatGb(107374182400) << u"100 GB"_s;
        // 511 bytes are 0.499 KB and give 0; a speed is not rounded up as a size is.
        QTest::newRow("speed 511") << formatSpeed(511) << u"0 KB/giây"_s;
        QTest::newRow("speed 0") << formatSpeed(0) << u"0 KB/giây"_s;
        // Infinity and NaN have no meaningful digits and are shown as no speed.
        QTest::newRow("speed infinite") << formatSpeed(infinity) << u"0 KB/giây"_s;
        QTest::newRow("speed NaN") << formatSpeed(nan) << u"0 KB/giây"_s;
        // Speeds change to MB at 1 MiB per second, with one decimal here and none at 10.
        QTest::newRow("speed 1 MiB") << formatSpeed(1048576) << u"1,0 MB/giây"_s;
        QTest::newRow("speed 10 MiB") << formatSpeed(10485760) << u"10 MB/giây"_s;
        // With nothing left, the time is 0 seconds even without a speed. With bytes left, a speed
        // of zero or infinity gives no time at all, which value_or turns into "none" for the
        // table.
        QTest::newRow("eta nothing left at no speed") << formatEta(0, 0).value_or(u"none"_s) << u"còn 0 giây"_s;
        QTest::newRow("eta no speed") << formatEta(100, 0).value_or(u"none"_s) << u"none"_s;
        QTest::newRow("eta infinite speed") << formatEta(100, infinity).value_or(u"none"_s) << u"none"_s;
        QTest::newRow("eta 59 s") << formatEta(59, 1).value_or(u"none"_s) << u"còn 59 giây"_s;
        // From a minute on, time is rounded up to whole minutes: 61 s become 2 minutes.
        QTest::newRow("eta 61 s") << formatEta(61, 1).value_or(u"none"_s) << u"còn 2 phút"_s;
        // 3599 s round up to 60 minutes, which must then read as one hour and not as 60 minutes.
        // 3660 s are 61 minutes, so one hour and one minute; at 7200 s the zero minutes are left
        // out.
        QTest::newRow("eta 3599 s") << formatEta(3599, 1).value_or(u"none"_s) << u"còn 1 giờ"_s;
        QTest::newRow("eta 3660 s") << formatEta(3660, 1).value_or(u"none"_s) << u"còn 1 giờ 1 phút"_s;
        QTest::newRow("eta 7200 s") << formatEta(7200, 1).value_or(u"none"_s) << u"còn 2 giờ"_s;
        // Without a total only the downloaded amount is shown, rounded up to 1 KB.
        QTest::newRow("progress without total") << formatProgressBytes(5, 0) << u"1 KB"_s;
        // The total decides the unit for both numbers, and the unit is written once. One byte of
        // 512 KB therefore reads as 1 of 512.
        QTest::newRow("progress KB") << formatProgressBytes(1, 512 * kKiB) << u"1 / 512 KB"_s;
        QTest::newRow("progress MB") << formatProgressBytes(350 * kMiB, 700 * kMiB) << u"350 / 700 MB"_s;
        // 1288490189 bytes are 1.2 GiB, and 5 GiB halved are 2.5.
        QTest::newRow("progress GB") << formatProgressBytes(1288490189, 5 * kGiB / 2) << u"1,2 / 2,5 GB"_s;
        // When the free space is unknown the drive is not mentioned either, though its name is
        // given.
        QTest::newRow("subline unknown space") << statsSubline(12, u"D:"_s, std::nullopt) << u"12 tập"_s;
        QTest::newRow("subline drive") << statsSubline(12, u"D:"_s, 120 * kGiB) << u"12 tập · ổ D: còn trống 120 GB"_s;
        // A network path gets its own wording, different from that of a drive letter, and without
        // a name the line speaks of the disk in general.
        QTest::newRow("subline share") << statsSubline(1, u"\\\\nas\\phim"_s, kGiB) << u"1 tập · ổ mạng \\\\nas\\phim còn trống 1,0 GB"_s;
        QTest::newRow("subline no drive") << statsSubline(0, std::nullopt, 2 * kMiB) << u"0 tập · ổ đĩa còn trống 2 MB"_s;
    }
    void numberTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void queueRows_data() {
        QTest::addColumn<OfflineItem>("item");
        QTest::addColumn<std::optional<DownloadProgress>>("progress");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<double>("fraction");
        const std::optional<DownloadProgress> none;
        // The reason travels through the table as an int, and queueRows() casts it back to
        // QueueWait.
        const auto wait = [](QueueWait reason) { return int(reason); };
        // With no size known the fraction has to be 0, not the result of a division by zero.
        QTest::newRow("downloading, nothing yet") << record(u"e1"_s, OfflineStatus::downloading) << none << wait(QueueWait::none)
                                                  << u"Đang chuẩn bị…"_s << 0.0;
        QTest::newRow("downloading, no speed")
            << record(u"e1"_s, OfflineStatus::downloading, 700 * kMiB, 350 * kMiB) << none << wait(QueueWait::none)
            << u"350 / 700 MB · đang kết nối"_s << 0.5;
        // The record itself holds 0 of 0 bytes, so the text and the bar can only come from the
        // event. 350 MiB are left at 2 MiB per second, which is 175 s and rounds up to 3 minutes.
        QTest::newRow("downloading with an event")
            << record(u"e1"_s, OfflineStatus::downloading, 0, 0) << std::optional(progressOf(350 * kMiB, 700 * kMiB, 2 * kMiB))
            << wait(QueueWait::none) << u"350 / 700 MB · 2,0 MB/giây · còn 3 phút"_s << 0.5;
        // The size is known here, but with nothing downloaded the amounts are left out of the
        // line.
        QTest::newRow("queued, nothing downloaded") << record(u"e1"_s, OfflineStatus::queued, 700 * kMiB) << none
                                                    << wait(QueueWait::none) << u"Đang chờ"_s << 0.0;
        // Bytes from an earlier run stay visible while waiting: 70 of 700 MiB, so the bar stands
        // at 0.1.
        QTest::newRow("queued for Wi-Fi with bytes")
            << record(u"e1"_s, OfflineStatus::queued, 700 * kMiB, 70 * kMiB) << none << wait(QueueWait::waitingWifi)
            << u"Đang chờ Wi-Fi hoặc mạng dây · đã tải 70 / 700 MB"_s << 0.1;
        QTest::newRow("queued without network") << record(u"e1"_s, OfflineStatus::queued) << none << wait(QueueWait::noNetwork)
                                                << u"Đang chờ có mạng"_s << 0.0;
        QTest::newRow("queued for the window") << record(u"e1"_s, OfflineStatus::queued) << none << wait(QueueWait::waitingWindow)
                                               << u"Đang chờ khung giờ tải"_s << 0.0;
        // The text rounds a quarter of a GiB to 0,3 while the bar keeps the exact 0.25.
        QTest::newRow("paused") << record(u"e1"_s, OfflineStatus::paused, kGiB, kGiB / 4) << none << wait(QueueWait::none)
                                << u"Đã tạm dừng · 0,3 / 1,0 GB"_s << 0.25;
        QTest::newRow("paused, nothing known") << record(u"e1"_s, OfflineStatus::paused) << none << wait(QueueWait::none)
                                               << u"Đã tạm dừng"_s << 0.0;
        // A message on a paused record takes the place of the usual paused text, and the amounts
        // still follow it.
        QTest::newRow("paused by a full disk")
            << withError(record(u"e1"_s, OfflineStatus::paused, kGiB, kGiB / 2), u"Ổ đầy"_s) << none << wait(QueueWait::none)
            << u"Ổ đầy · 0,5 / 1,0 GB"_s << 0.5;
        QTest::newRow("failed") << record(u"e1"_s, OfflineStatus::failed) << none << wait(QueueWait::none)
                                << u"Tải không được. Bấm Thử lại."_s << 0.0;
        QTest::newRow("failed with a message") << withError(record(u"e1"_s, OfflineStatus::failed), u"Link hết hạn"_s) << none
                                               << wait(QueueWait::none) << u"Link hết hạn"_s << 0.0;
        // 150 of 100 bytes would be 1.5, so the fraction is capped at 1.0. In the text both
        // amounts round up to 1 KB.
        QTest::newRow("past its size") << record(u"e1"_s, OfflineStatus::downloading, 100, 150) << none
                                       << wait(QueueWait::none) << u"1 / 1 KB · đang kết nối"_s << 1.0;
    }
    void queueRows() {
        QFETCH(OfflineItem, item);
        QFETCH(std::optional<DownloadProgress>, progress);
        QFETCH(int, wait);
        QFETCH(QString, meta);
        QFETCH(double, fraction);
        QCOMPARE(queueMeta(item, progress, QueueWait(wait)), meta);
        // For doubles QCOMPARE allows a tiny relative difference, so 0.1 need not match to the
        // last bit.
        QCOMPARE(queueFraction(item, progress), fraction);
    }

    void watchState_data() {
        QTest::addColumn<OfflineItem>("item");
        QTest::addColumn<int>("resumeSec");
        QTest::addColumn<QString>("label");
        QTest::newRow("never played") << watched(0, 0) << 0 << u"chưa xem"_s;
        // A position of 5 s still counts as not watched, and 6 s is the first case here that
        // resumes.
        QTest::newRow("5 s") << watched(5, 100) << 0 << u"chưa xem"_s;
        // Without a duration no percentage can be worked out, so the label has none, but the
        // position is still used.
        QTest::newRow("6 s without a duration") << watched(6, 0) << 6 << u"xem dở"_s;
        QTest::newRow("30 s without a duration") << watched(30, 0) << 30 << u"xem dở"_s;
        QTest::newRow("45 of 100") << watched(45, 100) << 45 << u"xem dở 45%"_s;
        // Label and resume position have separate limits. At 90% the episode already reads as
        // watched yet still resumes at 90 s; at 95% it starts again from 0.
        QTest::newRow("90 of 100") << watched(90, 100) << 90 << u"đã xem"_s;
        // Just under the 95% limit, and the fraction is cut off: 94.9 resumes at 94.
        QTest::newRow("94.9 of 100") << watched(94.9, 100) << 94 << u"đã xem"_s;
        QTest::newRow("95 of 100") << watched(95, 100) << 0 << u"đã xem"_s;
        // 45 of the watched duration of 100 is 45%; against the other duration of 1000 it would be
        // 4.5%.
        QTest::newRow("watched duration first") << watched(45, 1000, 100) << 45 << u"xem dở 45%"_s;
    }
    void watchState() {
        QFETCH(OfflineItem, item);
        QFETCH(int, resumeSec);
        QFETCH(QString, label);
        // The qualified call switches off argument-dependent lookup, so functions in the namespace
        // of OfflineItem are not considered.
        QCOMPARE(downloads::win::resumeSecOf(item), resumeSec);
        QCOMPARE(watchedLabel(item), label);
        QCOMPARE(doneMeta(item), u"700 MB · "_s + label);
    }

    // One record gains metadata step by step, so each group of checks shows what the new keys
    // override.
    void titlesAndPictures() {
        OfflineItem item = record(u"e1"_s, OfflineStatus::completed);
        QCOMPARE(itemTitle(item), u"Tập đã tải"_s);
        QCOMPARE(itemImage(item), std::nullopt);
        // The spaces around the title must be trimmed before it is joined with the episode part,
        // which is still the fallback text here.
        item.meta.insert(u"movieTitle"_s, u" Đấu Phá "_s);
        item.meta.insert(u"poster"_s, u"https://anh/p.jpg"_s);
        QCOMPARE(itemTitle(item), u"Đấu Phá · Tập đã tải"_s);
        QCOMPARE(itemImage(item), std::optional(u"https://anh/p.jpg"_s));
        item.meta.insert(u"episodeTitle"_s, u"Tập 3"_s);
        // The poster stays in the metadata, so this shows that the thumbnail wins when both are
        // present.
        item.meta.insert(u"thumb"_s, u"https://anh/t.jpg"_s);
        QCOMPARE(itemTitle(item), u"Đấu Phá · Tập 3"_s);
        QCOMPARE(itemImage(item), std::optional(u"https://anh/t.jpg"_s));
    }

    void queueButtonsAndTotals() {
        const OfflineItem running = record(u"e1"_s, OfflineStatus::downloading);
        const OfflineItem next = record(u"e2"_s, OfflineStatus::queued);
        const OfflineItem later = record(u"e3"_s, OfflineStatus::queued);
        const OfflineItem paused = record(u"e4"_s, OfflineStatus::paused);
        const OfflineItem failed = record(u"e5"_s, OfflineStatus::failed);
        const OfflineItem done = record(u"e6"_s, OfflineStatus::completed, 3 * kGiB);
        // The order matters: "next" stands before "later", which makes it the first queued record
        // when nothing runs.
        const QList<OfflineItem> all{running, next, later, paused, failed, done};
        QCOMPARE(queueActionOf(running, all), QueueAction::pause);
        QCOMPARE(queueActionOf(next, all), QueueAction::prioritize);  // something else runs
        QCOMPARE(queueActionOf(later, all), QueueAction::prioritize);
        // Without the running record in the list, the first queued one has nothing to overtake, so
        // its button pauses.
        QCOMPARE(queueActionOf(next, {next, later}), QueueAction::pause);  // already the next one
        QCOMPARE(queueActionOf(paused, all), QueueAction::resume);
        QCOMPARE(queueActionOf(failed, all), QueueAction::retry);
        // Only the completed record is counted: one episode and its 3 GiB. The five others add
        // nothing.
        QCOMPARE(computeStats(all), (DownloadStats{1, 3 * kGiB}));
        QCOMPARE(computeStats({}), (DownloadStats{0, 0}));
        // Running and queued count as active, paused and failed do not. All but the completed
        // record belong to the queue.
        QVERIFY(isActive(running) && isActive(next) && !isActive(paused) && !isActive(failed));
        QVERIFY(isQueueItem(failed) && isQueueItem(paused) && !isQueueItem(done));
    }

    void openErrors() {
        // The generic parameter keeps the concrete type of the failure, so make_exception_ptr
        // stores exactly that type and describeOpenError() can tell the kinds apart.
        const auto describe = [](auto failure) { return describeOpenError(std::make_exception_ptr(failure)); };
        // A missing file gets the page's own advice, not the exception's text, and is the one kind
        // here that offers deletion.
        const OpenErrorInfo missing = describe(offline::MissingFileException(u"Không thấy file"_s, u"/d/e1.mkv"_s, std::nullopt));
        QCOMPARE(missing.title, u"Không thấy file đã tải"_s);
        QCOMPARE(missing.message,
                 u"File đã bị xóa hoặc ổ chứa thư mục tải đã rút. Hãy cắm lại ổ, hoặc xóa tập này và tải lại."_s);
        QVERIFY(missing.offerDelete);
        // The message of this kind is shown to the user word for word, under the general title.
        const OpenErrorInfo unfinished = describe(offline::OfflineOpenException(u"Tập này chưa tải xong."_s));
        QCOMPARE(unfinished.title, u"Không mở được tập này"_s);
        QCOMPARE(unfinished.message, u"Tập này chưa tải xong."_s);
        QVERIFY(!unfinished.offerDelete);
        // Access denied or a locked file: deleting the record would not help.
        for (const OpenErrorInfo& other : {describe(offline::FileSystemException(u"Access is denied."_s, u"/d/e1.mkv"_s, 5)),
                                           describe(std::runtime_error("hỏng"))}) {
            QCOMPARE(other.title, u"Không mở được tập này"_s);
            QCOMPARE(other.message, u"Có lỗi khi mở bản đã tải. Hãy thử lại."_s);
            QVERIFY(!other.offerDelete);
        }
    }
};

// Texts and rules need no window, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestWinDownloadsRules)
#include "tst_win_downloads_rules.moc"
