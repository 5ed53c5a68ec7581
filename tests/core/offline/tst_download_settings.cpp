// The download settings record on a real database file (broken and foreign records, merged writes, the
// notifier's publications) and the record helpers the downloads texts are made of.

#include "core/offline/download_settings.h"
#include "core/offline/record_helpers.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

constexpr qint64 kGiB = 1073741824;

// The last six characters of the default id, "abcdef", reappear in the fallback titles that
// titlesAndOwner expects, so changing the id breaks that test.
OfflineItem withMeta(const QJsonObject& meta, const QString& episodeId = QStringLiteral("0123456789abcdef")) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = QStringLiteral("720p");
    item.meta = meta;
    return item;
}

}  // namespace

// QTest::addColumn and QFETCH pass the settings through Qt's meta-type system; the macro has to
// stand outside every namespace.
Q_DECLARE_METATYPE(tavirelo::offline::DownloadSettings)

class TestDownloadSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before the scope, which holds a raw pointer to the database: members are destroyed
    // in reverse order, so the scope goes first here too.
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<ProviderScope> scope_;

    // Writes the raw text past the settings store, so a test can plant broken JSON and keys the
    // store does not know.
    void set(const QString& value) { waitForTask(db_->setValue(DownloadSettingsStore::kKey, value)); }
    // Reads the record back as raw JSON; a missing or unparsable record gives an empty object, so
    // a lookup in it finds nothing.
    QJsonObject stored() {
        return QJsonDocument::fromJson(waitForTask(db_->getValue(DownloadSettingsStore::kKey)).value_or(QString()).toUtf8())
            .object();
    }
    DownloadSettingsNotifier* notifier() { return scope_->notifier(downloadSettingsProvider); }

private slots:
    // Qt Test runs this before every data row as well as every test function. The folder is shared
    // by the whole class, so the file of the previous row is removed to start without a record.
    void init() {
        const QString file = dir_.filePath(QStringLiteral("tavirelo.sqlite"));
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        scope_ = std::make_unique<ProviderScope>(
            std::initializer_list<ProviderOverride>{db::appDatabaseProvider.overrideWithValue(db_.get())});
    }
    void cleanup() {
        // The scope goes before the database, since its override points at it.
        scope_.reset();
        db_.reset();
    }

    void storedRecordsRead_data() {
        QTest::addColumn<QString>("record");  // empty: no record
        QTest::addColumn<DownloadSettings>("settings");
        QTest::newRow("none") << "" << DownloadSettings{};
        QTest::newRow("array") << "[1,2]" << DownloadSettings{};
        QTest::newRow("not JSON") << "dir=D:/Phim" << DownloadSettings{};
        // An empty folder counts as no location, while an empty storage id is kept as an empty
        // string.
        QTest::newRow("empty dir, empty id") << R"({"dir": "", "storageId": ""})"
                                             << DownloadSettings{std::nullopt, QString(""), std::nullopt};
        // Start and end are minutes of the day: 1380 is 23:00 and 360 is 06:00. A start after the
        // end is valid and wraps past midnight.
        QTest::newRow("night across midnight") << R"({"dir": "D:\\Phim", "storageId": "win-folder", "night": {"start": 1380, "end": 360}})"
                                               << DownloadSettings{u"D:\\Phim"_qs, u"win-folder"_qs, DownloadWindow{1380, 360}};
        QTest::newRow("empty window") << R"({"night": {"start": 600, "end": 600}})" << DownloadSettings{};
        // The last minute of a day is 1439, so a start of 1440 drops the whole window.
        QTest::newRow("window past midnight") << R"({"night": {"start": 1440, "end": 10}})" << DownloadSettings{};
    }
    void storedRecordsRead() {
        QFETCH(QString, record);
        QFETCH(DownloadSettings, settings);
        if (!record.isEmpty()) set(record);
        const DownloadSettings read = waitForTask(scope_->future(downloadSettingsProvider));
        QCOMPARE(read, settings);
        // The location depends on the folder alone: the row with an empty folder has a storage id
        // and still no location.
        QCOMPARE(read.hasLocation(), settings.dir.has_value());
    }

    void savingALocationKeepsTheWindowAndForeignKeys() {
        set(R"({"night": {"start": 1320, "end": 360}, "wifiOnly": true, "theme": "tối"})");
        // Nothing has loaded the provider's settings before this call, so the window in the result
        // has to come from the stored record.
        const DownloadSettings saved = waitForTask(notifier()->setLocation(u"E:\\Tải về"_qs, u"win-folder"_qs));
        const DownloadSettings expected{u"E:\\Tải về"_qs, u"win-folder"_qs, DownloadWindow{1320, 360}};
        QCOMPARE(saved, expected);
        QCOMPARE(scope_->read(downloadSettingsProvider).value(), expected);
        // The settings have no field for the foreign keys, so only the raw record can show that
        // they survived.
        const QJsonObject record = stored();
        QCOMPARE(record.value(u"night").toObject().value(u"start").toInt(), 1320);
        QCOMPARE(record.value(u"wifiOnly").toBool(), true);
        QCOMPARE(record.value(u"theme").toString(), u"tối"_qs);
        QCOMPARE(record.value(u"dir").toString(), u"E:\\Tải về"_qs);
    }

    void anInvalidWindowRemovesTheStoredOne() {
        set(R"({"dir": "D:/Phim", "night": {"start": 1320, "end": 360}})");
        // Loads the settings first, so the notifier already holds the window 1320 to 360 when the
        // invalid one replaces it.
        waitForTask(scope_->future(downloadSettingsProvider));
        const DownloadSettings saved = waitForTask(notifier()->setNightWindow(DownloadWindow{600, 600}));
        QCOMPARE(saved.night, std::nullopt);
        QCOMPARE(saved.dir, std::optional<QString>(u"D:/Phim"_qs));
        // The key itself has to go; an empty window left in the record would not be the same.
        QVERIFY(!stored().contains(u"night"));
        QCOMPARE(stored().value(u"dir").toString(), u"D:/Phim"_qs);
    }

    void writesStartedTogetherKeepEachOthersKeys() {
        DownloadSettingsStore store(*db_);
        // A QCoro task starts running when it is called, so both writes are under way before
        // either is awaited. If each read the record and wrote it back without regard to the
        // other, the later one would erase the other's keys.
        QCoro::Task<> location = store.write(DownloadSettings{u"D:/Phim"_qs, u"internal"_qs, std::nullopt});
        QCoro::Task<> window = store.writeNightWindow(DownloadWindow{60, 600});
        waitForTask(std::move(location));
        waitForTask(std::move(window));
        QCOMPARE(waitForTask(store.read()), (DownloadSettings{u"D:/Phim"_qs, u"internal"_qs, DownloadWindow{60, 600}}));
    }

    void sizeTexts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 GB";
        QTest::newRow("negative") << qint64(-5) << "0 GB";
        // A small size never shows as 0 KB: 100 bytes become 1 KB, and 1.5 KB becomes 2 KB in the
        // next row.
        QTest::newRow("100 B") << qint64(100) << "1 KB";
        QTest::newRow("1536 B") << qint64(1536) << "2 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1 MB";
        QTest::newRow("1.5 GiB") << qint64(kGiB * 3 / 2) << "1,5 GB";
        QTest::newRow("5 GiB") << qint64(5 * kGiB) << "5,0 GB";
        // 150.5 GiB loses its decimal and is not rounded up to 151, whereas 5 GiB keeps one
        // decimal.
        QTest::newRow("150 GiB") << qint64(150 * kGiB + kGiB / 2) << "150 GB";
    }
    void sizeTexts() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatSize(bytes), text);
    }

    void resumeSeconds_data() {
        QTest::addColumn<QJsonObject>("meta");
        QTest::addColumn<int>("second");
        QTest::newRow("below 10 s") << QJsonObject{{"positionSec", 9.8}, {"durationSec", 1400}} << 0;
        QTest::newRow("cut to the second") << QJsonObject{{"positionSec", 125.7}, {"durationSec", 1400}} << 125;
        // The watched duration takes precedence: 1340 of 1400 s counts as finished and starts
        // over, though against 3000 s it would resume at 1340.
        QTest::newRow("watched to the end") << QJsonObject{{"positionSec", 1340}, {"watchedDurationSec", 1400}, {"durationSec", 3000}} << 0;
        // Without a duration there is no end to compare with, so the position is used as it is.
        QTest::newRow("no duration") << QJsonObject{{"positionSec", 300}} << 300;
        QTest::newRow("position as text") << QJsonObject{{"positionSec", "300"}} << 0;
    }
    void resumeSeconds() {
        QFETCH(QJsonObject, meta);
        QFETCH(int, second);
        QCOMPARE(resumeSecOf(withMeta(meta)), second);
    }

    void titlesAndOwner() {
        const OfflineItem bare = withMeta({{"userId", 42}});
        QCOMPARE(episodeTitleOf(bare), u"Tập abcdef"_qs);
        // An id shorter than six characters is used whole.
        QCOMPARE(episodeTitleOf(withMeta({}, u"e7"_qs)), u"Tập e7"_qs);
        QCOMPARE(fullTitleOf(bare), u"Phim đã tải · Tập abcdef"_qs);
        QCOMPARE(fullTitleOf(withMeta({{"movieTitle", "Tiên Nghịch"}, {"episodeTitle", "Tập 12"}})), u"Tiên Nghịch · Tập 12"_qs);
        QCOMPARE(ownerOf(bare), QString());  // a number is no owner
        QVERIFY(!ownedBy(bare, u"42"_qs));
        const OfflineItem owned = withMeta({{"userId", "u-7"}, {"durationSec", "1400"}});
        QVERIFY(ownedBy(owned, u"u-7"_qs));
        QVERIFY(!ownedBy(owned, QString()));
        // Two empty ids are equal, yet an empty user owns nothing; a plain comparison would fail
        // here.
        QVERIFY(!ownedBy(withMeta({{"userId", ""}}), QString()));
        // A number stored as text is not converted and reads as 0.
        QCOMPARE(metaDouble(owned, u"durationSec"_qs), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestDownloadSettings)
#include "tst_download_settings.moc"
