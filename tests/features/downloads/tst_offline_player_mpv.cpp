// The offline player on the desktop engine: a downloaded 3 s MKV plays through libmpv to its end, and the
// position and the played time are kept; an address that is not a file of this machine is refused.
#include "core/player/mpv_player_engine.h"
#include "download_engine_scope.h"
#include "features/downloads/offline_player.h"
#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

// No account is signed in here; the id only has to be the same for the record and the ledger.
const QString kUser = QStringLiteral("u-an");

// No picture: the engine decodes and plays, nothing is drawn.
class NoPicture final : public player::DesktopVideoOutput {
public:
    // Empty options: the output asks nothing of mpv, and since build returns no item either, the
    // engine has to work without any surface to draw on.
    QCoro::Task<player::MpvOptions> attach(player::MpvPlayer*) override { co_return player::MpvOptions{}; }
    QQuickItem* build(QQuickItem*) override { return nullptr; }
    void dispose() override {}
    QString label() const override { return {}; }
    bool reportsFailures() const override { return false; }
};

}  // namespace

// Uses the real engine and the system clock, so unlike with a fake engine nothing can be advanced
// by hand: the checks wait in real time and accept a range where timing varies.
class TestOfflinePlayerMpv : public QObject {
    Q_OBJECT

private slots:
    void aDownloadedFilePlaysToItsEnd() {
        // Declared before the ledger and the player, so it is destroyed after them; both work on
        // its database, store and providers.
        test::DownloadEngineScope engine;
        engine.network.kind = NetworkKind::none;
        QDir().mkpath(engine.folder());
        OfflineItem item = test::engineRecord(QStringLiteral("e1"), OfflineStatus::completed, kUser, engine.folder());
        // Must be set before filePath() is used below, as ffmpeg writes to the very path the
        // player will open.
        item.fileName = QStringLiteral("tap-1.mkv");
        QProcess ffmpeg;
        // Makes a test pattern of 3 s at 24 frames a second, 72 frames in all, with no sound
        // track. The .mkv name makes ffmpeg choose the Matroska container, and -y lets it
        // overwrite without asking.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("testsrc=duration=3:size=320x180:rate=24"), QStringLiteral("-c:v"),
                      QStringLiteral("mpeg4"), *item.filePath()});
        // waitForFinished is also false when ffmpeg cannot be started, so a machine without it
        // skips this test instead of failing it.
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) QSKIP("ffmpeg could not make the test file");
        waitForTask(engine.store().put(item));

        OfflineTuviLedger ledger(engine.database, [] { return kUser; });
        QPointer<player::MpvPlayerEngine> mpv;
        OfflinePlayer player({.manager = engine.scope.read(offlineManagerProvider),
                              .service = [service = engine.scope.read(downloadsServiceProvider)] { return service; },
                              .makeEngine = [&mpv]() -> std::unique_ptr<player::PlayerEngine> {
                                  // The null audio output needs no sound device, and localFiles
                                  // lets the engine take file addresses.
                                  auto made = std::make_unique<player::MpvPlayerEngine>(player::MpvEngineOptions{
                                      .output = std::make_unique<NoPicture>(), .audioOutput = QStringLiteral("null"),
                                      .localFiles = true});
                                  // Kept because the player takes the engine over; it turns null
                                  // if the player deletes the engine.
                                  mpv = made.get();
                                  return made;
                              },
                              .ledger = [&ledger] { return &ledger; },
                              .flushIfOnline = [](std::optional<QString>) -> QCoro::Task<> { co_return; },
                              .canUseNet = [] { return false; },
                              .reportProgress = [](QString, qint64, qint64) -> QCoro::Task<> { co_return; },
                              .clock = &SystemClock::instance()});
        waitForTask(player.play(item));
        QVERIFY(mpv);
        // The file lasts 3 s; the 20 s leave room for a slow start and slow decoding.
        QTRY_COMPARE_WITH_TIMEOUT(mpv->status().state, player::PlayerState::ended, 20000);
        // The end is stored as the duration mpv reports, which may differ slightly from 3 s, so
        // 2.9 is enough. The save finishes some time after the state changes, hence the retry.
        QTRY_VERIFY(waitForTask(engine.store().get(item.id()))->meta.value(QStringLiteral("positionSec")).toDouble() >= 2.9);
        // The engine is closed directly, not through the player, so the player has to learn of it
        // from the engine's event and let go of its record.
        waitForTask(mpv->close());
        QTRY_COMPARE(player.openRecordId(), std::nullopt);
        const std::optional<QString> stored = waitForTask(engine.database.getValue(OfflineTuviLedger::storageKeyFor(kUser)));
        QVERIFY(stored);
        const qint64 seconds = QJsonDocument::fromJson(stored->toUtf8()).object().value(QStringLiteral("seconds")).toInteger();
        // About 3 s were played by the system clock. One second either way covers the start, the
        // end and the cut to whole seconds, and a failure prints the stored JSON.
        QVERIFY2(seconds >= 2 && seconds <= 4, qPrintable(*stored));
    }

    // Each request is wrong in one respect and must fail in open with kBadArgs, before anything
    // plays.
    void onlyFilesOfThisMachineAreOpened() {
        player::MpvPlayerEngine mpv(player::MpvEngineOptions{.output = std::make_unique<NoPicture>(),
                                                             .audioOutput = QStringLiteral("null"), .localFiles = true});
        player::PlaybackRequest remote;
        remote.kind = player::SourceKind::mkv;
        remote.url = QStringLiteral("https://cdn.example.vn/tap-1.mkv");
        const auto refused = test::failureOf<player::PlayerFailure>(mpv.open(remote));
        QCOMPARE(refused.code(), player::kBadArgs);
        player::PlaybackRequest missing = remote;
        // A proper file address this time, but nothing exists at it, so the form of the address
        // alone is not enough.
        missing.url = QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("khong-co-tap-nay.mkv"))).toString();
        QCOMPARE(test::failureOf<player::PlayerFailure>(mpv.open(missing)).code(), player::kBadArgs);
        // Subtitles: a file of this machine by address or absolute path, nothing else.
        QTemporaryFile video;
        // The file has to be opened to get its name and to exist on disk. It stays until the
        // object goes, so the video address is good and only the subtitle can be the reason for
        // refusal.
        QVERIFY(video.open());
        player::PlaybackRequest local = remote;
        local.url = QUrl::fromLocalFile(video.fileName()).toString();
        // A web address, a relative path and an absolute path with no file behind it: the first
        // two are wrong in form, the third only because the file is missing.
        for (const QString& subtitle : {QStringLiteral("https://cdn.example.vn/tap-1.ass"), QStringLiteral("tap-1.ass"),
                                        QDir::temp().filePath(QStringLiteral("khong-co-phu-de.ass"))}) {
            local.subtitleUrl = subtitle;
            QCOMPARE(test::failureOf<player::PlayerFailure>(mpv.open(local)).code(), player::kBadArgs);
        }
        // The engine never opened anything, and it must still be possible to dispose of it.
        waitForTask(mpv.dispose());
    }
};

QTEST_GUILESS_MAIN(TestOfflinePlayerMpv)
#include "tst_offline_player_mpv.moc"
