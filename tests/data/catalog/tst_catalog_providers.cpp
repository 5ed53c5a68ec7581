// The catalogue providers over the stand-in: answers loaded once and kept, one request for many watchers,
// search notifiers per query, and what QML Watch items see.

#include "core/network/api_providers.h"
#include "data/catalog/catalog_providers.h"
#include "core/db/app_database_provider.h"
#include "stand_in_api.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using tavirelo::test::waitForTask;

namespace {

const QString kHome = QStringLiteral("/api/v1/home");
const QString kScheduleMine = QStringLiteral("/api/v1/schedule/mine");

// The session as the test sets it.
class TestSession : public auth::SessionController {
public:
    // The session starts signed out without reading any stored state. Later changes come through
    // become().
    QCoro::Task<auth::SessionState> build(Ref&) override { co_return auth::SignedOut{}; }
    void become(auth::SessionState state) { setState(AsyncValue<auth::SessionState>::data(std::move(state))); }
};

auth::SignedIn signedInAs(const char* userId, bool needsSecurityQuestion = false) {
    auth::SignedIn signedIn;
    signedIn.user.id = QString::fromLatin1(userId);
    signedIn.needsSecurityQuestion = needsSecurityQuestion;
    return signedIn;
}

// The program's providers over a client of the stand-in and a database in a temporary folder.
struct Stand {
    // The order of the members matters. The scope holds pointers to the client and the database,
    // so it is declared last and destroyed first; the database in turn is gone before its folder
    // is removed.
    test::StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database),
                        auth::sessionControllerProvider.overrideWith([] { return new TestSession; })};

    test::DevServer& server() { return stand.server; }
    // Signs the user in as the sign-in pages would: tokens stored, then the session changes.
    void become(auth::SessionState state) {
        // The cast holds because the scope was built with an override that creates a TestSession
        // for this provider.
        static_cast<TestSession*>(scope.notifier(auth::sessionControllerProvider))->become(std::move(state));
        // Runs the pending provider updates now, so a test can look at the dependent providers
        // right after the change.
        scope.flush();
    }
    // Waits for the provider's current future and returns its value. A failed load comes out as an
    // exception, so tests that expect one use failureOf on the future instead.
    template <typename P>
    auto settled(const P& provider) {
        return waitForTask(scope.future(provider));
    }
};

}  // namespace

class TestCatalogProviders : public QObject {
    Q_OBJECT
private slots:
    // Done once before all tests, because qmlSeesCachedAnswers finds the providers by name in the
    // registry.
    void initTestCase() { registerCatalogQmlProviders(); }

    void homeIsKeptUntilInvalidated() {
        Stand stand;
        {
            // The inner block ends this subscription, which leaves the provider without a listener
            // before the next one arrives.
            ProviderSubscription page = stand.scope.listen(homeProvider, [](const AsyncValue<Cached<HomeData>>&) {});
            QVERIFY(!stand.settled(homeProvider).data.hot.isEmpty());
        }
        stand.scope.flush();  // the home page went away
        ProviderSubscription again = stand.scope.listen(homeProvider, [](const AsyncValue<Cached<HomeData>>&) {});
        const AsyncValue<Cached<HomeData>> shown = stand.scope.read(homeProvider);
        // The value must be there on the first read, without a loading state. Together with the
        // count of 1 this shows that the second listener was given the kept answer.
        QVERIFY(shown.hasValue() && !shown.isLoading());
        QCOMPARE(stand.server().requestCount(kHome), 1);

        stand.scope.invalidate(homeProvider);  // the home refresh policy
        stand.scope.flush();
        // With a listener attached, invalidating starts a reload after the flush. The second
        // request is counted only once that reload has settled.
        QVERIFY(stand.scope.read(homeProvider).isRefreshing());
        stand.settled(homeProvider);
        QCOMPARE(stand.server().requestCount(kHome), 2);
    }

    void twoWatchersOfOneTitleMakeOneRequest() {
        Stand stand;
        // The provider is keyed by the alias. The one built again from the same text further down
        // reaches the same entry, so the count stays at 1.
        const auto detail = movieDetailProvider(QStringLiteral("tien-nghich"));
        ProviderSubscription titlePage = stand.scope.listen(detail, [](const AsyncValue<MovieDetail>&) {});
        ProviderSubscription player = stand.scope.listen(detail, [](const AsyncValue<MovieDetail>&) {});
        QCOMPARE(stand.settled(detail).episodes.size(), 90);
        QCOMPARE(stand.settled(movieDetailProvider(QStringLiteral("tien-nghich"))).card.title, QStringLiteral("Tiên Nghịch"));
        QCOMPARE(stand.server().requestCount(QStringLiteral("/api/v1/movies/tien-nghich")), 1);
    }

    void failuresAreTheRepositorysApiException() {
        Stand stand;
        const auto missing = movieDetailProvider(QStringLiteral("khong-co-phim-nay"));
        ProviderSubscription page = stand.scope.listen(missing, [](const AsyncValue<MovieDetail>&) {});
        // The exception type must survive the way through the provider, since the code is read
        // from it. The text on the next line joins status, code and message.
        QCOMPARE(test::failureOf<network::ApiException>(stand.scope.future(missing)).code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(stand.scope.read(missing).errorText(), QStringLiteral("ApiException(404 NOT_FOUND: Không tìm thấy phim.)"));
    }

    void categoriesAndRankingsLoad() {
        Stand stand;
        QVERIFY(!stand.settled(categoriesProvider).data.isEmpty());
        QCOMPARE(stand.settled(rankingProvider(RankingRange::day)).items.first().rank, qint64(1));
        QCOMPARE(stand.server().lastRequest(QStringLiteral("/api/v1/ranking")).value("query").toString(),
                 QStringLiteral("range=day"));
    }

    void searchResultsPerQuery() {
        Stand stand;
        SearchNotifier* results = stand.scope.notifier(searchResultsProvider(QStringLiteral("đấu")));
        QCOMPARE(results->query(), QStringLiteral("đấu"));
        // The search runs on its own once the notifier exists, so the test keeps the event loop
        // turning until loading ends.
        QTRY_VERIFY(!results->state().loading);
        QCOMPARE(results->state().page, qint64(1));
        QVERIFY(results->state().items.size() >= 2);
        QCOMPARE(stand.scope.notifier(searchResultsProvider(QStringLiteral("đấu"))), results);  // same query, same list

        // One letter is too short to search for. The notifier still ends its loading, with an
        // empty list, and the count below stays at the one request made for "đấu".
        SearchNotifier* tooShort = stand.scope.notifier(searchResultsProvider(QStringLiteral("đ")));
        QTRY_VERIFY(!tooShort->state().loading);
        QVERIFY(tooShort->state().isEmpty());
        QCOMPARE(stand.server().requestCount(QStringLiteral("/api/v1/search")), 1);
    }

    void followedScheduleFollowsTheUser() {
        Stand stand;
        ProviderSubscription strip =
            stand.scope.listen(scheduleMineProvider, [](const AsyncValue<ScheduleMine>&) {});
        QCOMPARE(test::failureOf<network::ApiException>(stand.scope.future(scheduleMineProvider)).code(),
                 QStringLiteral("UNAUTHORIZED"));  // signed out: nothing is sent

        // The tokens go in before the session changes, because the change makes the provider load
        // again and that request needs the new user's tokens.
        stand.stand.signIn(test::DevServer::vipUserId);
        stand.become(signedInAs(test::DevServer::vipUserId));
        QCOMPARE(stand.settled(scheduleMineProvider).items.size(), 6);
        QCOMPARE(stand.server().requestCount(kScheduleMine), 1);

        stand.become(signedInAs(test::DevServer::vipUserId, true));  // same user, other session details
        // Only needsSecurityQuestion differs, and the user id is the same. The list must neither
        // reload nor show as loading, so the provider may not depend on the whole session state.
        QVERIFY(!stand.scope.read(scheduleMineProvider).isLoading());
        QCOMPARE(stand.server().requestCount(kScheduleMine), 1);

        stand.stand.signIn(test::DevServer::freeUserId);
        stand.become(signedInAs(test::DevServer::freeUserId));
        // Another id does load again: 2 items in place of 6, and a second request. The first
        // user's list must not stay on show.
        QCOMPARE(stand.settled(scheduleMineProvider).items.size(), 2);
        QCOMPARE(stand.server().requestCount(kScheduleMine), 2);

        stand.stand.signOut();
        stand.become(auth::SignedOut{});
        QCOMPARE(test::failureOf<network::ApiException>(stand.scope.future(scheduleMineProvider)).code(),
                 QStringLiteral("UNAUTHORIZED"));
        // After signing out the provider fails as it did at the start, again without a request, so
        // the count remains 2.
        QCOMPARE(stand.server().requestCount(kScheduleMine), 2);
    }

    // What a view's Watch item gets: the home lists under data, with fromCache beside them.
    void qmlSeesCachedAnswers() {
        Stand stand;
        const QmlProviderRegistry::Entry* home = QmlProviderRegistry::find(QStringLiteral("homeProvider"));
        QVERIFY(home);
        // Declared before the subscription, so the variable the callback writes to outlives it.
        QmlProviderState shown;
        ProviderSubscription watch =
            home->subscribe(stand.scope, {}, [&shown](const QmlProviderState& state) { shown = state; });
        QTRY_VERIFY(shown.hasValue);
        const QVariantMap value = shown.value.toMap();
        QCOMPARE(value.value(QStringLiteral("fromCache")).toBool(), false);
        // The list holder travels inside the map as its C++ type, so value<HomeData>() gets it
        // back without going through JSON.
        QVERIFY(!value.value(QStringLiteral("data")).value<HomeData>().popular.isEmpty());

        const QmlProviderRegistry::Entry* ranking = QmlProviderRegistry::find(QStringLiteral("rankingProvider"));
        QmlProviderState month;
        // From QML the range arrives as text. The query checked below shows that "month" was
        // turned into the matching range.
        ProviderSubscription rankingWatch = ranking->subscribe(stand.scope, QStringLiteral("month"),
                                                               [&month](const QmlProviderState& state) { month = state; });
        QTRY_VERIFY(month.hasValue);
        QCOMPARE(stand.server().lastRequest(QStringLiteral("/api/v1/ranking")).value("query").toString(),
                 QStringLiteral("range=month"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogProviders)
#include "tst_catalog_providers.moc"
