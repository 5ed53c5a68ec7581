// The home feed's providers and refresh policy over the stand-in: account rows only for a signed-in viewer,
// the favourite toggle and its roll-back, the free row and its switch, and the automatic refresh on a
// virtual clock (staleness, the stored copy, one refresh at a time).

#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_providers.h"
#include "data/catalog/catalog_providers.h"
#include "features/home/home_auto_refresh.h"
#include "features/home/home_feed.h"
#include "features/home/home_providers.h"
#include "stand_in_api.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::home;
using namespace std::chrono_literals;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

const QString kHome = QStringLiteral("/api/v1/home");
const QString kHistory = QStringLiteral("/api/v1/history");
const QString kFavorites = QStringLiteral("/api/v1/favorites");
const QString kFreeHd = QStringLiteral("/api/v1/hoat-hinh");

// A session with no login flow: build() ends signed out, and a test moves it on by calling
// become().
class TestSession : public auth::SessionController {
public:
    QCoro::Task<auth::SessionState> build(Ref&) override { co_return auth::SignedOut{}; }
    // Publishes a settled value straight away, so there is no loading phase between signed out and
    // signed in.
    void become(auth::SessionState state) { setState(AsyncValue<auth::SessionState>::data(std::move(state))); }
};

// The loaded configuration, the free catalogue switched on.
class FixedConfig : public config::AppConfigNotifier {
public:
    QCoro::Task<config::LoadedConfig> build(Ref&) override { co_return config::LoadedConfig{config::AppConfig{}}; }
};

// Everything a feed test needs, with real providers over replaced edges. The member order matters:
// the scope holds plain pointers to the API, the database and the clock, so it is declared last
// and destroyed first. The folder stands before the database for the same reason, since the
// database file lies inside it.
struct Stand {
    test::StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    VirtualClock clock;
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database),
                        clockProvider.overrideWithValue(&clock),
                        timerFactoryProvider.overrideWithValue(&clock),
                        layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                        config::appConfigProvider.overrideWith([] { return new FixedConfig; }),
                        auth::sessionControllerProvider.overrideWith([] { return new TestSession; })};

    DevServer& server() { return stand.server; }
    // Signs in on both sides with the same id: first the stand, then the session the providers
    // watch. Only the user id is filled in, so the VIP fields keep their defaults.
    void signIn(const char* userId) {
        stand.signIn(QString::fromLatin1(userId));
        auth::SignedIn signedIn;
        signedIn.user.id = QString::fromLatin1(userId);
        // The cast holds because the scope above overrides the controller with a TestSession.
        static_cast<TestSession*>(scope.notifier(auth::sessionControllerProvider))->become(signedIn);
        scope.flush();
    }
    // Waits for the provider's future and returns its value, which makes it the way to load a
    // provider before reading it directly.
    template <typename P>
    auto settled(const P& provider) {
        return waitForTask(scope.future(provider));
    }
    // Reads the current value without waiting, so a test can see the set while a toggle is still
    // unanswered.
    QSet<QString> favorites() { return scope.read(homeFavoritesProvider).value(); }
    // Lets requests in flight end (the stand-in answers on its own time).
    void settle() {
        // Forty turns of 10 ms give about 400 ms of real time, with a flush after each so that
        // answers reach the providers. The virtual clock does not move here, so no tick can fire.
        for (int turn = 0; turn < 40; ++turn) {
            QTest::qWait(10);
            scope.flush();
        }
    }
};

}  // namespace

// Each test builds its own Stand, so request counts, faults and the signed-in user never carry
// over from one to the next.
class TestHomeFeed : public QObject {
    Q_OBJECT
private slots:
    void accountRowsNeedASignedInViewer() {
        Stand stand;
        // Both subscriptions are held through the sign-in, so the same listened providers are seen
        // first signed out and then signed in.
        ProviderSubscription row = stand.scope.listen(homeContinueProvider, [](const AsyncValue<QList<HistoryItem>>&) {});
        ProviderSubscription hearts = stand.scope.listen(homeFavoritesProvider, [](const AsyncValue<QSet<QString>>&) {});
        QVERIFY(stand.settled(homeContinueProvider).isEmpty());
        QVERIFY(stand.settled(homeFavoritesProvider).isEmpty());
        // Zero requests show that the empty rows come from the missing sign-in and not from an
        // empty answer.
        QCOMPARE(stand.server().requestCount(kHistory), 0);
        QCOMPARE(stand.server().requestCount(kFavorites), 0);

        stand.signIn(DevServer::vipUserId);
        const QList<HistoryItem> items = stand.settled(homeContinueProvider);
        // The size of the request and the size of the row are separate limits: 20 entries are
        // asked for below, and the row shows at most kContinueLimit of them, with completed ones
        // left out.
        QVERIFY(!items.isEmpty() && items.size() <= kContinueLimit);
        for (const HistoryItem& item : items) QVERIFY(!item.completed);
        QVERIFY(!stand.settled(homeFavoritesProvider).isEmpty());
        QCOMPARE(stand.server().requestCount(kHistory, "GET"), 1);
        QCOMPARE(stand.server().requestCount(kFavorites, "GET"), 1);
        QVERIFY(stand.server().lastRequest(kHistory).value("query").toString().contains(u"limit=20"_qs));
    }

    void aRefusedFavouriteComesBack() {
        Stand stand;
        stand.signIn(DevServer::freeUserId);
        ProviderSubscription hearts = stand.scope.listen(homeFavoritesProvider, [](const AsyncValue<QSet<QString>>&) {});
        const QSet<QString> before = stand.settled(homeFavoritesProvider);
        const QString title = stand.settled(homeProvider).data.hot.first().id;
        // The title must not be a favourite yet. Otherwise the toggle would remove it with DELETE,
        // and the fault below, which is set for POST, would not apply.
        QVERIFY(!before.contains(title));
        stand.server().addFault({{"path", kFavorites}, {"method", "POST"}, {"kind", "status"}, {"status", 500}});

        // The task is kept and not awaited. The coroutine runs up to its first suspension before
        // returning, so the next line sees the set as it stands while the request is open.
        auto toggling = toggleHomeFavorite(stand.scope, title);
        QVERIFY(stand.favorites().contains(title));  // at once, before the service answers
        QCOMPARE(waitForTask(std::move(toggling)), FavoriteToggleOutcome::failed);
        QCOMPARE(stand.favorites(), before);
        QCOMPARE(favoriteFailedNotice(), u"Không lưu được yêu thích, thử lại sau"_qs);

        // With the fault gone the same title goes through a full cycle: the first toggle adds it,
        // the second removes it.
        stand.server().clearFaults();
        QCOMPARE(waitForTask(toggleHomeFavorite(stand.scope, title)), FavoriteToggleOutcome::saved);
        QVERIFY(stand.favorites().contains(title));
        QCOMPARE(waitForTask(toggleHomeFavorite(stand.scope, title)), FavoriteToggleOutcome::saved);
        QVERIFY(!stand.favorites().contains(title));
        QCOMPARE(stand.server().requestCount(kFavorites + u'/' + title, "DELETE"), 1);
    }

    // A toggle during a reload (F5, a pull, the periodic tick) starts from the reloaded list, which then no
    // longer overwrites it.
    void aToggleDuringAReloadStartsFromItsAnswer() {
        Stand stand;
        stand.signIn(DevServer::vipUserId);
        ProviderSubscription hearts = stand.scope.listen(homeFavoritesProvider, [](const AsyncValue<QSet<QString>>&) {});
        const QSet<QString> before = stand.settled(homeFavoritesProvider);
        QVERIFY(!before.isEmpty());
        // A title already in the set is chosen, so the right toggle is a removal. One that started
        // from an empty set during the reload would send POST instead, which the counts below rule
        // out.
        const QString title = *before.cbegin();
        stand.scope.invalidate(homeFavoritesProvider);
        stand.scope.flush();
        // Makes sure the reload is really in flight when the toggle starts; without this the test
        // could pass on a settled list.
        QVERIFY(stand.scope.read(homeFavoritesProvider).isLoading());

        QCOMPARE(waitForTask(toggleHomeFavorite(stand.scope, title)), FavoriteToggleOutcome::saved);
        QCOMPARE(stand.server().requestCount(kFavorites + u'/' + title, "DELETE"), 1);
        QCOMPARE(stand.server().requestCount(kFavorites, "POST"), 0);
        // Leaves time for a late reload answer to land, so the comparison would catch one that
        // brings the title back.
        stand.settle();
        QSet<QString> expected = before;
        expected.remove(title);
        QCOMPARE(stand.favorites(), expected);
    }

    void signedOutTheToggleAsksForSignIn() {
        Stand stand;
        ProviderSubscription hearts = stand.scope.listen(homeFavoritesProvider, [](const AsyncValue<QSet<QString>>&) {});
        stand.settled(homeFavoritesProvider);
        // The title id is never sent, so it need not exist in the fixtures.
        QCOMPARE(waitForTask(toggleHomeFavorite(stand.scope, u"x"_qs)), FavoriteToggleOutcome::needsSignIn);
        QVERIFY(stand.favorites().isEmpty());
        QCOMPARE(stand.server().requestCount(kFavorites), 0);
    }

    void freeRowReadsTheFirstPage() {
        Stand stand;
        const QList<HomeFreeHdCard> cards = stand.settled(homeFreeHdProvider);
        QCOMPARE(cards.size(), 10);  // the records without a slug or a name are dropped
        QCOMPARE(cards.first().badge, std::optional<QString>(u"Hoàn tất"_qs));
        QVERIFY(cards.first().image.startsWith(u"https://"_qs));
        QVERIFY(stand.server().lastRequest(kFreeHd).value("query").toString().contains(u"limit=12"_qs));

        // The catalogue is switched off at the service, so the row can only learn of it by asking
        // again. The count of 2 below shows that the refresh did reload it.
        stand.server().admin("POST", u"/__admin/free-hd"_qs, {{"off", true}});
        waitForTask(refreshHome(stand.scope, [] { return true; }));
        QVERIFY(stand.settled(homeFreeHdProvider).isEmpty());
        QCOMPARE(stand.server().requestCount(kFreeHd), 2);
    }

    // A 600 s tick refreshes only when the last fresh fetch is 300 s old or older.
    void tickRefreshesAStaleFeed_data() {
        QTest::addColumn<int>("fetchAge");
        QTest::addColumn<int>("homeRequests");
        QTest::newRow("299 s") << 299 << 0;
        QTest::newRow("300 s") << 300 << 1;
    }
    void tickRefreshesAStaleFeed() {
        QFETCH(int, fetchAge);
        QFETCH(int, homeRequests);
        Stand stand;
        stand.settled(homeProvider);
        HomeAutoRefreshPolicy policy(stand.scope);
        policy.start();
        QVERIFY(stand.scope.read(homeFetchedAtProvider));  // the feed on screen counts as fetched
        // For an age of 299 the clock moves 301 s, the fetch is marked, and 299 s more bring the
        // tick at 600 s: no request. For 300 it is 300 s and 300 s, and the tick asks once.
        stand.clock.advance(std::chrono::seconds(600 - fetchAge));
        stand.scope.notifier(homeFetchedAtProvider)->markFetched();
        stand.server().resetRequests();
        stand.clock.advance(std::chrono::seconds(fetchAge));
        stand.settle();
        QCOMPARE(stand.server().requestCount(kHome), homeRequests);
        QVERIFY(!policy.refreshing());
    }

    // Served from the stored copy, the feed never counts as fresh: every tick tries the network again.
    void aStoredCopyRetriesOnEveryTick() {
        Stand stand;
        stand.settled(homeProvider);
        HomeAutoRefreshPolicy policy(stand.scope);
        policy.start();
        // The fault comes after one good load, so there is a stored copy to fall back on.
        stand.server().addFault({{"path", kHome}, {"kind", "status"}, {"status", 503}});
        stand.clock.advance(kAutoRefreshInterval);
        stand.settle();
        QVERIFY(stand.scope.read(homeProvider).value().fromCache);
        // Taken after the first failed tick and compared at the end: answers from the stored copy
        // must not move the fetch time, or the feed would pass as fresh.
        const std::optional<QDateTime> fetched = stand.scope.read(homeFetchedAtProvider);
        stand.server().resetRequests();
        for (int tick = 1; tick <= 2; ++tick) {
            stand.clock.advance(kAutoRefreshInterval);
            stand.settle();
            // The count is not reset between ticks, so it has to equal the tick number.
            QCOMPARE(stand.server().requestCount(kHome), tick);
        }
        QCOMPARE(stand.scope.read(homeFetchedAtProvider), fetched);
        policy.resume();
        stand.settle();
        QCOMPARE(stand.server().requestCount(kHome), 3);
    }

    void aResumeDuringARefreshStartsNoOther() {
        Stand stand;
        stand.settled(homeProvider);
        HomeAutoRefreshPolicy policy(stand.scope);
        policy.start();
        // The 400 ms are real time and hold the refresh open while both resumes arrive.
        stand.server().addFault({{"path", kHome}, {"kind", "delay"}, {"delayMs", 400}});
        stand.server().resetRequests();
        stand.clock.advance(kAutoRefreshInterval);
        QVERIFY(policy.refreshing());
        policy.resume();
        policy.resume();
        QTRY_VERIFY(!policy.refreshing());
        stand.settle();
        QCOMPARE(stand.server().requestCount(kHome), 1);
        // Fresh again: a resume right after does nothing.
        policy.resume();
        // The virtual clock has stood still since the tick, so the fetch just recorded has an age
        // of zero.
        stand.settle();
        QCOMPARE(stand.server().requestCount(kHome), 1);
    }

    void refreshReloadsTheHeroPageAndAccountRows() {
        Stand stand;
        stand.signIn(DevServer::vipUserId);
        const Cached<HomeData> home = stand.settled(homeProvider);
        const QString heroAlias = pickHeroMovie(home.data.hot, home.data.latest)->alias;
        // The detail and the continue row are listened to and loaded first, so the refresh has
        // live account and hero data to reload. The counts are then reset to leave out these first
        // loads.
        ProviderSubscription hero = stand.scope.listen(movieDetailProvider(heroAlias), [](const AsyncValue<MovieDetail>&) {});
        ProviderSubscription row = stand.scope.listen(homeContinueProvider, [](const AsyncValue<QList<HistoryItem>>&) {});
        stand.settled(movieDetailProvider(heroAlias));
        stand.settled(homeContinueProvider);
        stand.server().resetRequests();
        waitForTask(refreshHome(stand.scope, [] { return true; }));
        stand.settle();
        QCOMPARE(stand.server().requestCount(kHome), 1);
        QCOMPARE(stand.server().requestCount(u"/api/v1/movies/"_qs + heroAlias), 1);
        QCOMPARE(stand.server().requestCount(kHistory), 1);
        QVERIFY(stand.scope.read(homeFetchedAtProvider));
        // A caller that is gone records no fetch time.
        stand.scope.notifier(homeFetchedAtProvider)->setState(std::nullopt);
        // The callback tells the refresh whether its caller is still there. The time was cleared
        // just before, so it stays empty only if the answer false is respected.
        waitForTask(refreshHome(stand.scope, [] { return false; }));
        QVERIFY(!stand.scope.read(homeFetchedAtProvider));
    }
};

QTEST_MAIN(TestHomeFeed)
#include "tst_home_feed.moc"
