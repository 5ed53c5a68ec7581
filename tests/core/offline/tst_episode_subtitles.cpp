// The subtitles of a download against the stand-in: fetched beside the episode, left out when they fail
// (404, too large, half of a pair), replaced by a refresh, and the rule that says they are stale.

#include "core/offline/download_task.h"
#include "core/offline/episode_subtitles.h"
#include "download_stand_in.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::DownloadStandIn;

namespace {

const QString kSubtitle = QStringLiteral("/media/vi.ass");
const QString kInfo = QStringLiteral("/media/en.ass");

}  // namespace

class TestEpisodeSubtitles : public QObject {
    Q_OBJECT

    std::unique_ptr<DownloadStandIn> f_;
    // Set by download(), or by the test itself when it stores a record without downloading.
    QString id_;

    DownloadStandIn& f() { return *f_; }
    // A failed QVERIFY returns from this helper only; the calling test goes on, though it is
    // already marked as failed.
    void fault(const QString& path, int status) {
        QVERIFY(f().stand.server.addFault({{"path", path}, {"kind", "status"}, {"status", status}}) > 0);
    }
    // Stores a record, runs its download to the end and returns the record as stored afterwards.
    // The result is a copy, so a later refresh doesn't change it.
    OfflineItem download(const QString& episode, const QString& source) {
        id_ = OfflineItem::makeId(episode, source);
        test::waitForTask(f().store.put(f().record(episode, source)));
        DownloadTask task(id_, f().services());
        // QVERIFY can't be used here: on failure it returns without a value, which a function
        // returning an item doesn't allow. Throwing also keeps a test from going on with an
        // unfinished record.
        if (f().runOnClock(task.run()) != DownloadOutcome::completed) throw std::runtime_error("the download did not complete");
        return *f().stored(id_);
    }
    QStringList filesInFolder() { return QDir(f().folder()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init() {
        // QtTest calls init() before each data row too, so a fault or a rewritten vi.ass never
        // reaches the next row.
        f_ = std::make_unique<DownloadStandIn>();
        QVERIFY2(f().stand.server.isRunning(), qPrintable(f().stand.server.errorString()));
        f().useMedia(QStringLiteral("tap.mkv"), 2 * DownloadStandIn::kMiB);
    }
    void cleanup() { f_.reset(); }

    // A Japanese episode brings the complete subtitle and the pair, named after the episode file.
    void fetchedBesideTheEpisode() {
        const OfflineItem item = download(test::kJapaneseEpisode, test::kJapaneseSource);
        // The episode's extension is dropped first, so a subtitle is named stem.sub.ass and not
        // stem.mkv.sub.ass.
        const QString stem = fileStem(*item.fileName);
        QCOMPARE(item.subtitleFileName, stem + QStringLiteral(".sub.ass"));
        QCOMPARE(item.dialogSubtitleFileName, stem + QStringLiteral(".thoai.ass"));
        QCOMPARE(item.infoSubtitleFileName, stem + QStringLiteral(".thong-tin.ass"));
        const QByteArray info = test::readFile(f().media.filePath(QStringLiteral("en.ass")));
        QVERIFY(test::readFile(*item.infoSubtitlePath()) == info);
        QCOMPARE(item.infoSubtitleSha256, QString::fromLatin1(QCryptographicHash::hash(info, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(item.subtitleSha256, item.dialogSubtitleSha256);  // the stand-in serves vi.ass for both
    }

    // A subtitle that fails leaves its kind out (no field, no file); the episode completes all the same.
    void failuresLeaveTheKindOut_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("subtitleBytes");  // above 0: vi.ass of that size
        QTest::addColumn<bool>("sub");
        QTest::addColumn<bool>("pair");
        // vi.ass serves as both the complete subtitle and the dialogue half, so this one fault
        // takes away all three kinds.
        QTest::newRow("subtitle not found") << kSubtitle << 404 << qint64(0) << false << false;
        // Only the info half fails. The dialogue file could still be fetched, but half a pair is
        // not kept, while the complete subtitle stays.
        QTest::newRow("info file fails") << kInfo << 500 << qint64(0) << true << false;
        // Status 0 sets no fault. The oversized vi.ass is answered normally and is refused for its
        // size, again in both of its roles.
        QTest::newRow("25 MiB subtitle") << QString() << 0 << 25 * DownloadStandIn::kMiB << false << false;
    }
    void failuresLeaveTheKindOut() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(qint64, subtitleBytes);
        QFETCH(bool, sub);
        QFETCH(bool, pair);
        if (status) fault(path, status);
        if (subtitleBytes > 0) test::writeFile(f().media.filePath(QStringLiteral("vi.ass")), test::randomBytes(subtitleBytes));
        const OfflineItem item = download(test::kJapaneseEpisode, test::kJapaneseSource);
        QCOMPARE(item.status, OfflineStatus::completed);
        QCOMPARE(item.subtitleFileName.has_value(), sub);
        QCOMPARE(item.dialogSubtitleFileName.has_value(), pair);
        QCOMPARE(item.infoSubtitleFileName.has_value(), pair);
        // Comparing the whole folder also catches leftovers, such as a dialogue file whose other
        // half failed. No row expects a pair, so the list never names pair files; a row with pair
        // set to true would have to add them.
        QStringList expected{*item.fileName};
        if (sub) expected.append(*item.subtitleFileName);
        // filesInFolder() sorts by name, so the expected list needs the same order.
        expected.sort();
        QCOMPARE(filesInFolder(), expected);
    }

    // A refresh replaces what the service now has; a pair that fails keeps the old pair.
    void refreshReplacesSubAndKeepsPair() {
        const OfflineItem before = download(test::kJapaneseEpisode, test::kJapaneseSource);
        const QByteArray newer = "[Script Info]\nTitle: bản mới\n";
        test::writeFile(f().media.filePath(QStringLiteral("vi.ass")), newer);
        // Added only after the first download, so that the old pair is complete. The new vi.ass is
        // also offered as the dialogue half, which makes it visible if the refresh replaced one
        // half alone.
        fault(kInfo, 500);
        DownloadTask task(id_, f().services());
        // The refresh reports success although the pair failed, because the complete subtitle was
        // replaced.
        QVERIFY(f().runOnClock(task.refreshSubtitle()));
        const OfflineItem after = *f().stored(id_);
        QVERIFY(test::readFile(*after.subtitlePath()) == newer);
        QCOMPARE(after.subtitleSha256, QString::fromLatin1(QCryptographicHash::hash(newer, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(after.dialogSubtitleSha256, before.dialogSubtitleSha256);
        QCOMPARE(after.infoSubtitleSha256, before.infoSubtitleSha256);
        // The record's checksum could be right while the file had been overwritten, so the bytes
        // on disk are checked too.
        QVERIFY(test::readFile(*after.dialogSubtitlePath()) != newer);
        // No file under the temporary refresh name may remain, neither from the replaced subtitle
        // nor from the failed pair.
        QVERIFY(!filesInFolder().join(u' ').contains(kRefreshSuffix));
    }

    // The record is stored but never downloaded. The refresh must return false before it asks the
    // service for a download address, hence the count of 0.
    void refreshOfUnfinishedRecordAsksNothing() {
        id_ = OfflineItem::makeId(test::kChineseEpisode, test::kChineseSource);
        test::waitForTask(f().store.put(f().record(test::kChineseEpisode, test::kChineseSource)));
        DownloadTask task(id_, f().services());
        QVERIFY(!f().runOnClock(task.refreshSubtitle()));
        QCOMPARE(f().stand.server.requestCount(QStringLiteral("/api/v1/offline/download-url")), 0);
    }

    void staleness_data() {
        QTest::addColumn<OfflineStatus>("status");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("stale");
        // The rows hold the checksums the service reports, compared with the stored s1, d1 and i1.
        // An empty cell means none was given; here the changed complete subtitle is enough.
        QTest::newRow("sub changed") << OfflineStatus::completed << "s2" << "" << "" << true;
        QTest::newRow("sub same, pair changed") << OfflineStatus::completed << "s1" << "d2" << "i1" << true;
        // d2 differs from the stored d1, but without an info checksum the pair is incomplete and
        // doesn't count.
        QTest::newRow("only a dialogue checksum") << OfflineStatus::completed << "" << "d2" << "" << false;
        QTest::newRow("all the same") << OfflineStatus::completed << "s1" << "d1" << "i1" << false;
        // All three differ, yet a record that isn't completed is never stale.
        QTest::newRow("not completed") << OfflineStatus::paused << "s2" << "d2" << "i2" << false;
    }
    void staleness() {
        QFETCH(OfflineStatus, status);
        QFETCH(QString, sub);
        QFETCH(QString, dialog);
        QFETCH(QString, info);
        QFETCH(bool, stale);
        OfflineItem item;
        item.status = status;
        item.subtitleSha256 = QStringLiteral("s1");
        item.dialogSubtitleSha256 = QStringLiteral("d1");
        item.infoSubtitleSha256 = QStringLiteral("i1");
        // Turns an empty cell into an absent checksum; passed on as an empty string, it would be a
        // value that differs from the stored one.
        const auto given = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        QCOMPARE(subtitleIsStale(item, given(sub), given(dialog), given(info)), stale);
    }
};

QTEST_GUILESS_MAIN(TestEpisodeSubtitles)
#include "tst_episode_subtitles.moc"
