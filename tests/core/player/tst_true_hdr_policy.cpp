// The true-HDR choice: the order of its checks, the streams that count as HDR, the usable display peak, the
// host's display answer, the options of a native window, what the environment reader asks the host, and the
// display capabilities built on it.

#include "app/startup_overrides.h"
#include "core/db/app_database_provider.h"
#include "core/player/desktop_hdr_caps.h"
#include "core/player/true_hdr_policy.h"
#include "core/settings/app_settings_store.h"
#include "platform/display_refresh_rate.h"
#include "refused_writes.h"
#include "task_wait.h"
#include "test_identity.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::waitForTask;

Q_DECLARE_METATYPE(tavirelo::player::TrueHdrInputs)
Q_DECLARE_METATYPE(tavirelo::player::DesktopHdrDisplayInfo)
Q_DECLARE_METATYPE(tavirelo::player::DisplayCaps)

namespace QTest {
// Lets a failed QCOMPARE print the decision. Qt Test frees the text with delete[], which is why it
// comes from qstrdup.
template <>
char* toString(const TrueHdrDecision& decision) {
    return qstrdup(qPrintable(decision.toString()));
}
}  // namespace QTest

namespace {

// An active HDR display with a usable peak; the default of 600 is the peak the decision rows
// expect back.
DesktopHdrDisplayInfo hdrDisplay(double maxLuminance = 600) {
    return {.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = maxLuminance};
}

// Everything allows true HDR; each row changes what it tests.
TrueHdrInputs allowing(const QString& range, std::optional<QString> dvProfile = std::nullopt) {
    return {.display = hdrDisplay(), .dvProfile = std::move(dvProfile), .enabled = true, .failedBefore = false,
            .supported = true, .videoRange = range};
}

// Expected value for a positive decision; an empty peak means HDR is used without a known display
// peak.
TrueHdrDecision use(std::optional<int> peak) {
    return TrueHdrDecision::use({TrueHdrMode::hdr10, peak});
}

// Stands in for the host: tests set its answers through the fields and read from the counter
// whether the display was asked at all.
class CountingPlatform final : public DesktopHdrPlatform {
public:
    bool isSupported = true;
    std::optional<DesktopHdrDisplayInfo> display = hdrDisplay();  // none: the read fails
    int displayReads = 0;
    bool supported() const override { return isSupported; }
    QCoro::Task<DesktopHdrDisplayInfo> displayInfo() override {
        // Counted before the failure below, so an attempt that throws counts as a read too.
        ++displayReads;
        // Thrown inside a coroutine, so the failure reaches the caller when it awaits the task.
        if (!display) throw Exception(u"Lệnh displayInfo không qua được kênh."_s);
        co_return *display;
    }
    QCoro::Task<std::unique_ptr<NativeVideoSurface>> createSurface() override {
        co_return std::unique_ptr<NativeVideoSurface>();
    }
};

}  // namespace

class TestTrueHdrPolicy : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> db_;
    CountingPlatform platform_;
    // Holds raw pointers to the database and the platform. As the last member it is destroyed
    // first, and cleanup keeps the same order.
    std::unique_ptr<ProviderScope> scope_;

    QString file() const { return dir_.filePath(u"tavirelo.sqlite"_s); }

private slots:
    // Gives each test and data row an empty database and a platform with default answers, so a
    // setting stored by one does not reach the next.
    void init() {
        QFile::remove(file());
        db_ = std::make_unique<db::AppDatabase>([path = file()] { return path; });
        // Assigns over the existing object, which resets the counter and keeps the address that is
        // handed to the scope below.
        platform_ = CountingPlatform();
        scope_ = std::make_unique<ProviderScope>(std::initializer_list<ProviderOverride>{
            db::appDatabaseProvider.overrideWithValue(db_.get()),
            desktopHdrPlatformProvider.overrideWithValue(&platform_)});
    }
    void cleanup() {
        // The scope goes before the database it points to.
        scope_.reset();
        db_.reset();
    }

    void theDecision_data() {
        QTest::addColumn<TrueHdrInputs>("inputs");
        QTest::addColumn<TrueHdrDecision>("expected");
        // Changes a copy of the inputs, so each row states only how it departs from the allowing
        // case.
        const auto with = [](TrueHdrInputs inputs, auto change) {
            change(inputs);
            return inputs;
        };
        // The range is compared without surrounding blanks and without regard to case.
        QTest::newRow("HDR10 padded and in capitals") << allowing(u" HDR10 "_s) << use(600);
        QTest::newRow("HDR10+") << allowing(u"hdr10plus"_s) << use(600);
        QTest::newRow("HLG") << allowing(u"HLG"_s) << use(600);
        QTest::newRow("DV profile 8.1") << allowing(u"DV"_s, u"8.1"_s) << use(600);
        QTest::newRow("DV profile 8 padded") << allowing(u"dv"_s, u" 8 "_s) << use(600);
        QTest::newRow("DV profile 5") << allowing(u"DV"_s, u"5"_s) << TrueHdrDecision::skip(TrueHdrSkip::sourceIncompatible);
        // Starting with an 8 is not enough: "8" and "8.1" pass, while "81" is an incompatible
        // source.
        QTest::newRow("DV profile 81") << allowing(u"DV"_s, u"81"_s) << TrueHdrDecision::skip(TrueHdrSkip::sourceIncompatible);
        QTest::newRow("DV without profile") << allowing(u"DV"_s) << TrueHdrDecision::skip(TrueHdrSkip::sourceIncompatible);
        QTest::newRow("empty range") << allowing(u""_s) << TrueHdrDecision::skip(TrueHdrSkip::sourceSdr);
        QTest::newRow("sdr on an HDR display") << allowing(u"sdr"_s) << TrueHdrDecision::skip(TrueHdrSkip::sourceSdr);
        // The stream is checked before the display; the other way round this row would report
        // displayUnknown.
        QTest::newRow("sdr on an unreadable display")
            << with(allowing(u"sdr"_s), [](auto& i) { i.display = std::nullopt; })
            << TrueHdrDecision::skip(TrueHdrSkip::sourceSdr);
        QTest::newRow("no display") << with(allowing(u"hdr10"_s), [](auto& i) { i.display = std::nullopt; })
                                    << TrueHdrDecision::skip(TrueHdrSkip::displayUnknown);
        // An answer with found left false counts the same as no answer.
        QTest::newRow("display not found")
            << with(allowing(u"hdr10"_s), [](auto& i) { i.display = DesktopHdrDisplayInfo{.error = u"GetDesc1 failed"_s}; })
            << TrueHdrDecision::skip(TrueHdrSkip::displayUnknown);
        QTest::newRow("display in SDR mode")
            << with(allowing(u"hdr10"_s), [](auto& i) { i.display->hdrActive = false; })
            << TrueHdrDecision::skip(TrueHdrSkip::displaySdr);
        // An unusable peak does not prevent true HDR; it leaves the plan's peak empty.
        QTest::newRow("unknown peak") << with(allowing(u"hdr10"_s), [](auto& i) { i.display->maxLuminance = 0; })
                                      << use(std::nullopt);
        QTest::newRow("setting off") << with(allowing(u"hdr10"_s), [](auto& i) { i.enabled = false; })
                                     << TrueHdrDecision::skip(TrueHdrSkip::settingOff);
        // Both reasons apply, so the row fixes their order: the earlier failure is reported, not
        // the setting.
        QTest::newRow("failed before wins over the setting")
            << with(allowing(u"hdr10"_s), [](auto& i) { i.failedBefore = true; i.enabled = false; })
            << TrueHdrDecision::skip(TrueHdrSkip::failedBefore);
        // Five reasons to skip hold at once, including the SDR stream, and the missing support has
        // to be the one reported.
        QTest::newRow("unsupported wins over everything")
            << with(allowing(u"sdr"_s), [](auto& i) {
                   i.supported = false;
                   i.failedBefore = true;
                   i.enabled = false;
                   i.display = std::nullopt;
               })
            << TrueHdrDecision::skip(TrueHdrSkip::unsupported);
    }
    void theDecision() {
        QFETCH(TrueHdrInputs, inputs);
        QFETCH(TrueHdrDecision, expected);
        QCOMPARE(decideTrueHdr(inputs), expected);
    }

    void theDecisionAndPlanAsText() {
        QCOMPARE(use(600).toString(), u"TrueHdrDecision.use(TrueHdrPlan(hdr10, peak: 600))"_s);
        QCOMPARE(TrueHdrDecision::skip(TrueHdrSkip::displaySdr).toString(), u"TrueHdrDecision.skip(displaySdr)"_s);
        const TrueHdrPlan a{TrueHdrMode::hdr10, 600};
        // Equal plans must hash alike to work as keys; the next check shows that the peak takes
        // part in equality.
        QCOMPARE(qHash(a), qHash(TrueHdrPlan{TrueHdrMode::hdr10, 600}));
        QVERIFY(a != (TrueHdrPlan{TrueHdrMode::hdr10, std::nullopt}));
    }

    void theUsablePeak_data() {
        QTest::addColumn<double>("nits");
        QTest::addColumn<std::optional<int>>("peak");
        // Rounding would give 100, yet the value is refused, so the lower limit applies to the raw
        // number. The 10000.4 row shows the same at the upper limit.
        QTest::newRow("99.9") << 99.9 << std::optional<int>();
        QTest::newRow("100") << 100.0 << std::optional<int>(100);
        // Values within 100 to 10000 are rounded to whole nits, here 599.5 to 600.
        QTest::newRow("599.5 rounds up") << 599.5 << std::optional<int>(600);
        QTest::newRow("10000") << 10000.0 << std::optional<int>(10000);
        QTest::newRow("10000.4") << 10000.4 << std::optional<int>();
        QTest::newRow("0 (unknown)") << 0.0 << std::optional<int>();
        // Comparisons with NaN are false, so a check written as "below 100 or above 10000" would
        // let it through; it needs to be refused as well.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << std::optional<int>();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << std::optional<int>();
    }
    void theUsablePeak() {
        QFETCH(double, nits);
        QFETCH(std::optional<int>, peak);
        QCOMPARE(usablePeakNits(nits), peak);
    }

    void theHostsDisplayAnswer_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<DesktopHdrDisplayInfo>("expected");
        // Without a found display the HDR claim is discarded, while the error text is kept.
        QTest::newRow("not found but HDR claimed")
            << QVariant(QVariantMap{{u"found"_s, false}, {u"hdrActive"_s, true}, {u"error"_s, u"GetDesc1 failed"_s}})
            << DesktopHdrDisplayInfo{.error = u"GetDesc1 failed"_s};
        // The luminance stays 603.5 here because rounding belongs to usablePeakNits. The
        // minLuminance entry leaves no trace in the expected value.
        QTest::newRow("a full answer")
            << QVariant(QVariantMap{{u"found"_s, true}, {u"hdrActive"_s, true}, {u"bitsPerColor"_s, 10},
                                    {u"maxLuminance"_s, 603.5}, {u"minLuminance"_s, 0.1}, {u"deviceName"_s, u"\\\\.\\DISPLAY1"_s},
                                    {u"error"_s, u""_s}})
            << DesktopHdrDisplayInfo{.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = 603.5,
                                     .deviceName = u"\\\\.\\DISPLAY1"_s};
        // QVariant would convert 1 to true and "600" to 600. The default result shows that the
        // stored type decides and such conversions are not used.
        QTest::newRow("wrong types")
            << QVariant(QVariantMap{{u"found"_s, 1}, {u"hdrActive"_s, u"true"_s}, {u"bitsPerColor"_s, 10.0},
                                    {u"maxLuminance"_s, u"600"_s}, {u"deviceName"_s, 7}})
            << DesktopHdrDisplayInfo();
        // Whole numbers are accepted for the luminance as well as doubles, since a host may send
        // 1000 without a fraction.
        QTest::newRow("integer luminance") << QVariant(QVariantMap{{u"found"_s, true}, {u"maxLuminance"_s, qlonglong(1000)}})
                                           << DesktopHdrDisplayInfo{.found = true, .maxLuminance = 1000};
        // Only the luminance falls back to its default; the display still counts as found.
        QTest::newRow("infinite luminance")
            << QVariant(QVariantMap{{u"found"_s, true}, {u"maxLuminance"_s, std::numeric_limits<double>::infinity()}})
            << DesktopHdrDisplayInfo{.found = true};
        QTest::newRow("not a map") << QVariant(u"found"_s) << DesktopHdrDisplayInfo();
    }
    void theHostsDisplayAnswer() {
        QFETCH(QVariant, answer);
        QFETCH(DesktopHdrDisplayInfo, expected);
        QVERIFY(DesktopHdrDisplayInfo::fromMap(answer) == expected);
    }

    void theNativeWindowOptions() {
        const MpvOptions options = nativeWindowMpvOptions({TrueHdrMode::hdr10, 600}, 4242);
        // Fixes the length of the list, so adding or removing an option means changing this
        // number.
        QCOMPARE(options.size(), 21);
        // The window handle leads the list, written as decimal text.
        QCOMPARE(options.first(), qMakePair(u"wid"_s, u"4242"_s));
        // In mpv this option selects the video track. It stands last, so video is switched on
        // after the options that shape its output.
        QCOMPARE(options.last(), qMakePair(u"vid"_s, u"auto"_s));
        QVERIFY(options.contains(qMakePair(u"target-peak"_s, u"600"_s)));
        // Order matters as well as presence: the PQ output colour space is set ahead of the peak.
        QVERIFY(options.indexOf(qMakePair(u"d3d11-output-csp"_s, u"pq"_s)) <
                options.indexOf(qMakePair(u"target-peak"_s, u"600"_s)));
        // Without a known peak the choice is left to mpv through "auto".
        QVERIFY(nativeWindowMpvOptions({TrueHdrMode::hdr10, std::nullopt}, 1)
                    .contains(qMakePair(u"target-peak"_s, u"auto"_s)));
    }

    void theReaderAsksTheDisplayOnlyWithTheSettingOn() {
        TrueHdrEnvironment environment = waitForTask(readTrueHdrEnvironment(*scope_));
        QCOMPARE(platform_.displayReads, 1);
        // Nothing has been stored yet in the fresh database, so enabled = true is the setting's
        // default.
        QVERIFY(environment == (TrueHdrEnvironment{.display = hdrDisplay(), .enabled = true, .supported = true}));

        waitForTask(scope_->notifier(settings::appSettingsProvider)->set(settings::settingKeys::trueHdr, false));
        environment = waitForTask(readTrueHdrEnvironment(*scope_));
        // The counter is not reset between the two readings; staying at 1 shows that the second
        // did not ask the display.
        QCOMPARE(platform_.displayReads, 1);
        QVERIFY(environment == (TrueHdrEnvironment{.display = std::nullopt, .enabled = false, .supported = true}));
    }

    void anUnsupportedPlatformIsNotAskedAnything() {
        platform_.isSupported = false;
        // The setting is on by default, yet the result equals an empty environment: missing
        // support ends the reading before anything else is filled in.
        QVERIFY(waitForTask(readTrueHdrEnvironment(*scope_)) == TrueHdrEnvironment());
        QCOMPARE(platform_.displayReads, 0);
    }

    void unreadableSettingsCountAsOn() {
        // If the settings could be read, this stored "false" would switch true HDR off, so the
        // true expected below can come only from the fallback.
        waitForTask(db_->setValue(settings::settingKeys::trueHdr.storageKey(), u"false"_s));
        waitForTask(db_->setValue(settings::AppSettingsStore::kLegacyMeteredWarningKey, u"0"_s));
        // With a legacy value present and writes to the newer key refused, loading the settings
        // fails.
        test::refuseWritesOf(file(), settings::settingKeys::meteredWarning.storageKey());
        QVERIFY(waitForTask(readTrueHdrEnvironment(*scope_)).enabled);
        // The fallback behaves like a setting that is on, so the display is asked as usual.
        QCOMPARE(platform_.displayReads, 1);
    }

    void theBuildsOwnPlatformIsUnsupported() {
        // Without an override the scope yields the build's own platform. It has to outlive the
        // pointer read from it.
        ProviderScope scope;
        DesktopHdrPlatform* platform = scope.read(desktopHdrPlatformProvider);
        QVERIFY(!platform->supported());
        // Asking an unsupported platform still gives a plain default answer and does not throw.
        QVERIFY(waitForTask(platform->displayInfo()) == DesktopHdrDisplayInfo());
    }

    void theCapabilities_data() {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("settingOn");
        QTest::addColumn<std::optional<DesktopHdrDisplayInfo>>("display");
        QTest::addColumn<int>("refreshHz");  // -1: the reader fails
        QTest::addColumn<DisplayCaps>("expected");
        using Display = std::optional<DesktopHdrDisplayInfo>;
        const DisplayCaps standard = defaultDisplayCaps;
        QTest::newRow("HDR display at 144 Hz") << true << true << Display(hdrDisplay()) << 144
                                               << kHdrDisplayCaps.withMaxRefreshHz(144);
        // The refresh rate is applied independently of HDR: the standard capabilities take the
        // measured 60 Hz too.
        QTest::newRow("setting off") << true << false << Display(hdrDisplay()) << 60 << standard.withMaxRefreshHz(60);
        QTest::newRow("SDR display") << true << true << Display(DesktopHdrDisplayInfo{.found = true, .bitsPerColor = 8})
                                     << 60 << standard.withMaxRefreshHz(60);
        // An active HDR flag does not count unless the display was also found.
        QTest::newRow("HDR claimed for a display not found")
            << true << true << Display(DesktopHdrDisplayInfo{.hdrActive = true, .error = u"GetDesc1 failed"_s}) << 60
            << standard.withMaxRefreshHz(60);
        QTest::newRow("no native windows") << false << true << Display(hdrDisplay()) << 60
                                           << standard.withMaxRefreshHz(60);
        // The empty value makes the platform throw, and the capabilities have to fall back to the
        // standard ones instead of passing the failure on.
        QTest::newRow("display unreadable") << true << true << Display() << 60 << standard.withMaxRefreshHz(60);
        // A rate of 0 means unknown and leaves the refresh value of the HDR capabilities
        // untouched; a reader that throws, as in the next row, has the same effect.
        QTest::newRow("refresh rate unknown") << true << true << Display(hdrDisplay()) << 0 << kHdrDisplayCaps;
        QTest::newRow("refresh rate unreadable") << true << true << Display(hdrDisplay()) << -1 << kHdrDisplayCaps;
    }
    void theCapabilities() {
        QFETCH(bool, supported);
        QFETCH(bool, settingOn);
        QFETCH(std::optional<DesktopHdrDisplayInfo>, display);
        QFETCH(int, refreshHz);
        QFETCH(DisplayCaps, expected);
        platform_.isSupported = supported;
        platform_.display = display;
        // The setting is on in a fresh database, so only the off case needs a write.
        if (!settingOn)
            waitForTask(scope_->notifier(settings::appSettingsProvider)->set(settings::settingKeys::trueHdr, false));
        // The refresh rate comes from a callback, which lets the row choose the rate or a failure
        // whatever the machine's display is.
        DesktopHdrCapsProvider caps(*scope_, [refreshHz] {
            if (refreshHz < 0) throw Exception(u"Không đọc được tần số quét."_s);
            return refreshHz;
        });
        const DisplayCaps read = waitForTask(caps.read());
        QVERIFY2(read == expected, qPrintable(read.toString()));
    }

    // The program's source of display capabilities is this one, over the display mode of this machine.
    void theProgramReadsTheDesktopsCapabilities() {
        ProviderScope scope(startupOverrides(nullptr, test::testDeviceIdentity(), nullptr));
        DisplayCapsProvider* source = scope.read(displayCapsSourceProvider);
        // The cast yields null for a source of another type, which fails the check.
        QVERIFY(dynamic_cast<DesktopHdrCapsProvider*>(source));
        QCOMPARE(source, scope.read(desktopHdrCapsSourceProvider));
        const DisplayCaps read = waitForTask(source->read());
        // The expected rate is read from the machine running the test, so no fixed number is
        // assumed. The rest is standard because the build's own platform reports no support.
        QVERIFY(read == defaultDisplayCaps.withMaxRefreshHz(platform::windowsCurrentRefreshHz(0)));
    }
};

// Runs with a core application, without a GUI, so no window system is needed.
QTEST_GUILESS_MAIN(TestTrueHdrPolicy)
#include "tst_true_hdr_policy.moc"
