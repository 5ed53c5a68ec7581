// The watch screen's providers in a provider scope: what lives for the run and what goes with the screen,
// the engine handed on from the desktop engine provider, settings that cannot be read, the request
// preparation, the pending take-over request and the take-over's result carried through the router.

#include "core/device/host_os.h"
#include "core/layout/layout_providers.h"
#include "core/player/ass_fixtures.h"
#include "core/player/playback_guards.h"
#include "core/player/subtitle_style_store.h"
#include "core/settings/app_settings_store.h"
#include "features/player/other_device_request.h"
#include "features/player/watch_providers.h"
#include "features/player/windows/desktop_player_engine_provider.h"
#include "features/subtitle/subtitle_styler_provider.h"
#include "toolkit/router/router.h"
#include "fake_desktop_engine.h"
#include "task_wait.h"
#include "test_identity.h"
#include "toolkit/async/clock_providers.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// Runs the watch screen's providers inside a real provider scope whose database, device identity,
// device kind and desktop engine are replaced. The stand owns those replacements; tests add
// overrides of their own, read or listen to providers, and flush the scope to see what is dropped.
// Request preparation is followed from the stored subtitle style through the preparer to the
// returned request, and the take-over result is sent through a router as a QVariant and read back.
// This declaration lets optional strings be table columns.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using tavirelo::test::waitForTask;

namespace {

// A scope over a database in a fresh folder (or one that cannot be opened), the test's device and a fake
// desktop engine.
struct Stand {
    explicit Stand(bool brokenDatabase = false, std::vector<ProviderOverride> more = {}) {
        // The path is worked out when the lambda is made and captured by value, so the lambda
        // refers neither to the folder nor to the stand. For the broken case it lies under /proc,
        // where a folder cannot be created, so opening the database fails.
        database = std::make_unique<db::AppDatabase>([file = brokenDatabase ? u"/proc/no-such-folder/tavirelo.sqlite"_s
                                                                           : dir.filePath(u"tavirelo.sqlite"_s)] { return file; });
        // The database and the engine are handed over as plain pointers and stay owned by the
        // stand.
        std::vector<ProviderOverride> overrides{db::appDatabaseProvider.overrideWithValue(database.get()),
                                                device::deviceIdentityProvider.overrideWithValue(test::testDeviceIdentity()),
                                                layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                                                desktopPlayerEngineProvider.overrideWithValue(&engine)};
        overrides.insert(overrides.end(), more.begin(), more.end());
        scope = std::make_unique<ProviderScope>(std::move(overrides));
    }

    // The order of these members matters. They are destroyed from last to first, so the scope goes
    // before the database and engine it points to, and the folder goes after the database whose
    // file it holds.
    QTemporaryDir dir;
    test::FakeDesktopEngine engine;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderScope> scope;
};

// No value means a request without a subtitle; an empty string is a different input and is kept as
// given.
PlaybackRequest requestWithSubtitle(const std::optional<QString>& subtitleUrl) {
    PlaybackRequest request;
    request.url = u"https://media.example/hls/master.m3u8"_s;
    request.subtitleUrl = subtitleUrl;
    return request;
}

}  // namespace

class TestWatchProviders : public QObject {
    Q_OBJECT

private slots:
    void keptServicesAreOneObjectForTheRun() {
        Stand stand;
        MirrorSwitcher* switcher = nullptr;
        {
            // The subscription ends with this block, so the checks below run with no listener
            // left.
            ProviderSubscription watch = stand.scope->listen(watchMirrorSwitcherProvider, [](MirrorSwitcher*) {});
            switcher = stand.scope->read(watchMirrorSwitcherProvider);
        }
        // A flush is when the scope drops providers that nobody listens to, as the engine test
        // below shows. Here the provider has to survive it and return the same pointer.
        stand.scope->flush();
        QVERIFY(stand.scope->exists(watchMirrorSwitcherProvider));
        QCOMPARE(stand.scope->read(watchMirrorSwitcherProvider), switcher);
        // The whole map is compared, so an additional header would fail as well as a missing one.
        QCOMPARE(stand.scope->read(watchMediaHeadersProvider),
                 (QMap<QString, QString>{{u"User-Agent"_s, test::testDeviceIdentity().userAgent()}}));
    }

    void engineIsTheDesktopEngineAndGoesWithItsLastListener() {
        Stand stand;
        {
            ProviderSubscription watch = stand.scope->listen(watchPlayerEngineProvider, [](PlayerEngine*) {});
            QCOMPARE(stand.scope->read(watchPlayerEngineProvider), &stand.engine);
            // With the listener still in place, a flush must not drop the engine provider.
            stand.scope->flush();
            QVERIFY(stand.scope->exists(watchPlayerEngineProvider));
        }
        stand.scope->flush();
        QVERIFY(!stand.scope->exists(watchPlayerEngineProvider));
        QVERIFY(stand.engine.calls.isEmpty());  // the desktop engine provider disposes its engine, not this one
    }

    void hostWithoutLibmpvIsRefusedInVietnamese() {
        // The stand still offers a working desktop engine, so the refusal can only come from the
        // host being reported as one that does not use mpv.
        Stand stand(false, {device::usesMpvPlayerProvider.overrideWithValue(false)});
        try {
            stand.scope->read(watchPlayerEngineProvider);
            // Reached only when the read did not throw; it ends the test as failed.
            QFAIL("an engine without libmpv");
        } catch (const Exception& refusal) {
            QCOMPARE(refusal.message(), u"Thiết bị này chưa phát được phim trong ứng dụng."_s);
        }
    }

    void settingsThatCannotBeReadAreTheDefaults_data() {
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("passthrough");
        // True differs from the default, so this row proves that the value was read from the
        // store. The unreadable row expects the default, false.
        QTest::newRow("stored") << false << true;
        QTest::newRow("unreadable") << true << false;
    }
    void settingsThatCannotBeReadAreTheDefaults() {
        QFETCH(bool, broken);
        QFETCH(bool, passthrough);
        Stand stand(broken);
        // The write needs a database that opens, so it is skipped in the unreadable row.
        if (!broken)
            waitForTask(stand.scope->notifier(settings::appSettingsProvider)->set(settings::settingKeys::audioPassthrough, true));
        const settings::AppSettings read = waitForTask(stand.scope->read(watchSettingsProvider)());
        QCOMPARE(read.audioPassthrough(), passthrough);
        // The settings equal a default object only when nothing could be read; in the stored row
        // the changed passthrough makes them differ.
        QCOMPARE(read == settings::AppSettings(), broken);
        QCOMPARE(waitForTask(readAudioPassthrough(*stand.scope)), passthrough);
    }

    void requestPreparation_data() {
        QTest::addColumn<std::optional<QString>>("subtitleUrl");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> remote = u"https://media.example/vi.ass"_s;
        QTest::newRow("no subtitle") << std::optional<QString>() << std::optional<QString>();
        // An optional holding an empty string is not the same as an empty optional. Both have to
        // come back as they went in, without reaching the preparer.
        QTest::newRow("empty subtitle") << std::optional<QString>(QString()) << std::optional<QString>(QString());
        QTest::newRow("subtitle restyled") << remote << std::optional<QString>(u"styled 40"_s);
    }
    void requestPreparation() {
        QFETCH(std::optional<QString>, subtitleUrl);
        QFETCH(std::optional<QString>, expected);
        // The fake writes the font size it was given into the address, so the result shows both
        // that it was called and which style it got: size 40 becomes "styled 40".
        Stand stand(false, {desktopSubtitlePreparerProvider.overrideWithValue(
                               [](PlaybackRequest request, SubtitleStyle style) -> QCoro::Task<PlaybackRequest> {
                                   co_return request.copyWith(
                                       {.subtitleUrl = u"styled %1"_s.arg(style.fontSize), .subtitleStyled = true});
                               })});
        SubtitleStyle style;
        style.fontSize = 40;
        // The style is stored and waited for first, because the preparer takes it from the scope
        // and not from the request.
        waitForTask(stand.scope->notifier(subtitleStyleProvider)->set(style));

        const PlaybackRequest request = requestWithSubtitle(subtitleUrl);
        const PlaybackRequest prepared = waitForTask(stand.scope->read(watchRequestPreparerProvider)(request));
        QCOMPARE(prepared.subtitleUrl, expected);
        // Compares the whole request: without a subtitle nothing in it may change, while the
        // restyled row must differ from its input.
        QCOMPARE(prepared == request, expected == subtitleUrl);
    }

    // Without an override the run's HLS styler prepares the subtitle: here over a script served from memory.
    void theRunsStylerPreparesByDefault() {
        // The folder and the list of fetched addresses are declared before the stand, so they
        // outlive the styler in its scope; the fetch function keeps a reference to the list.
        QTemporaryDir home;
        const QString folder = home.filePath(u"tavirelo-sub"_s);
        QStringList fetched;
        Stand stand(false, {subtitle::hlsSubtitleStylerProvider.overrideWith([&](Ref& ref) {
                        subtitle::SubtitleFetch fetch = [&fetched](QString url, subtitle::SubtitleHeaders) -> QCoro::Task<QString> {
                            fetched << url;
                            co_return test::kEpisodeAss;
                        };
                        return std::make_unique<subtitle::HlsSubtitleStyler>(std::move(fetch), [folder] { return folder; },
                                                                             *ref.watch(clockProvider));
                    })});
        PlaybackRequest request = requestWithSubtitle(u"https://media.example/vi.ass"_s);
        request.kind = SourceKind::hls;
        const PlaybackRequest prepared = waitForTask(stand.scope->read(watchRequestPreparerProvider)(request));
        // The script is fetched exactly once, from the address in the request.
        QCOMPARE(fetched, QStringList{u"https://media.example/vi.ass"_s});
        QVERIFY(prepared.subtitleStyled);
        // The address now points to a file in the styler's folder instead of the remote script.
        QVERIFY(isAppSubtitleFile(*prepared.subtitleUrl, {folder}));
    }

    void failedPreparationReachesTheCaller() {
        Stand stand(false, {desktopSubtitlePreparerProvider.overrideWithValue(
                               [](PlaybackRequest, SubtitleStyle) -> QCoro::Task<PlaybackRequest> {
                                   throw Exception(u"Không tải được phụ đề."_s);
                                   // Never reached, but the co_return makes this lambda a
                                   // coroutine. Without it the exception would leave the call
                                   // itself, not the returned task, and the failure of an awaited
                                   // preparation would go untested.
                                   co_return PlaybackRequest();
                               })});
        QVERIFY_THROWS_EXCEPTION(Exception, waitForTask(stand.scope->read(watchRequestPreparerProvider)(
                                                requestWithSubtitle(u"https://media.example/vi.ass"_s))));
    }

    void pendingOtherDeviceHoldsTheRequestUntilCleared() {
        Stand stand;
        QCOMPARE(stand.scope->read(pendingOtherDeviceProvider).has_value(), false);
        int takeOvers = 0;
        OtherDevice device;
        device.name = u"Tivi phòng khách"_s;
        stand.scope->notifier(pendingOtherDeviceProvider)
            ->set(OtherDeviceRequest{device, u"Tài khoản đang xem trên thiết bị khác."_s, [&]() -> QCoro::Task<PlayStartResult> {
                                         ++takeOvers;
                                         co_return PlayStartCancelled{};
                                     }});
        // The copy stays in a local while its take-over runs. The callback is a coroutine lambda
        // whose captures live in the stored callable, so that callable has to outlive the task.
        const std::optional<OtherDeviceRequest> pending = stand.scope->read(pendingOtherDeviceProvider);
        QVERIFY(pending);
        QCOMPARE(pending->device.name, u"Tivi phòng khách"_s);
        QVERIFY(std::holds_alternative<PlayStartCancelled>(waitForTask(pending->takeOver())));
        // One call in all: setting and reading the request do not start the take-over by
        // themselves.
        QCOMPARE(takeOvers, 1);
        stand.scope->notifier(pendingOtherDeviceProvider)->set(std::nullopt);
        QCOMPARE(stand.scope->read(pendingOtherDeviceProvider).has_value(), false);
    }

    // The pushing screen reads back what the other-device screen popped with; a page that closed without
    // a result, or with some other value, gives none.
    void otherDeviceResultCrossesTheRouter() {
        router::Router router({router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
                               router::Route{.path = u"/dang-xem-may-khac"_s, .screen = u"OtherDeviceScreen"_s}});
        // Puts the home page at the bottom, so that each pop below has a page to return to.
        router.go(u"/"_s);
        const QDateTime expiry(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC);
        // The task is held while the page is open and is finished by the pop, which hands over the
        // value that the waiting side receives.
        auto closed = router.push(u"/dang-xem-may-khac"_s);
        router.pop(otherDeviceResultVariant(PlayStartVipRequired{u"Cần VIP."_s, expiry, std::nullopt}));
        const std::optional<PlayStartResult> result = otherDeviceResultOf(waitForTask(std::move(closed)));
        QVERIFY(result && std::holds_alternative<PlayStartVipRequired>(*result));
        // The expiry survives the trip inside the QVariant, so the reader gets the full result and
        // not merely its kind.
        QCOMPARE(std::get<PlayStartVipRequired>(*result).vipExpiresAt, expiry);

        auto left = router.push(u"/dang-xem-may-khac"_s);
        router.pop();
        QVERIFY(!otherDeviceResultOf(waitForTask(std::move(left))));
        // A QVariant of a foreign type is not converted or treated as an error; it counts as no
        // result.
        QVERIFY(!otherDeviceResultOf(QVariant(42)));
    }
};

QTEST_MAIN(TestWatchProviders)
#include "tst_watch_providers.moc"
