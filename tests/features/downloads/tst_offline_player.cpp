// The offline player over a fake engine on a virtual clock, with the records, the ledger and PUT "/progress"
// against the stand-in: the failures of play, the time counted into the ledger, the saves of the position, the
// report at close, and what the provider's player keeps when its scope goes.
#include "data/account/account_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "download_engine_scope.h"
#include "features/downloads/offline_player_providers.h"
#include "stand_in_api.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using namespace std::chrono_literals;
using player::PlayerClosed;
using player::PlayerPosition;
using player::PlayerState;
using player::PlayerStateChanged;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kUser = QString::fromLatin1(DevServer::vipUserId);
const QString kMovie = QStringLiteral("dc47c61a2135e692580530c9");  // Đấu Phá Thương Khung
const QString kEpisode = kMovie + QStringLiteral("-e1");

// Plays nothing by itself: it keeps the requests it was opened with, and a test makes playback
// happen by sending events in the order a real engine would report them.
class FakeEngine final : public player::PlayerEngine {
public:
    bool failOpen = false;
    QList<player::PlaybackRequest> opened;
    int disposed = 0;

    QCoro::Task<> open(player::PlaybackRequest request) override {
        // The co_return below makes this a coroutine, so the failure is stored in the task and
        // reaches the player when it awaits open, not at the call.
        if (failOpen) throw player::PlayerFailure(QStringLiteral("OPEN_FAILED"), QStringLiteral("hỏng"));
        opened.append(request);
        co_return;
    }
    QCoro::Task<> replaceUrl(QString, double) override { co_return; }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> stop(std::optional<QString>) override { co_return; }
    QCoro::Task<> dispose() override {
        ++disposed;
        co_return;
    }
    void send(const player::PlayerEvent& sent) { emit event(sent); }
};

}  // namespace

class TestOfflinePlayer : public QObject {
    Q_OBJECT

    test::StandInApi stand_;
    std::unique_ptr<test::DownloadEngineScope> engine_;
    std::unique_ptr<OfflineTuviLedger> ledger_;
    std::unique_ptr<OfflinePlayer> player_;
    // The player owns the engine and deletes it. The guarded pointer turns null at that moment,
    // which is how the tests see that an engine was released.
    QPointer<FakeEngine> fake_;
    // Copied into an engine when makeEngine builds it, so it has to be set before play; a later
    // change does not touch an engine already made.
    bool failNextOpen_ = false;
    bool online_ = true;
    int flushes_ = 0;

    QDateTime now() const { return engine_->clock.nowUtc(); }
    OfflineStore& store() { return engine_->store(); }

    // Stores a finished episode and returns a copy of it. Without the file the record still says
    // completed, which is the "file gone" case. A test that changes the copy has to put it again,
    // or the store keeps the old values.
    OfflineItem completed(bool withFile = true) {
        OfflineItem item = test::engineRecord(kEpisode, OfflineStatus::completed, kUser, engine_->folder());
        item.fileName = QStringLiteral("dau-pha-1.mkv");
        item.sizeBytes = 1024;
        item.meta.insert(QStringLiteral("movieId"), kMovie);
        item.meta.insert(QStringLiteral("durationSec"), 1420);
        waitForTask(store().put(item));
        if (withFile) {
            // The file closes when this block ends, so its bytes are on disk before a test calls
            // play.
            QFile file(*item.filePath());
            file.open(QIODevice::WriteOnly);
            file.write("kxv");
        }
        return item;
    }
    // Reads the stored JSON from the database rather than asking the ledger, so only seconds that
    // were really saved count. Nothing stored yet reads as 0.
    qint64 ledgerSeconds() {
        const std::optional<QString> text = waitForTask(engine_->database.getValue(OfflineTuviLedger::storageKeyFor(kUser)));
        return text ? QJsonDocument::fromJson(text->toUtf8()).object().value(QStringLiteral("seconds")).toInteger() : 0;
    }
    // Gives -1 when the record holds no position, which keeps "never saved" apart from a position
    // saved at 0. The record must be in the store, since the result of get is dereferenced
    // unchecked.
    double savedPosition(const QString& id) {
        return waitForTask(store().get(id))->meta.value(QStringLiteral("positionSec")).toDouble(-1);
    }
    // The count grows through all the tests of the class, so a test takes it first and compares
    // the difference.
    int progressPuts() { return stand_.server.requestCount(QStringLiteral("/api/v1/progress"), "PUT"); }
    // Opens the item and starts the played time: the seconds are counted from the virtual clock's
    // value at the moment this playing event is sent.
    void playing(const OfflineItem& item) {
        waitForTask(player_->play(item));
        QVERIFY(fake_);
        fake_->send(PlayerStateChanged{PlayerState::playing});
    }

private slots:
    void initTestCase() {
        QVERIFY2(stand_.server.isRunning(), qPrintable(stand_.server.errorString()));
        stand_.signIn(kUser);
    }

    void init() {
        engine_ = std::make_unique<test::DownloadEngineScope>();
        engine_->network.kind = NetworkKind::none;  // the queue downloads nothing here
        // completed() writes its file straight into this folder and does not create it.
        QDir().mkpath(engine_->folder());
        ledger_ = std::make_unique<OfflineTuviLedger>(engine_->database, [] { return kUser; });
        failNextOpen_ = false;
        online_ = true;
        flushes_ = 0;
        player_ = std::make_unique<OfflinePlayer>(OfflinePlayerServices{
            .manager = engine_->scope.read(offlineManagerProvider),
            .service = [service = engine_->scope.read(downloadsServiceProvider)] { return service; },
            .makeEngine =
                [this]() -> std::unique_ptr<player::PlayerEngine> {
                    auto made = std::make_unique<FakeEngine>();
                    made->failOpen = failNextOpen_;
                    // Taken before the unique_ptr is handed over, as the player gives no access to
                    // its engine afterwards.
                    fake_ = made.get();
                    return made;
                },
            .ledger = [this] { return ledger_.get(); },
            .flushIfOnline = [this](std::optional<QString> userId) -> QCoro::Task<> {
                // Counted before the flush is awaited, so the number tells how often the player
                // asked for one, whatever the server answers.
                ++flushes_;
                co_await ledger_->flush(stand_.api, userId);
            },
            .canUseNet = [this] { return online_; },
            .reportProgress = [this](QString episodeId, qint64 positionSec, qint64 durationSec) -> QCoro::Task<> {
                // The repository and the update live in the coroutine's frame, and the arguments
                // come by value, so all of them last until the PUT is answered.
                ProgressRepository progress(stand_.api);
                const ProgressRepository::Update update{episodeId, positionSec, durationSec};
                co_await progress.put(update);
            },
            .clock = &engine_->clock});
    }
    // The player goes first because its callbacks reach the ledger and the clock, then the ledger,
    // which works on the engine scope's database, and the scope last.
    void cleanup() {
        player_.reset();
        ledger_.reset();
        engine_.reset();
    }

    // Each row breaks a single condition and leaves the other two in order, so the message can
    // come from that condition alone.
    void playFailuresCarryTheViewersMessage_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("engineFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("file gone") << false << true << false << OfflinePlayer::kCannotOpenFile;
        QTest::newRow("not finished") << true << false << false << QStringLiteral("Tập này chưa tải xong.");
        QTest::newRow("engine refuses") << true << true << true << OfflinePlayer::kCannotStartPlayer;
    }
    void playFailuresCarryTheViewersMessage() {
        QFETCH(bool, withFile);
        QFETCH(bool, finished);
        QFETCH(bool, engineFails);
        QFETCH(QString, message);
        OfflineItem item = completed(withFile);
        // The changed status is stored as well as passed to play, so the stored record and the
        // argument agree that the download is unfinished.
        if (!finished) {
            item.status = OfflineStatus::downloading;
            waitForTask(store().put(item));
        }
        failNextOpen_ = engineFails;
        const auto failure = test::failureOf<OfflinePlayException>(player_->play(item));
        QCOMPARE(failure.message(), message);
        QCOMPARE(failure.toString(), QStringLiteral("OfflinePlayException(") + message + QLatin1Char(')'));
        QCOMPARE(player_->openRecordId(), std::nullopt);
        // The engine may be deleted before the check looks at it. A null pointer therefore counts
        // as 1, the same as an engine still alive that was disposed once.
        if (engineFails) QTRY_COMPARE(fake_ ? fake_->disposed : 1, 1);
    }

    void thePlaybackRequestNamesTheFiles() {
        OfflineItem item = completed();
        // The request carries whole seconds and the fraction is cut off, not rounded: 85.7 becomes
        // 85, where rounding would give 86.
        item.meta.insert(QStringLiteral("skipIntroSec"), 85.7);
        item.meta.insert(QStringLiteral("variant"), QStringLiteral("1080p"));
        item.meta.insert(QStringLiteral("positionSec"), 300);
        waitForTask(store().put(item));
        waitForTask(player_->play(item));
        QCOMPARE(player_->openRecordId(), item.id());
        QCOMPARE(fake_->opened.size(), 1);
        const player::PlaybackRequest request = fake_->opened.first();
        QCOMPARE(request.url, QUrl::fromLocalFile(*item.filePath()).toString());
        QCOMPARE(request.kind, player::SourceKind::mkv);
        QCOMPARE(request.movieId, kMovie);
        QCOMPARE(request.resumeSec, 300);
        QCOMPARE(request.skipIntroSec, 85);
        QCOMPARE(request.variant, QStringLiteral("1080p"));
        QCOMPARE(request.subtitleUrl, std::nullopt);
    }

    // Playing starts at 0 s and the pause comes at 30 s of the virtual clock. The close comes at
    // 40 s, so a player that counted up to the close would store 40 instead of 30.
    void playPauseAndCloseCountsThePlayedTime() {
        const int putsBefore = progressPuts();
        const OfflineItem item = completed();
        playing(item);
        engine_->clock.advance(30s);
        fake_->send(PlayerPosition{30, 1420});
        fake_->send(PlayerStateChanged{PlayerState::paused});
        engine_->clock.advance(10s);  // paused time is not played time
        fake_->send(PlayerClosed{30, 1420});
        QTRY_COMPARE(progressPuts(), putsBefore + 1);
        QTRY_COMPARE(flushes_, 1);
        // Read without a retry: once the PUT and the flush have been seen, the seconds and the
        // position must already be stored.
        QCOMPARE(ledgerSeconds(), 30);
        QCOMPARE(savedPosition(item.id()), 30.0);
        QCOMPARE(player_->openRecordId(), std::nullopt);
        ProgressRepository progress(stand_.api);
        const QList<ProgressItem> reported = waitForTask(progress.forMovie(kMovie));
        // The server is shared by the tests and may list other entries of the movie, so it is
        // enough that one of them matches.
        QVERIFY(std::any_of(reported.cbegin(), reported.cend(),
                            [](const ProgressItem& entry) { return entry.episodeId == kEpisode && entry.positionSec == 30; }));
    }

    // Being offline stops only the flush and the report. The close itself ends the count here,
    // with no pause before it, and the 20 s and the position are still stored on the machine.
    void offlineCloseSendsNothing() {
        online_ = false;
        const int putsBefore = progressPuts();
        const OfflineItem item = completed();
        playing(item);
        engine_->clock.advance(20s);
        fake_->send(PlayerClosed{20, 1420});
        // Waiting for the saved position shows that the close was handled; only then do the
        // unchanged counters below mean anything.
        QTRY_COMPARE(savedPosition(item.id()), 20.0);
        QCOMPARE(ledgerSeconds(), 20);
        QCOMPARE(flushes_, 0);
        QCOMPARE(progressPuts(), putsBefore);
    }

    void positionsSaveAboutEveryFifteenSeconds() {
        const OfflineItem item = completed();
        playing(item);
        // The positions the record took, in order (the record's other writes, such as the open's, leave it as is).
        QList<double> written;
        connect(&store(), &OfflineStore::changed, this, [&](const OfflineItem& changed) {
            const double position = changed.meta.value(QStringLiteral("positionSec")).toDouble(-1);
            // A write that repeats the last position is skipped, and one without a position gives
            // -1 and is skipped too, so the list holds only the steps of the position.
            if (changed.id() == item.id() && position >= 0 && (written.isEmpty() || written.last() != position))
                written.append(position);
        });
        for (int second = 0; second <= 60; second += 5) {
            // The position is sent before the clock moves, so second N is reported at N on the
            // clock. The saves fall at 0, 15, 30, 45 and 60, and the last 5 s advance comes after
            // the final save, which is why the ledger holds 60 and not 65.
            fake_->send(PlayerPosition{double(second), 1420});
            engine_->clock.advance(5s);
            // Each save lands before the next position comes, as with a player that reports once a second.
            if (second % 15 == 0) QTRY_COMPARE(written.value(written.size() - 1, -1), double(second));
        }
        QCOMPARE(written, (QList<double>{0, 15, 30, 45, 60}));
        QTRY_COMPARE(ledgerSeconds(), 60);
        QCOMPARE(savedPosition(item.id()), 60.0);
    }

    // A step of 2 s is taken as playback and counted whole; a jump of 150 s is taken as a seek and
    // adds nothing.
    void positionStepsCountWhenTheWallClockStandsStill_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<qint64>("counted");
        QTest::newRow("2 s") << 2.0 << qint64(2);
        QTest::newRow("150 s: a seek") << 150.0 << qint64(0);
    }
    // The virtual clock is never advanced, so by the clock no time passes and the seconds can come
    // only from the difference between two positions.
    void positionStepsCountWhenTheWallClockStandsStill() {
        QFETCH(double, step);
        QFETCH(qint64, counted);
        online_ = false;
        const OfflineItem item = completed();
        waitForTask(player_->play(item));
        // Sent before the playing event so that the step is measured from 100; this is why the
        // test calls play itself and not the playing() helper.
        fake_->send(PlayerPosition{100, 1420});
        fake_->send(PlayerStateChanged{PlayerState::playing});
        fake_->send(PlayerPosition{100 + step, 1420});
        // stop is awaited, so the ledger can be read right after it without a retry.
        waitForTask(player_->stop());
        QCOMPARE(ledgerSeconds(), counted);
    }

    void theEndSavesTheDuration() {
        const OfflineItem item = completed();
        playing(item);
        fake_->send(PlayerPosition{1400, 1420});
        // Seeing 1400 stored first proves that the 1420 below comes from the ended event, which
        // carries no position: the duration of the last position report is used.
        QTRY_COMPARE(savedPosition(item.id()), 1400.0);
        fake_->send(PlayerStateChanged{PlayerState::ended});
        QTRY_COMPARE(savedPosition(item.id()), 1420.0);
    }

    void stopWhileIdleRecordsNothing() {
        waitForTask(player_->stop());
        QCOMPARE(ledgerSeconds(), 0);
        QCOMPARE(flushes_, 0);
    }

    // The program's player, made by its provider, in a scope disposed while an episode plays: the ledger goes
    // with the scope, yet the seconds played since the last save are kept. (The position's save can still wait
    // behind another write of the store and go with it.)
    void disposingThePlayersScopeKeepsWhatWasPlayed() {
        const OfflineItem item = completed();
        // This scope's player makes its own engine through this factory, so from here fake_ points
        // to that one and the player_ built by init stays idle.
        const OfflineEngineFactory fakes = [this]() -> std::unique_ptr<player::PlayerEngine> {
            auto made = std::make_unique<FakeEngine>();
            fake_ = made.get();
            return made;
        };
        std::unique_ptr<ProviderScope> scope = engine_->another(
            {downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, true, true})),  // sends nothing
             offlineEngineFactoryProvider.overrideWithValue(fakes)});
        // The pointer comes from the scope and must not be used once the scope is reset below.
        OfflinePlayer* player = scope->read(offlinePlayerProvider);
        waitForTask(player->play(item));
        fake_->send(PlayerStateChanged{PlayerState::playing});
        for (int second = 0; second <= 40; second += 5) {
            fake_->send(PlayerPosition{double(second), 1420});
            // No advance after the last position, so exactly 40 s lie between the playing event
            // and the end of the scope.
            if (second < 40) engine_->clock.advance(5s);
        }
        // The regular saves come at 0, 15 and 30 s (45 s next): 40 seconds reach the ledger only by the player's end.
        scope.reset();
        QTRY_COMPARE(ledgerSeconds(), 40);
        QTRY_VERIFY(!fake_);  // the engine released
    }

    void aSecondPlayReleasesTheFirstEngine() {
        const OfflineItem item = completed();
        waitForTask(player_->play(item));
        // makeEngine overwrites fake_ on the second play, so the first engine needs a pointer of
        // its own to be watched until it is gone.
        QPointer<FakeEngine> first = fake_;
        waitForTask(player_->play(item));
        QVERIFY(fake_ != first);
        QTRY_VERIFY(!first);  // disposed and deleted
        QCOMPARE(player_->openRecordId(), item.id());
    }
};

QTEST_GUILESS_MAIN(TestOfflinePlayer)
#include "tst_offline_player.moc"
