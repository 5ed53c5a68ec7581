// The shared update: a download from the stand-in's file followed by the installer's start, or the web
// download page where the release cannot be installed from here. The page opener, the process starter,
// the exit and the time before it are fakes; the Windows installer's own rules are checked on its own.

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/device/host_os.h"
#include "core/shutdown/orderly_shutdown.h"
#include "data/releases/release_repository.h"
#include "features/update/update_controller.h"
#include "features/update/update_installer.h"
#include "stand_in_api.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::update;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// The page address that open() injects by default. theDownloadPageAddress expects
// updateDownloadPageFor to build the same text from the API address, so the two have to change
// together.
const QString kPage = QStringLiteral("https://api.tavirelo.vn/tai-app?thiet-bi=windows");
// What the installer's log path callback returns. Tests compare it as text in the last switch, so
// the path need not exist on the machine that runs them.
const QString kLog = QStringLiteral("C:\\Users\\An\\AppData\\Local\\Temp\\tavirelo-cap-nhat.log");

#pragma push_macro("linux")
#undef linux
// Compilers on Linux may predefine linux as a macro with the value 1, which would turn the
// enumerator into HostOs::1. The macro is taken away for this line and put back after it.
constexpr device::HostOs kLinuxHost = device::HostOs::linux;
#pragma pop_macro("linux")

// One call to the fake process starter, kept as it was passed, so tests can count the starts and
// compare program, switches and working folder.
struct Started {
    QString program;
    QStringList arguments;
    QString folder;
};

}  // namespace

// QTest::addColumn and QFETCH carry values through QMetaType, so a column type Qt does not know
// must be declared, and the macro has to stand outside namespaces.
Q_DECLARE_METATYPE(tavirelo::update::UpdatePhase)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<unsigned long>)

class TestUpdateController : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    // Fetched once in initTestCase and shared. Tests that need another url or hash change a copy,
    // so later tests still see the served values.
    ReleaseInfo release_;  // the stand-in's Windows release, an .exe
    std::unique_ptr<UpdateDownloader> downloader_;
    // New for each test, so a file downloaded by one test is not found and used again by the next.
    std::unique_ptr<QTemporaryDir> folder_;
    // Time moves only when a test advances it. The installer holds a reference to this clock, so
    // it must be gone before init() replaces the clock.
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<WindowsAppInstaller> installer_;
    // Its overrides hold plain pointers to the installer and the downloader, so it has to go
    // before them.
    std::unique_ptr<ProviderScope> scope_;

    QList<Started> started_;
    // The fake starter's answer: empty for a start that worked, otherwise the system's error code,
    // which shows up in the message as "(2)".
    std::optional<unsigned long> refuseWith_;
    int exits_ = 0;
    QStringList opened_;
    bool openerWorks_ = true;

    // Builds the installer first, since the scope's overrides take its address. Host and page are
    // fixed here, while refuseWith_ and openerWorks_ are read at the moment of the call. Call it
    // once per test: a second call would destroy the installer while the old scope still points to
    // it.
    void open(device::HostOs host = device::HostOs::windows, std::optional<QString> page = kPage) {
        installer_ = std::make_unique<WindowsAppInstaller>(
            *clock_, [this]() -> QCoro::Task<> { ++exits_; co_return; },
            [this](QString program, QStringList arguments, QString folder) -> std::optional<unsigned long> {
                // Recorded before the answer is given, so a refused start counts too;
                // installerFailures expects one entry when the answer is 2.
                started_.append({program, arguments, folder});
                return refuseWith_;
            },
            [] { return std::optional(kLog); });
        scope_ = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            appInstallerProvider.overrideWithValue(installer_.get()),
            updateDownloaderProvider.overrideWithValue(downloader_.get()),
            updateTargetDirProvider.overrideWithValue(folder_->filePath(QStringLiteral("tavirelo-update"))),
            updateDownloadPageProvider.overrideWithValue(page),
            device::hostOsProvider.overrideWithValue(host),
            updatePageOpenerProvider.overrideWithValue(UpdateOpener([this](QString address) -> QCoro::Task<bool> {
                // The address is kept even when the opener reports failure, which is why the row
                // with a browser that does not open still expects one opened page.
                opened_.append(address);
                co_return openerWorks_;
            }))});
    }
    // Valid after open(), because the controller lives in the current scope.
    UpdateDownloadController* controller() { return scope_->notifier(updateDownloadProvider); }
    // Reads the provider again on each call, so QTRY_VERIFY sees the phase and the progress change
    // while the event loop runs.
    UpdateDownloadState state() { return scope_->read(updateDownloadProvider); }
    // Only the url differs; size and hash remain those of the .exe. That does no harm, because the
    // extension sends the release to the web page and nothing is downloaded.
    ReleaseInfo zipRelease() const {
        ReleaseInfo zip = release_;
        zip.url = QStringLiteral("https://cdn.tavirelo.vn/TAVIRELO-1.0.60-win64.zip");
        return zip;
    }
    // The overridden target folder plus the name taken from the release's url.
    QString downloadedFile() const { return folder_->filePath(QStringLiteral("tavirelo-update/TAVIRELO-Setup-1.0.60.exe")); }
    // Counts from the last resetRequests() in init(), so the number belongs to the running test.
    int fileRequests() { return stand_->server.requestCount(QStringLiteral("/downloads/TAVIRELO-Setup-1.0.60.exe")); }

private slots:
    void initTestCase() {
        stand_ = std::make_unique<test::StandInApi>();
        // A failure here makes QtTest skip the test functions, and the server's own error text
        // says why.
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        ReleaseRepository releases(stand_->api);
        release_ = waitForTask(releases.latest(ReleasePlatform::windows, 55));
        downloader_ = std::make_unique<UpdateDownloader>(stand_->server.sslConfiguration());
    }
    // Puts every fake back to its working default. The request log is cleared as well, because
    // initTestCase and earlier tests have already talked to the server.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        clock_ = std::make_unique<VirtualClock>();
        started_.clear();
        refuseWith_.reset();
        exits_ = 0;
        opened_.clear();
        openerWorks_ = true;
        stand_->server.clearFaults();
        stand_->server.resetRequests();
    }
    // The scope goes first because it holds a plain pointer to the installer, and the installer
    // goes before the next init() replaces the clock it refers to.
    void cleanup() {
        scope_.reset();
        installer_.reset();
    }
    void cleanupTestCase() {
        downloader_.reset();
        stand_.reset();
    }

    void aZipReleaseOpensTheDownloadPage() {
        open();
        waitForTask(controller()->start(zipRelease()));
        QCOMPARE(opened_, QStringList{kPage});
        QCOMPARE(fileRequests(), 0);
        // Ready without a file: there is nothing to install from here, and the message tells the
        // user what to do by hand.
        QCOMPARE(state().phase, UpdatePhase::ready);
        QCOMPARE(state().file, std::nullopt);
        QCOMPARE(*state().message, QStringLiteral("Bản 1.0.60 cho Windows là file zip nên không tự cài được. Đã mở trang "
                                                  "tải app: tải về, đóng app rồi giải nén đè lên thư mục cũ."));
    }

    void theDownloadPageMessages_data() {
        // The host travels as a bool because two hosts are enough here, which saves a metatype
        // declaration for HostOs.
        QTest::addColumn<bool>("linuxHost");
        QTest::addColumn<std::optional<QString>>("page");
        QTest::addColumn<bool>("openerWorks");
        QTest::addColumn<QString>("message");
        QTest::newRow("the browser does not open") << false << std::optional(kPage) << false
                                                   << "Không mở được trình duyệt. Tải bản 1.0.60 tại " + kPage + ".";
        // The opener would work, but without an address it is not called. The result is the same
        // failure text, with a general name for the page in place of the address.
        QTest::newRow("no page address") << false << std::optional<QString>() << true
                                         << "Không mở được trình duyệt. Tải bản 1.0.60 tại trang tải app.";
        // On Linux the system decides, not the extension: the same zip release gives a text about
        // the .deb and .tar.gz packages.
        QTest::newRow("on Linux") << true << std::optional(kPage) << true
                                  << "Bản 1.0.60 cho Linux chưa tự cài được. Đã mở trang tải app: tải gói .deb hoặc "
                                     ".tar.gz mới, đóng app rồi cài đè.";
    }
    void theDownloadPageMessages() {
        QFETCH(bool, linuxHost);
        QFETCH(std::optional<QString>, page);
        QFETCH(bool, openerWorks);
        QFETCH(QString, message);
        // open() leaves this flag alone, and the opener reads it when it is called.
        openerWorks_ = openerWorks;
        open(linuxHost ? kLinuxHost : device::HostOs::windows, page);
        waitForTask(controller()->start(zipRelease()));
        QCOMPARE(opened_.size(), page ? 1 : 0);
        QCOMPARE(state().phase, UpdatePhase::ready);
        QCOMPARE(*state().message, message);
    }

    // One download however often it is asked for; the verified setup starts with exactly the switches and
    // the log path, and the program ends 400 ms later.
    void startedTwiceDownloadsOnceThenInstallsAndExits() {
        open();
        // A QCoro task runs at once up to its first suspension, so the phase is already
        // downloading when start() returns. The task is kept to be awaited at the end.
        QCoro::Task<> first = controller()->start(release_);
        QCOMPARE(state().phase, UpdatePhase::downloading);
        // This call has to return without waiting for the first one, which cannot finish until the
        // clock is advanced further down; otherwise the test would hang here.
        waitForTask(controller()->start(release_));  // ignored while the first runs
        // The download uses real sockets, so the event loop must run. Both conditions are awaited
        // because the checks below read started_[0].
        QTRY_VERIFY(state().phase == UpdatePhase::installing && !started_.isEmpty());
        QCOMPARE(fileRequests(), 1);
        QCOMPARE(started_.size(), 1);
        QCOMPARE(started_[0].program, downloadedFile());
        QCOMPARE(started_[0].arguments, (QStringList{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/RELAUNCH=1",
                                                     "/LOG=" + kLog}));
        QCOMPARE(started_[0].folder, QFileInfo(downloadedFile()).absolutePath());
        // 399 ms and then 1 ms more pin the delay to exactly 400 ms: no exit just before, one exit
        // at the limit.
        clock_->advance(399ms);
        QCOMPARE(exits_, 0);
        clock_->advance(1ms);
        // The first start() lasts until the exit callback has returned. Tasks can be moved but not
        // copied, hence the std::move.
        waitForTask(std::move(first));
        QCOMPARE(exits_, 1);
        // The fake exit returns, so the controller carries on after it and settles in idle, with
        // the file still known.
        QCOMPARE(state().phase, UpdatePhase::idle);
        QCOMPARE(state().file, std::optional(downloadedFile()));
    }

    void downloadFailuresEndInAMessage_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("sha256");  // empty: the release's
        QTest::addColumn<QString>("message");
        QTest::newRow("an unexpected status") << QJsonObject{{"kind", "status"}, {"status", 404}} << QString()
                                              << "Tải chưa xong: Máy chủ trả mã 404. Thử tải lại.";
        // 64 hex digits have the length of a SHA-256, so the download runs to its end and fails at
        // the comparison.
        QTest::newRow("a changed file") << QJsonObject{} << QString(64, u'b')
                                        << "File tải về không khớp mã kiểm tra nên đã bị xóa. Thử tải lại.";
    }
    void downloadFailuresEndInAMessage() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, sha256);
        QFETCH(QString, message);
        // An empty object means that the server behaves normally. The path is added here so that
        // the rows name just the fault.
        if (!fault.isEmpty()) {
            fault.insert("path", "/downloads/TAVIRELO-Setup-1.0.60.exe");
            stand_->server.addFault(fault);
        }
        ReleaseInfo release = release_;
        if (!sha256.isEmpty()) release.sha256 = sha256;
        open();
        waitForTask(controller()->start(release));
        QCOMPARE(state().phase, UpdatePhase::error);
        QCOMPARE(*state().message, message);
        // Neither a failed transfer nor a wrong hash may lead to a start of the installer.
        QVERIFY(started_.isEmpty());
    }

    void cancellingReturnsToIdle() {
        // The body stops after 100000 bytes, so the download cannot finish before the test cancels
        // it.
        stand_->server.addFault({{"path", "/downloads/TAVIRELO-Setup-1.0.60.exe"}, {"kind", "stall"}, {"bytes", 100000}});
        open();
        QCoro::Task<> running = controller()->start(release_);
        // Waits for received bytes so that the cancel meets a running transfer. The progress is
        // empty at first and is tested before it is read.
        QTRY_VERIFY(state().progress && state().progress->received > 0);
        controller()->cancel();
        // waitForTask passes on what a task throws, so this also shows that a cancelled start()
        // ends normally for its caller.
        waitForTask(std::move(running));
        // Compared with a default state: no progress, message or file may be left over from the
        // cancelled run.
        QCOMPARE(state(), UpdateDownloadState{});
    }

    // What the installer refuses ends in a state the card can act on.
    void installerFailures_data() {
        QTest::addColumn<QString>("file");  // relative to the folder; "" for none written
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<std::optional<unsigned long>>("refuseWith");
        QTest::addColumn<UpdatePhase>("phase");
        QTest::addColumn<bool>("fileKept");
        QTest::addColumn<QString>("message");
        QTest::newRow("the file is gone") << "" << QByteArray() << false << std::optional<unsigned long>() << UpdatePhase::error
                                          << false << "Không thấy file cài. Bấm Tải lại để tải bản mới.";
        // The upper-case extension is deliberate input: the message is the one about the checksum,
        // so the file got past the extension check and was refused for its bytes.
        QTest::newRow("the file changed") << "Setup.EXE" << QByteArray("changed") << false << std::optional<unsigned long>()
                                          << UpdatePhase::error << false
                                          << "File cài không còn khớp mã kiểm tra nên đã bị xóa. Thử tải lại.";
        // The file is written into the folder but install() gets just "Setup.exe", which is
        // refused for its form, before its bytes matter.
        QTest::newRow("a relative path") << "Setup.exe" << QByteArray("x") << true << std::optional<unsigned long>()
                                         << UpdatePhase::error << false << "File cài không hợp lệ. Bấm Tải lại để tải bản mới.";
        // An empty content with a file name stands for the release's own bytes. The checksum then
        // passes and the starter answers 2, so the file stays and the phase is ready for a start
        // by hand.
        QTest::newRow("the system refuses") << "Setup.exe" << QByteArray() << false << std::optional<unsigned long>(2)
                                            << UpdatePhase::ready << true
                                            << "Không chạy được bộ cài (2). Mở thư mục và chạy file cài.";
    }
    // Calls install() directly, without a download before it, so each row decides what lies on the
    // disk at that moment.
    void installerFailures() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, relative);
        QFETCH(std::optional<unsigned long>, refuseWith);
        QFETCH(UpdatePhase, phase);
        QFETCH(bool, fileKept);
        QFETCH(QString, message);
        const QString path = folder_->filePath(file.isEmpty() ? QStringLiteral("gone.exe") : file);
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        ReleaseInfo release = release_;
        if (content.isEmpty() && !file.isEmpty()) {
            // The release's own bytes: the stand-in's file, fetched once.
            QVERIFY(QFile::remove(path));
            // QFile::copy does not overwrite, so the empty file written above is removed first.
            // The download lands in a separate dl folder and is then copied to the name under
            // test.
            QVERIFY(QFile::copy(waitForTask(downloader_->download(release_, folder_->filePath(QStringLiteral("dl/a.exe")), {}, {})), path));
        }
        refuseWith_ = refuseWith;
        open();
        waitForTask(controller()->install(release, relative ? file : path));
        QCOMPARE(state().phase, phase);
        QCOMPARE(*state().message, message);
        QCOMPARE(state().file.has_value(), fileKept);
        // Nothing ran: a refused file is never started, and the start the system refused is the only one tried.
        QCOMPARE(started_.size(), refuseWith ? 1 : 0);
        QCOMPARE(exits_, 0);
        // The last check does not fit these rows: one never wrote a file, and in the other the
        // written file is not the path install() was given.
        if (file.isEmpty() || relative) return;
        QCOMPARE(QFileInfo::exists(path), fileKept);
    }

    void theInstallMethods() {
        ReleaseInfo release;
        // Changes the url of the one shared release and asks again, so the system and the
        // extension are the inputs that vary.
        const auto method = [&](InstallOs os, const QString& url) {
            release.url = url;
            return chooseInstallMethod(os, release);
        };
        QCOMPARE(method(InstallOs::windows, "https://cdn.tavirelo.vn/Setup.EXE"), InstallMethod::windowsSetup);
        QCOMPARE(method(InstallOs::windows, "https://cdn.tavirelo.vn/win.zip"), InstallMethod::openDownloadPage);
        // A name that ends in a dot has an empty extension, so it is not taken for a setup
        // program.
        QCOMPARE(method(InstallOs::windows, "https://cdn.tavirelo.vn/setup."), InstallMethod::openDownloadPage);
        QCOMPARE(method(InstallOs::androidSystem, "https://cdn.tavirelo.vn/a.apk"), InstallMethod::androidApk);
        QCOMPARE(method(InstallOs::androidSystem, "https://cdn.tavirelo.vn/a.exe"), InstallMethod::unsupported);
        QCOMPARE(method(InstallOs::linuxSystem, "https://cdn.tavirelo.vn/a.exe"), InstallMethod::openDownloadPage);
        QCOMPARE(method(InstallOs::otherSystem, "https://cdn.tavirelo.vn/a.exe"), InstallMethod::unsupported);
        // A name that is nothing but ".exe" counts as having no extension, so it cannot pass as a
        // setup file.
        release.url = QStringLiteral("https://cdn.tavirelo.vn/.exe");
        QCOMPARE(releaseFileExtension(release), QString());
    }

    void theSetupSwitches() {
        QCOMPARE(windowsSetupArgs(std::nullopt), (QStringList{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/RELAUNCH=1"}));
        // An empty path is treated like a missing one: four switches, not a fifth "/LOG=" with
        // nothing after it.
        QCOMPARE(windowsSetupArgs(QString()).size(), 4);
        QCOMPARE(windowsSetupArgs(kLog).last(), "/LOG=" + kLog);
        QVERIFY(defaultLogPath()->endsWith(QStringLiteral("tavirelo-cap-nhat.log")));
    }

    void theDownloadPageAddress() {
        // Without a configured address the page is built on the API address; false selects the
        // windows query value and true the linux one.
        QCOMPARE(updateDownloadPageFor(std::nullopt, QStringLiteral("https://api.tavirelo.vn"), false), std::optional(kPage));
        // The configured address wins and keeps its own path. Its final slash is not doubled:
        // "/v2/" and "tai-app" give "/v2/tai-app".
        QCOMPARE(updateDownloadPageFor(QStringLiteral("https://edge.tavirelo.vn/v2/"), QStringLiteral("https://api.tavirelo.vn"), true),
                 std::optional(QStringLiteral("https://edge.tavirelo.vn/v2/tai-app?thiet-bi=linux")));
        // Plain http gives no page at all, the case that the "no page address" row above covers in
        // the controller.
        QCOMPARE(updateDownloadPageFor(std::nullopt, QStringLiteral("http://api.tavirelo.vn"), false), std::nullopt);
    }

    // The playing episodes closed, the meters flushed, the settings written, then the database closed, then the
    // exit with 0: later statements fail.
    void theOrderlyShutdown() {
        // Declared before the scope, which gets a plain pointer to it and is therefore destroyed
        // first.
        db::AppDatabase database([this] { return folder_->filePath(QStringLiteral("tavirelo.sqlite")); });
        // Started but not awaited: the shutdown has to let this write finish before it closes the
        // database, as the isReady() check below confirms.
        QCoro::Task<> write = database.setValue(QStringLiteral("settings.autoplayNext.v1"), QStringLiteral("false"));
        QStringList done;
        std::optional<int> exitCode;
        ProviderScope scope({db::appDatabaseProvider.overrideWithValue(&database),
                             orderlyShutdownProvider.overrideWith([&](Ref& ref) {
                                 std::vector<ShutdownStep> steps = orderlyShutdownSteps(ref);
                                 // Wraps the real steps. The old run is copied into the lambda
                                 // before it is replaced, and the name is added after it has
                                 // finished, so the list shows the order of completion, not of
                                 // starting.
                                 for (ShutdownStep& step : steps)
                                     step.run = [run = step.run, name = step.name, &done]() -> QCoro::Task<> {
                                         co_await run();
                                         done.append(name);
                                     };
                                 // The exit code is stored instead of ending the process, which
                                 // would take the test program with it.
                                 return std::make_unique<OrderlyShutdown>(steps, [&](int code) { exitCode = code; });
                             })});
        waitForTask(scope.read(orderlyShutdownProvider)->run());
        QCOMPARE(done, (QStringList{"playback finished", "meters flushed", "settings written", "database closed"}));
        QCOMPARE(exitCode, std::optional(0));
        QVERIFY(write.isReady());
        // A read after the shutdown must throw; quietly opening the file again would undo the
        // close.
        QVERIFY_THROWS_EXCEPTION(Exception, waitForTask(database.getValue(QStringLiteral("settings.autoplayNext.v1"))));
    }
};

// Supplies main() with an application and its event loop. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUpdateController)
#include "tst_update_controller.moc"
