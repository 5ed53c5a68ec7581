// The app settings on a real database file: defaults of an empty table, the decoding of stored texts, the
// two legacy moves, frame-rate matching, and the controller: publishing before storing, two quick changes in
// order, a change made while the first load runs, failed writes and a failed load.

#include "core/db/app_database_provider.h"
#include "core/db/database_exception.h"
#include "core/settings/app_settings_store.h"
#include "refused_writes.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::settings;
using test::waitForTask;

namespace {

// Data rows name a setting as text, and this finds its key by comparing name() in turn. The
// pointer comes from settingKeys::all(), so callers do not delete it. An unknown name throws
// instead of giving null, which is why the caller can dereference the result at once.
const SettingKey* keyNamed(const QString& name) {
    for (const SettingKey* key : settingKeys::all())
        if (key->name() == name) return key;
    throw std::runtime_error("no such setting");
}

// Every setting at its default, held explicitly.
AppSettings explicitDefaults() {
    AppSettings settings;
    // withValue gives back a changed copy, so the result has to be assigned each time round;
    // without that the loop would end with nothing set.
    for (const SettingKey* key : settingKeys::all()) settings = settings.withValue(*key, key->defaultValue());
    return settings;
}

// Text that does not parse gives an empty object here, not an error.
// theOldDownloadRuleMovesOutOfItsRecord uses that emptiness to pick its comparison.
QJsonObject jsonObject(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

}  // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row starts
// from a new database file and a new scope. Raw texts are planted and checked through set and get,
// which bypass the settings code; load and the controller go through it.
class TestAppSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    // The scope is given the raw pointer of db_, so it must go first. cleanup resets the two in
    // that order, and being declared after db_ has the same effect on destruction.
    std::unique_ptr<ProviderScope> scope_;

    QString file() const { return dir_.filePath(QStringLiteral("tavirelo.sqlite")); }
    void set(const QString& key, const QString& value) { waitForTask(db_->setValue(key, value)); }
    std::optional<QString> get(const QString& key) { return waitForTask(db_->getValue(key)); }
    // A new store reads the table on each call, so the result shows what is stored, not what the
    // controller publishes. The temporary store lives until the end of the statement, and so
    // through the whole wait.
    AppSettings load() { return waitForTask(AppSettingsStore(*db_).load()); }
    AppSettingsController* controller() { return scope_->notifier(appSettingsProvider); }
    // Reads without waiting: while the first load still runs, this gives the defaults.
    AppSettings published() { return scope_->read(appSettingsValueProvider); }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // dir_ is one folder for the whole run, so the file of the previous test has to go before
        // a database opens the same path.
        QFile::remove(file());
        db_ = std::make_unique<db::AppDatabase>([path = file()] { return path; });
        scope_ = std::make_unique<ProviderScope>(
            std::initializer_list<ProviderOverride>{db::appDatabaseProvider.overrideWithValue(db_.get())});
    }
    void cleanup() {
        scope_.reset();
        db_.reset();
    }

    void anEmptyTableReadsEveryDefault() {
        const AppSettings settings = load();
        QCOMPARE(settings, AppSettings());
        // A default held explicitly must count the same as a setting that is not held at all. The
        // hash below has to agree, because equal values need equal hashes.
        QCOMPARE(settings, explicitDefaults());
        QCOMPARE(qHash(settings), qHash(explicitDefaults()));
        QVERIFY(settings.trueHdr() && settings.wifiOnlyDownloads() && settings.meteredWarning());
        QVERIFY(!settings.audioPassthrough() && !settings.decode4kFailed());
        QCOMPARE(settings.defaultQuality(), DefaultQuality::automatic);
        QCOMPARE(settings.meteredAskAgain(), MeteredAskAgain::everyEpisode);
        QCOMPARE(settings.playerGestures(), (player::PlayerGestureSettings{10, true, true, true}));
        QVERIFY(settings.toString().startsWith(
            QStringLiteral("AppSettings(preferredAudio: PreferredAudio.original, defaultQuality: DefaultQuality.auto, ")));
        QVERIFY(settings.toString().endsWith(QStringLiteral("systemNotifications: true)")));
        QVERIFY(settings != settings.withValue(settingKeys::skipIntro, true));
    }

    void storedTextsDecode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        // 12 is a number but not an allowed step, so it reads as the default, 10, just as a text
        // that is no number does. 30 is allowed and comes back unchanged.
        QTest::newRow("seek step outside the steps") << "gestureSeekStepSec" << "12" << "10";
        QTest::newRow("seek step not a number") << "gestureSeekStepSec" << "mười" << "10";
        QTest::newRow("seek step 30") << "gestureSeekStepSec" << "30" << "30";
        // A boolean has to be the exact lower-case word; other texts give the default of the key.
        // These rows use texts that seem to say the opposite of that default: "True" reads as
        // false for skipIntro, while "FALSE" and "0" read as true for trueHdr and
        // wifiOnlyDownloads.
        QTest::newRow("bool in another case") << "skipIntro" << "True" << "false";
        QTest::newRow("bool in capitals") << "trueHdr" << "FALSE" << "true";
        QTest::newRow("bool as a digit") << "wifiOnlyDownloads" << "0" << "true";
        QTest::newRow("bool") << "autoDeleteWatched" << "true" << "true";
        QTest::newRow("ask-again code") << "meteredAskAgain" << "launch" << "MeteredAskAgain.everyLaunch";
        // The stored code differs from the enum name: "launch" decodes to everyLaunch, but the
        // name "everyLaunch" is an unknown text and gives the default, everyEpisode.
        QTest::newRow("ask-again name") << "meteredAskAgain" << "everyLaunch" << "MeteredAskAgain.everyEpisode";
        QTest::newRow("quality code") << "defaultQuality" << "hdr" << "DefaultQuality.hdr";
        QTest::newRow("quality in capitals") << "defaultQuality" << "HDR" << "DefaultQuality.auto";
        QTest::newRow("audio") << "preferredAudio" << "dub" << "PreferredAudio.dub";
        QTest::newRow("frame rate off") << "matchFrameRate" << "false" << "FrameRateMatch.off";
        QTest::newRow("frame rate unknown") << "matchFrameRate" << "auto" << "FrameRateMatch.deviceDefault";
    }
    void storedTextsDecode() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, read);
        const SettingKey& key = *keyNamed(name);
        set(key.storageKey(), stored);
        // The value is compared as text so that one column can serve booleans, numbers and enums
        // alike.
        QCOMPARE(settingValueText(load().get(key)), read);
        QCOMPARE(get(key.storageKey()), std::optional(stored));  // nothing is rewritten
    }

    void theOldWarningSwitchMoves_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<std::optional<QString>>("existing");
        QTest::addColumn<QString>("moved");
        QTest::newRow("0 is off") << "0" << std::optional<QString>() << "false";
        QTest::newRow("1 is on") << "1" << std::optional<QString>() << "true";
        // Only "0" means off under the old key, so even a word that is no number moves as true.
        QTest::newRow("anything else is on") << "tắt" << std::optional<QString>() << "true";
        // A value already under the new key is not overwritten, though the old one says the
        // opposite. The old key is removed all the same.
        QTest::newRow("the new key wins") << "0" << std::optional<QString>("true") << "true";
    }
    void theOldWarningSwitchMoves() {
        QFETCH(QString, old);
        QFETCH(std::optional<QString>, existing);
        QFETCH(QString, moved);
        set(AppSettingsStore::kLegacyMeteredWarningKey, old);
        if (existing) set(settingKeys::meteredWarning.storageKey(), *existing);
        // The moved text doubles as the expected boolean: "true" gives true, "false" gives false.
        QCOMPARE(load().meteredWarning(), moved == u"true");
        QCOMPARE(get(settingKeys::meteredWarning.storageKey()), std::optional(moved));
        QCOMPARE(get(AppSettingsStore::kLegacyMeteredWarningKey), std::nullopt);
    }

    void theOldDownloadRuleMovesOutOfItsRecord_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<std::optional<QString>>("existing");
        QTest::addColumn<std::optional<QString>>("moved");
        QTest::addColumn<QString>("left");
        const QString rest = QStringLiteral(R"({"folder":"D:/Phim","parallel":2})");
        QTest::newRow("false") << R"({"wifiOnly":false,"folder":"D:/Phim","parallel":2})" << std::optional<QString>()
                               << std::optional<QString>("false") << rest;
        // Here wifiOnly is a text, so there is no boolean to move and the new key stays absent,
        // yet the field still leaves the record.
        QTest::newRow("not a boolean is only removed") << R"({"wifiOnly":"no","folder":"D:/Phim","parallel":2})"
                                                       << std::optional<QString>() << std::optional<QString>() << rest;
        QTest::newRow("the new key wins") << R"({"wifiOnly":false,"folder":"D:/Phim","parallel":2})"
                                          << std::optional<QString>("true") << std::optional<QString>("true") << rest;
        QTest::newRow("no field") << rest << std::optional<QString>() << std::optional<QString>() << rest;
        QTest::newRow("not JSON") << "{hỏng" << std::optional<QString>() << std::optional<QString>() << "{hỏng";
    }
    void theOldDownloadRuleMovesOutOfItsRecord() {
        QFETCH(QString, record);
        QFETCH(std::optional<QString>, existing);
        QFETCH(std::optional<QString>, moved);
        QFETCH(QString, left);
        set(AppSettingsStore::kLegacyOfflineSettingsKey, record);
        if (existing) set(settingKeys::wifiOnlyDownloads.storageKey(), *existing);
        const AppSettings settings = load();
        // An empty optional also differs from "false", so the rows that move nothing expect the
        // default, true.
        QCOMPARE(settings.wifiOnlyDownloads(), moved != u"false");
        QCOMPARE(get(settingKeys::wifiOnlyDownloads.storageKey()), moved);
        // Key order aside, the record keeps its other fields; a text that is not JSON stays as it was.
        const QString stored = get(AppSettingsStore::kLegacyOfflineSettingsKey).value_or(QString());
        // An empty object here means that the expected text is not JSON, which leaves only the
        // exact comparison of texts.
        if (!jsonObject(left).isEmpty()) {
            QCOMPARE(jsonObject(stored), jsonObject(left));
        } else {
            QCOMPARE(stored, left);
        }
    }

    void frameRateMatchingFollowsTheDeviceOnlyByDefault_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("deviceDefault");
        QTest::addColumn<bool>("matches");
        // A stored "device" gives either answer, depending on the argument. The rows "on" and
        // "off" pair their text with the opposite device default, which shows that an explicit
        // choice ignores it.
        QTest::newRow("device, default on") << std::optional<QString>("device") << true << true;
        QTest::newRow("device, default off") << std::optional<QString>("device") << false << false;
        QTest::newRow("on") << std::optional<QString>("true") << false << true;
        QTest::newRow("off") << std::optional<QString>("false") << true << false;
        QTest::newRow("nothing stored") << std::optional<QString>() << true << true;
    }
    void frameRateMatchingFollowsTheDeviceOnlyByDefault() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, deviceDefault);
        QFETCH(bool, matches);
        if (stored) set(settingKeys::matchFrameRate.storageKey(), *stored);
        QCOMPARE(load().matchFrameRateFor(deviceDefault), matches);
    }

    void setPublishesBeforeItStores() {
        QCOMPARE(published(), AppSettings());  // defaults while loading
        // The load is finished first, so that the change below has nothing to wait for and can
        // publish within the call itself.
        waitForTask(scope_->future(appSettingsProvider));
        std::optional<bool> heard;
        ProviderSubscription listening = scope_->listen(
            appSettingsValueProvider, [&](const AppSettings& next) { heard = next.trueHdr(); });

        QCoro::Task<> storing = controller()->set(settingKeys::trueHdr, false);
        // The task is not ready, so the write is still under way, while the published value has
        // already changed.
        QVERIFY(!storing.isReady());
        QCOMPARE(published().trueHdr(), false);
        // Has the listener told before heard is checked, without a turn of the event loop in which
        // the write could also finish.
        scope_->flush();
        QCOMPARE(heard, std::optional(false));
        waitForTask(std::move(storing));
        QCOMPARE(get(settingKeys::trueHdr.storageKey()), std::optional<QString>("false"));
    }

    void quickChangesKeepTheirOrder() {
        // The first change comes while the first load still runs: it waits for it, then builds on it.
        set(settingKeys::skipIntro.storageKey(), QStringLiteral("true"));
        QCoro::Task<> first = controller()->set(settingKeys::gestureSeekStepSec, 15);
        // Two changes of one key with no wait between them: both the published value and the table
        // must end at 30. If the writes could overtake each other, 15 might be stored last.
        QCoro::Task<> second = controller()->set(settingKeys::gestureSeekStepSec, 30);
        QCoro::Task<> third = controller()->set(settingKeys::preferredAudio, PreferredAudio::dub);
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        waitForTask(std::move(third));
        const AppSettings now = published();
        QCOMPARE(now.playerGestures().seekStepSec(), 30);
        QCOMPARE(now.preferredAudio(), PreferredAudio::dub);
        // skipIntro was only in the table, so finding it here shows that the changes were built on
        // the loaded settings and not on the defaults published meanwhile.
        QVERIFY(now.skipIntro());
        QCOMPARE(get(settingKeys::gestureSeekStepSec.storageKey()), std::optional<QString>("30"));
        QCOMPARE(get(settingKeys::preferredAudio.storageKey()), std::optional<QString>("dub"));
        // A fresh load from the table must agree with what the controller published, setting by
        // setting.
        QCOMPARE(load(), now);
    }

    void aFailedWriteReachesTheCallerAndTheValueStays() {
        waitForTask(scope_->future(appSettingsProvider));
        // Writes are refused after the load and for this key alone, so the load succeeds and only
        // the change fails.
        test::refuseWritesOf(file(), settingKeys::trueHdr.storageKey());
        QVERIFY_THROWS_EXCEPTION(db::DatabaseException, waitForTask(controller()->set(settingKeys::trueHdr, false)));
        // The value published before the write is not taken back. It now differs from the table,
        // where the absent key still means the default, true.
        QCOMPARE(published().trueHdr(), false);
        QCOMPARE(get(settingKeys::trueHdr.storageKey()), std::nullopt);
    }

    void aValueOfAnotherTypeIsRefused() {
        waitForTask(scope_->future(appSettingsProvider));
        // 1 is an int, and it is refused instead of being converted to true. The published
        // settings stay as they were.
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, waitForTask(controller()->set(settingKeys::trueHdr, 1)));
        QCOMPARE(published(), AppSettings());
    }

    void aFailedLoadGivesDefaultsAndFailsChanges() {
        set(settingKeys::trueHdr.storageKey(), QStringLiteral("false"));
        set(AppSettingsStore::kLegacyMeteredWarningKey, QStringLiteral("0"));
        // The load has to write the old "0" as "false" under the new key. Refusing that one key
        // therefore makes the load itself fail.
        test::refuseWritesOf(file(), settingKeys::meteredWarning.storageKey());
        QVERIFY_THROWS_EXCEPTION(db::DatabaseException, waitForTask(scope_->future(appSettingsProvider)));
        QVERIFY(scope_->read(appSettingsProvider).hasError());
        // trueHdr is stored as "false", so being equal to the defaults shows that nothing read by
        // the failed load is published.
        QCOMPARE(published(), AppSettings());
        QCOMPARE(waitForTask(readPlayerGestures(*scope_)), player::PlayerGestureSettings());
        // Writes of skipIntro are not refused. The change fails because the load it has to build
        // on failed, and so nothing reaches the table.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseException, waitForTask(controller()->set(settingKeys::skipIntro, true)));
        QCOMPARE(get(settingKeys::skipIntro.storageKey()), std::nullopt);
    }

    void gesturesAreReadOnceFromTheLoadedSettings() {
        set(settingKeys::gestureSeekStepSec.storageKey(), QStringLiteral("5"));
        set(settingKeys::gestureHoldSpeed.storageKey(), QStringLiteral("false"));
        // The first field is the seek step and the last the hold speed, the two texts stored
        // above; the two between them are defaults.
        const player::PlayerGestureSettings expected{5, true, true, false};
        QCOMPARE(waitForTask(readPlayerGestures(*scope_)), expected);
        // By now the settings are loaded, so the provider gives the same gestures without a wait.
        QCOMPARE(scope_->read(playerGestureSettingsProvider), expected);
    }
};

QTEST_GUILESS_MAIN(TestAppSettingsStore)
#include "tst_app_settings_store.moc"
