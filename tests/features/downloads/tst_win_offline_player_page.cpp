// The Windows offline player page over a fake engine: the position is reported once (from the engine's closed
// event, else at removal) and never at 0, the engine is disposed before the episode is released, a subtitle
// style change reloads the subtitle or reopens at the floored second, an open that a newer one overtook is
// dropped, a failing open is only logged; and the page on a router: shown with or without the subtitle
// menu, its back button removes it and shuts it down, and an address without an episode goes back.
#include "app/app_router.h"
#include "core/player/ass_fixtures.h"
#include "core/player/ass_restyle.h"
#include "core/settings/app_settings_store.h"
#include "core/player/subtitle_style_store.h"
#include "download_engine_scope.h"
#include "fake_desktop_engine.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "features/subtitle/subtitle_styler_provider.h"
#include "routed_window.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::win;
using namespace Qt::StringLiterals;
using player::PlaybackRequest;
using player::SubtitleStyle;
using test::waitForTask;

namespace {

// A fake engine that writes its disposal into the test's log.
class LoggedEngine final : public test::FakeDesktopEngine {
public:
    // The log is borrowed from the test object, which outlives the engines that write to it.
    explicit LoggedEngine(QStringList* log) : log_(log) {}
    QCoro::Task<> open(PlaybackRequest request) override {
        // The throw comes before the base call, so the fake counts no "open" for a failed one; a
        // test of the failure has to wait for something else.
        if (failOpen) throw player::PlayerFailure(player::kBadArgs, u"Link phát không hợp lệ."_s);
        co_await test::FakeDesktopEngine::open(std::move(request));
    }
    QCoro::Task<> dispose() override {
        // Logged before the base class is awaited, so the entry marks when disposal was asked for,
        // not when it finished.
        log_->append(u"dispose"_s);
        co_await test::FakeDesktopEngine::dispose();
    }
    bool failOpen = false;

private:
    QStringList* log_;
};

// The positions reported, with their durations.
using Reports = QList<std::pair<double, double>>;

// Turns a future into the task the styler expects. The future is taken by value, so it lives in
// the coroutine while that is suspended on an unanswered fetch.
QCoro::Task<QString> held(QFuture<QString> answer) { co_return co_await answer; }

}  // namespace

// The player page's route on a router of its own, shown in a routed window over the engine's scope.
struct Routed {
    explicit Routed(std::vector<ProviderOverride> more)
        : router({router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
                  router::Route{.path = kWinOfflinePlayerPath, .screen = u"WinOfflinePlayerPage"_s}}),
          view(test::kRoutedWindow, {.size = {900, 560}, .overrides = scope.overrides(with(std::move(more))),
                                     .rootFillsWindow = true}) {
        router.go(u"/"_s);
    }
    // Runs while `view` is being constructed. It takes the router's address, which stays valid
    // because a Routed is used in place and not moved.
    std::vector<ProviderOverride> with(std::vector<ProviderOverride> more) {
        more.push_back(routerProvider.overrideWithValue(&router));
        more.push_back(settings::playerGestureSettingsProvider.overrideWithValue(player::PlayerGestureSettings()));
        return more;
    }

    // The order of these members matters: `view` is built from overrides that come from `scope`
    // and point at `router`, so both must be constructed before it and destroyed after it.
    router::Router router;
    test::DownloadEngineScope scope;
    test::SnippetView view;
};

// Each test builds a scope from overrides(), starts a page with inputs(), and then reads what the
// two left in the shared members: the log, the reports, the last engine and the held fetches.
class TestWinOfflinePlayerPage : public QObject {
    Q_OBJECT

    QStringList log_;
    Reports reported_;
    // The page side owns the engine; this only watches it, and turns null when the engine is
    // deleted, which is how a test sees that it was let go.
    QPointer<LoggedEngine> engine_;
    // Read when the factory makes an engine, so it must be set before the page starts.
    bool failOpen_ = false;
    std::unique_ptr<QTemporaryDir> files_;
    // The styler asks for this through a lambda at each use, so a test may change it after the
    // scope is built.
    QString stylerFolder_;
    // Scripts the styler fetches from the network wait here until the test answers them.
    QList<std::shared_ptr<QPromise<QString>>> fetches_;

    std::vector<ProviderOverride> overrides() {
        return {
            winOfflineEngineFactoryProvider.overrideWithValue(WinOfflineEngineFactory([this] {
                auto made = std::make_unique<LoggedEngine>(&log_);
                made->failOpen = failOpen_;
                // The plain pointer is noted before ownership moves out with the return;
                // afterwards `made` is empty.
                engine_ = made.get();
                return std::unique_ptr<player::DesktopPlayerEngine>(std::move(made));
            })),
            subtitle::hlsSubtitleStylerProvider.overrideWith([this](Ref& ref) {
                return std::make_unique<subtitle::HlsSubtitleStyler>(
                    [this](QString, subtitle::SubtitleHeaders) {
                        // A QPromise cannot be copied, so the list holds shared pointers. The list
                        // also keeps it alive: a promise destroyed unfinished would cancel the
                        // future being awaited.
                        auto promise = std::make_shared<QPromise<QString>>();
                        promise->start();
                        fetches_.append(promise);
                        return held(promise->future());
                    },
                    [this] { return stylerFolder_; }, *ref.watch(clockProvider));
            }),
        };
    }
    // Within one test, equal arguments give an equal request, so a test can call this again to get
    // the expected value. No test writes the mkv; the request only carries its address.
    WinOfflinePlayerInputs inputs(std::optional<QString> subtitle = std::nullopt, int resumeSec = 30) {
        PlaybackRequest request;
        request.kind = player::SourceKind::mkv;
        request.url = QUrl::fromLocalFile(files_->filePath(u"tap-9.mkv"_s)).toString();
        request.subtitleUrl = subtitle;
        request.resumeSec = resumeSec;
        return {.request = request,
                .close = [this]() -> QCoro::Task<> {
                    log_.append(u"close"_s);
                    co_return;
                },
                .onPosition = [this](double position, double duration) { reported_.append({position, duration}); }};
    }
    // A downloaded episode's subtitle: its file address.
    QString subtitleFile() {
        // The file is closed when `file` goes out of scope on return, so its content is on disk
        // before the page reads it.
        QFile file(files_->filePath(u"tap-9.ass"_s));
        file.open(QIODevice::WriteOnly);
        file.write(test::kEpisodeAss.toUtf8());
        return QUrl::fromLocalFile(file.fileName()).toString();
    }
    // Waits until the style is set, so the next open or panel close already sees it.
    void setStyle(ProviderScope& scope, const SubtitleStyle& style) {
        waitForTask(scope.notifier(player::subtitleStyleProvider)->set(style));
    }

private slots:
    // Qt Test runs this before each test and each data row. Replacing `files_` deletes the
    // previous folder with its scripts and styled copies.
    void init() {
        log_.clear();
        reported_.clear();
        failOpen_ = false;
        fetches_.clear();
        files_ = std::make_unique<QTemporaryDir>();
        stylerFolder_ = files_->filePath(u"tavirelo-sub"_s);
    }

    void thePositionIsReportedOnce_data() {
        QTest::addColumn<int>("resumeSec");
        QTest::addColumn<bool>("positionEvent");
        QTest::addColumn<bool>("closedEvent");
        QTest::addColumn<Reports>("reported");
        // The closed event carries 100, later than the 95 before it; the one report is 100, and
        // the removal adds none.
        QTest::newRow("closed, then removed") << 30 << true << true << Reports{{100, 1440}};
        QTest::newRow("removed after a position") << 30 << true << false << Reports{{95, 1440}};
        // With no event from the engine, the resume second stands in for the position and the
        // duration is still unknown, hence 30 and 0.
        QTest::newRow("removed where it opened") << 30 << false << false << Reports{{30, 0}};
        QTest::newRow("removed at 0") << 0 << false << false << Reports{};
    }
    void thePositionIsReportedOnce() {
        QFETCH(int, resumeSec);
        QFETCH(bool, positionEvent);
        QFETCH(bool, closedEvent);
        QFETCH(Reports, reported);
        test::DownloadEngineScope scope(overrides());
        // Declared after the scope, so the page is destroyed while the scope it was started with
        // still exists.
        WinOfflinePlayerPageState page;
        page.start(scope.scope, inputs(std::nullopt, resumeSec));
        QTRY_COMPARE(engine_->count(u"open"_s), 1);
        QCOMPARE(engine_->opened.constFirst().url, QUrl::fromLocalFile(files_->filePath(u"tap-9.mkv"_s)).toString());
        if (positionEvent) emit engine_->event(player::PlayerPosition{95, 1440});
        if (closedEvent) emit engine_->event(player::PlayerClosed{100, 1440});
        page.leave();
        // The second call must add nothing: one report at most, one disposal and one close.
        page.leave();
        QCOMPARE(reported_, reported);
        // Compared without waiting, so both steps must have run, in this order, by the time
        // leave() returns.
        QCOMPARE(log_, (QStringList{u"dispose"_s, u"close"_s}));
        QTRY_VERIFY(!engine_);  // let go after its disposal
    }

    void withoutASubtitleTheRequestOpensUnchanged() {
        test::DownloadEngineScope scope(overrides());
        // A style that differs from the default, so that a needless restyle or reload would show
        // up in the engine's calls.
        setStyle(scope.scope, SubtitleStyle().copyWith({.fontSize = 50}));
        WinOfflinePlayerPageState page;
        page.start(scope.scope, inputs());
        QTRY_COMPARE(engine_->count(u"open"_s), 1);
        QCOMPARE(engine_->opened.constFirst(), inputs().request);
        QCOMPARE(engine_->count(u"setSubtitlesEnabled"_s), 0);
        waitForTask(page.onSubtitlePanelClosed());
        QCOMPARE(engine_->calls, QStringList{u"open"_s});
    }

    void anOffsetChangeInInfoOnlyModeReloadsTheFile() {
        test::DownloadEngineScope scope(overrides());
        const SubtitleStyle infoOnly = SubtitleStyle().copyWith({.infoOnly = true});
        setStyle(scope.scope, infoOnly);
        WinOfflinePlayerPageState page;
        page.start(scope.scope, inputs(subtitleFile()));
        // Waits for this call rather than for the open, so the whole opening sequence is over
        // before the style changes.
        QTRY_COMPARE(engine_->count(u"setSubtitlesEnabled"_s), 1);
        const PlaybackRequest opened = engine_->opened.constFirst();
        QVERIFY(opened.subtitleInfoOnly);
        QVERIFY(opened.subtitleUrl->startsWith(stylerFolder_));
        QCOMPARE(opened.resumeSec, 30);

        waitForTask(page.onSubtitlePanelClosed());  // nothing changed
        setStyle(scope.scope, infoOnly.copyWith({.timeOffsetSec = 0.5}));
        waitForTask(page.onSubtitlePanelClosed());
        QCOMPARE(engine_->count(u"open"_s), 1);
        QCOMPARE(engine_->count(u"reloadSubtitle"_s), 1);
        // The fake logs the call as its name, a space and the path. Section 1 onwards keeps
        // everything after the first space, so a path containing spaces stays whole.
        const QString reloaded = engine_->calls.constLast().section(u' ', 1);
        QVERIFY(reloaded.startsWith(stylerFolder_));
        // The new offset must give a new file name, not the old file rewritten under the same one.
        QVERIFY(reloaded != *opened.subtitleUrl);
    }

    void whenTheStylerWritesNothingTheEpisodeReopens() {
        test::DownloadEngineScope scope(overrides());
        stylerFolder_.clear();  // nowhere to write: the styler gives the subtitle's own location back
        setStyle(scope.scope, SubtitleStyle().copyWith({.fontSize = 50}));
        WinOfflinePlayerPageState page;
        const QString subtitle = subtitleFile();
        page.start(scope.scope, inputs(subtitle));
        QTRY_COMPARE(engine_->count(u"open"_s), 1);
        // A fraction above .5 tells flooring from rounding: 42.7 must reopen at 42, not 43.
        engine_->edit([](player::DesktopPlayerStatus& status) { status.positionSec = 42.7; });
        setStyle(scope.scope, SubtitleStyle().copyWith({.fontSize = 40}));
        waitForTask(page.onSubtitlePanelClosed());
        QTRY_COMPARE(engine_->count(u"open"_s), 2);
        QCOMPARE(engine_->count(u"reloadSubtitle"_s), 0);
        QCOMPARE(engine_->opened.constLast().resumeSec, 42);
        // The location given back is the plain local path, not the file address the request came
        // with.
        QCOMPARE(engine_->opened.constLast().subtitleUrl, std::optional(QUrl(subtitle).toLocalFile()));
    }

    void anOpenOvertakenByANewerOneIsDropped() {
        test::DownloadEngineScope scope(overrides());
        setStyle(scope.scope, SubtitleStyle().copyWith({.fontSize = 50}));
        WinOfflinePlayerPageState page;
        page.start(scope.scope, inputs(u"https://127.0.0.1:9443/media/tap-9.ass"_s));
        QTRY_COMPARE(fetches_.size(), 1);  // the first open waits for its script
        setStyle(scope.scope, SubtitleStyle().copyWith({.fontSize = 40}));
        // Closing the panel starts a second open while the first still waits for its script, so
        // two fetches are held and the engine has opened nothing.
        waitForTask(page.onSubtitlePanelClosed());
        QCOMPARE(engine_->count(u"open"_s), 0);
        QTRY_COMPARE(fetches_.size(), 2);
        // Answered oldest first, so the overtaken open gets its script before the newer one and
        // has to drop itself.
        for (const auto& fetch : fetches_) {
            fetch->addResult(test::kEpisodeAss);
            fetch->finish();
        }
        QTRY_COMPARE(engine_->count(u"open"_s), 1);
        // Leaves time for a late second open to appear; the count alone could pass too early.
        QTest::qWait(50);
        QCOMPARE(engine_->count(u"open"_s), 1);
        QFile styled(*engine_->opened.constFirst().subtitleUrl);
        QVERIFY(styled.open(QIODevice::ReadOnly));
        // Size 40 belongs to the newer open, so this shows which of the two survived.
        QCOMPARE(QString::fromUtf8(styled.readAll()), player::rewriteAss(test::kEpisodeAss, SubtitleStyle().copyWith({.fontSize = 40})));
        // Nothing had played when the second open began, so it keeps the request's resume second.
        QCOMPARE(engine_->opened.constFirst().resumeSec, 30);
    }

    void aFailingOpenIsOnlyLogged() {
        failOpen_ = true;
        test::DownloadEngineScope scope(overrides());
        // Must be set before the page starts. Qt Test also fails the test if the expected warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^offline-player: không mở được tập đã tải:"_s));
        WinOfflinePlayerPageState page;
        page.start(scope.scope, inputs());
        // The failed open is not counted, so the test waits for the engine to exist and then gives
        // the failure time to be logged.
        QTRY_VERIFY(engine_);
        QTest::qWait(20);
        page.leave();
        QCOMPARE(log_, (QStringList{u"dispose"_s, u"close"_s}));
    }

    void onARouterThePageShowsAndLeaves_data() {
        QTest::addColumn<bool>("subtitle");
        QTest::newRow("without a subtitle") << false;
        QTest::newRow("with a subtitle") << true;
    }
    void onARouterThePageShowsAndLeaves() {
        QFETCH(bool, subtitle);
        Routed routed(overrides());
        router::Router& router = routed.router;
        test::SnippetView& view = routed.view;
        auto* args = new WinOfflinePlayerArgs(inputs(subtitle ? std::optional(subtitleFile()) : std::nullopt));
        bool returned = false;
        // Everything is passed as parameters, not captured: the lambda is a temporary that is gone
        // while the coroutine is suspended, but its parameters live on in the coroutine. It owns
        // `args` until the push returns, so the page can use them throughout.
        runDetached([](router::Router& router, WinOfflinePlayerArgs* args, bool& returned) -> QCoro::Task<> {
            const std::unique_ptr<WinOfflinePlayerArgs> owned(args);
            const QVariantMap properties{{u"args"_s, QVariant::fromValue<QObject*>(args)}};
            co_await router.push(kWinOfflinePlayerPath, properties);
            returned = true;
        }(router, args, returned));
        QTRY_VERIFY(view.findShown(u"win-player-screen"_s));
        // The engine is null until the page has made one, hence the guard.
        QTRY_COMPARE(engine_ ? engine_->count(u"open"_s) : 0, 1);
        QQuickItem* menu = view.findShown(u"subtitle-menu-button"_s);
        // Without a subtitle the button may be missing or just hidden; both count as false.
        QTRY_COMPARE(menu && menu->isVisible(), subtitle);

        emit engine_->event(player::PlayerPosition{95, 1440});
        test::revealPlayerControls(view);
        view.click(u"player-back"_s);
        QTRY_VERIFY(returned);
        // Waited for, since the push may return before the page has finished shutting down.
        QTRY_COMPARE(log_, (QStringList{u"dispose"_s, u"close"_s}));
        QCOMPARE(reported_, (Reports{{95, 1440}}));
        QCOMPARE(router.location(), u"/"_s);
    }

    void anAddressWithoutAnEpisodeGoesBack() {
        Routed routed(overrides());
        router::Router& router = routed.router;
        runDetached(router.push(kWinOfflinePlayerPath));
        // The address is first reached and only then left, so the return to "/" below is the
        // page's doing and not a refused push.
        QCOMPARE(router.location(), kWinOfflinePlayerPath);
        QTRY_COMPARE(router.location(), u"/"_s);
        QVERIFY(!engine_);
    }
};

QTEST_MAIN(TestWinOfflinePlayerPage)
#include "tst_win_offline_player_page.moc"
