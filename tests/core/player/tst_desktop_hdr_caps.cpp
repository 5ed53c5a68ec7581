// What the desktop's display capabilities claim: HDR only with the platform, the setting and an HDR display
// together, and the refresh rate of the current mode when there is one.

#include "app/startup_overrides.h"
#include "core/db/app_database_provider.h"
#include "core/player/desktop_hdr_caps.h"
#include "core/player/desktop_hdr_platform.h"
#include "core/settings/app_settings_store.h"
#include "task_wait.h"
#include "test_identity.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::waitForTask;

// Checks the DisplayCaps that DesktopHdrCapsProvider reports for combinations of platform support,
// the trueHdr setting, the display's answer and the refresh rate. Each row gets a fresh database
// and provider scope in init(); the slot then scripts the platform, stores the setting if needed
// and reads the capabilities once. A last case builds the scope from the program's own startup
// overrides and compares against the machine it runs on. The scope holds plain pointers to the
// database and the platform, so both must outlive it.
Q_DECLARE_METATYPE(tavirelo::player::DesktopHdrDisplayInfo)
Q_DECLARE_METATYPE(tavirelo::player::DisplayCaps)

namespace {

// The best case; the rows change one condition at a time against it, so a lost HDR claim can be
// traced to that condition.
const DesktopHdrDisplayInfo kHdrDisplay{.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = 600};

class ScriptedPlatform final : public DesktopHdrPlatform {
public:
    bool isSupported = true;
    std::optional<DesktopHdrDisplayInfo> display;  // none: the read fails

    bool supported() const override { return isSupported; }
    QCoro::Task<DesktopHdrDisplayInfo> displayInfo() override {
        // Since displayInfo() is a coroutine, the exception is stored in the task and reaches the
        // caller when the result is awaited, as a failed channel call would.
        if (!display) throw Exception(u"Lệnh displayInfo không qua được kênh."_s);
        co_return *display;
    }
    QCoro::Task<std::unique_ptr<NativeVideoSurface>> createSurface() override { co_return {}; }
};

}  // namespace

class TestDesktopHdrCaps : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    ScriptedPlatform platform_;
    // Declared after db_ and platform_, so it is also destroyed before them if cleanup() has not
    // run.
    std::unique_ptr<ProviderScope> scope_;

private slots:
    void init() {
        const QString file = dir_.filePath(u"tavirelo.sqlite"_s);
        // A setting stored by one row would otherwise carry over: "setting off" writes false, and
        // later rows count on the default.
        QFile::remove(file);
        db_ = std::make_unique<db::AppDatabase>([file] { return file; });
        platform_ = ScriptedPlatform();
        scope_ = std::make_unique<ProviderScope>(std::initializer_list<ProviderOverride>{
            db::appDatabaseProvider.overrideWithValue(db_.get()),
            desktopHdrPlatformProvider.overrideWithValue(&platform_)});
    }
    void cleanup() {
        // The scope goes first because it still points to the database.
        scope_.reset();
        db_.reset();
    }

    void theCapabilities_data() {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("settingOn");
        QTest::addColumn<std::optional<DesktopHdrDisplayInfo>>("display");
        QTest::addColumn<int>("refreshHz");  // -1: the reader fails
        QTest::addColumn<DisplayCaps>("expected");
        using Display = std::optional<DesktopHdrDisplayInfo>;
        const DisplayCaps standard = defaultDisplayCaps;
        QTest::newRow("HDR display at 144 Hz") << true << true << Display(kHdrDisplay) << 144
                                               << kHdrDisplayCaps.withMaxRefreshHz(144);
        QTest::newRow("setting off") << true << false << Display(kHdrDisplay) << 60 << standard.withMaxRefreshHz(60);
        QTest::newRow("SDR display") << true << true << Display(DesktopHdrDisplayInfo{.found = true, .bitsPerColor = 8})
                                     << 60 << standard.withMaxRefreshHz(60);
        // The display claims HDR but was not found, so the claim is ignored and the standard
        // capabilities remain.
        QTest::newRow("HDR claimed for a display not found")
            << true << true << Display(DesktopHdrDisplayInfo{.hdrActive = true, .error = u"GetDesc1 failed"_s}) << 60
            << standard.withMaxRefreshHz(60);
        QTest::newRow("no native windows") << false << true << Display(kHdrDisplay) << 60 << standard.withMaxRefreshHz(60);
        // A failed display read does not fail caps.read(); it counts as no HDR, and the refresh
        // rate is still applied.
        QTest::newRow("display unreadable") << true << true << Display() << 60 << standard.withMaxRefreshHz(60);
        // A rate of 0 means unknown and leaves the refresh rate of kHdrDisplayCaps as it is,
        // instead of setting it to 0.
        QTest::newRow("refresh rate unknown") << true << true << Display(kHdrDisplay) << 0 << kHdrDisplayCaps;
        // A refresh reader that throws costs neither the read nor the HDR claim.
        QTest::newRow("refresh rate unreadable") << true << true << Display(kHdrDisplay) << -1 << kHdrDisplayCaps;
    }
    void theCapabilities() {
        QFETCH(bool, supported);
        QFETCH(bool, settingOn);
        QFETCH(std::optional<DesktopHdrDisplayInfo>, display);
        QFETCH(int, refreshHz);
        QFETCH(DisplayCaps, expected);
        platform_.isSupported = supported;
        platform_.display = display;
        // Only the off case is written, so the rows with the setting on also show that it is on by
        // default in an empty database.
        if (!settingOn) waitForTask(scope_->notifier(settings::appSettingsProvider)->set(settings::settingKeys::trueHdr, false));
        // The refresh reader is passed in as a function, which lets a row choose the rate, or a
        // failure with -1, without asking the real display.
        DesktopHdrCapsProvider caps(*scope_, [refreshHz] {
            if (refreshHz < 0) throw Exception(u"Không đọc được tần số quét."_s);
            return refreshHz;
        });
        const DisplayCaps read = waitForTask(caps.read());
        QVERIFY2(read == expected, qPrintable(read.toString()));
    }

    // The program's source of display capabilities is this one, over the display mode of this machine.
    void theProgramReadsTheDesktopsCapabilities() {
        ProviderScope scope(startupOverrides(nullptr, test::testDeviceIdentity()));
        DisplayCapsProvider* source = scope.read(displayCapsSourceProvider);
        QVERIFY(dynamic_cast<DesktopHdrCapsProvider*>(source));
        // Both providers must hand out the same object, not two of the same type.
        QCOMPARE(source, scope.read(desktopHdrCapsSourceProvider));
        const DisplayCaps read = waitForTask(source->read());
        // The expected value is standard capabilities with this machine's current rate, so the
        // case expects no HDR from the scope built here.
        QVERIFY(read == defaultDisplayCaps.withMaxRefreshHz(platform::windowsCurrentRefreshHz()));
    }
};

QTEST_MAIN(TestDesktopHdrCaps)
#include "tst_desktop_hdr_caps.moc"
