// The search page's lists against the local stand-in over real sockets: what a filtered page asks for,
// whether the service applied the filter and what is kept here when it did not, one list per key kept for
// the run, and the story search beside it.

#include "features/search/search_results.h"
#include "features/search/search_stories.h"
#include "stand_in_scope.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::search;
using tavirelo::test::waitForTask;
using namespace Qt::StringLiterals;

namespace {

const QString kSearch = u"/api/v1/search"_s;
const QString kStories = u"/api/v1/stories"_s;

struct Stand : test::StandInScope {
    std::vector<ProviderSubscription> watching;

    // A view watching the key's list until the stand goes; returns its notifier once no load runs.
    FilteredSearchNotifier* watch(const SearchKey& key) {
        watching.push_back(scope.listen(filteredSearchProvider(key), [](const PagedState<MovieCard>&) {}));
        return settled(key);
    }
    FilteredSearchNotifier* settled(const SearchKey& key) {
        FilteredSearchNotifier* list = scope.notifier(filteredSearchProvider(key));
        QTest::qWaitFor([list] { return !list->loading() && !list->loadingMore(); }, 20000);
        return list;
    }
    QStringList lastQuery(const QString& path) { return server().lastQueryItems(path); }
    void serveWithoutFilters() {
        QCOMPARE(server().admin("POST", u"/__admin/catalogue"_s, {{u"searchFilters"_s, false}}).status, 200);
    }
    QList<Story> stories(const QString& query) {
        watching.push_back(scope.listen(searchStoriesProvider(query), [](const AsyncValue<QList<Story>>&) {}));
        return waitForTask(scope.future(searchStoriesProvider(query)));
    }
};

QStringList countriesOf(const QList<MovieCard>& cards) {
    QStringList countries;
    for (const MovieCard& card : cards) countries.append(card.country);
    countries.removeDuplicates();
    return countries;
}

}  // namespace

class TestFilteredSearch : public QObject {
    Q_OBJECT

private slots:
    // The service applies and echoes the filter: its page and total are used as received.
    void theServicesFilterIsUsedAsReceived_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<qint64>("total");
        QTest::newRow("all") << 0 << QStringList({"q=an", "page=1", "limit=20"}) << qint64(51);
        QTest::newRow("chinese") << 1 << QStringList({"q=an", "page=1", "limit=20", "country=cn"}) << qint64(45);
        QTest::newRow("japanese") << 2 << QStringList({"q=an", "page=1", "limit=20", "country=jp"}) << qint64(6);
        QTest::newRow("airing") << 3 << QStringList({"q=an", "page=1", "limit=20", "status=airing"}) << qint64(12);
    }
    void theServicesFilterIsUsedAsReceived() {
        QFETCH(int, filter);
        QFETCH(QStringList, query);
        QFETCH(qint64, total);
        Stand stand;
        FilteredSearchNotifier* list = stand.watch({static_cast<SearchFilter>(filter), u" an "_s});
        QCOMPARE(stand.lastQuery(kSearch), query);
        QVERIFY(list->appliedByService());
        QCOMPARE(list->total(), total);
        QCOMPARE(list->resultCount(), total);
        QCOMPARE(list->itemCount(), std::min<qsizetype>(20, total));
    }

    // Without "filters" in the answer each page keeps the cards that pass here; the count line counts them
    // while the list still pages through the service's total.
    void withoutTheServicesFilterTheCardsAreKeptHere() {
        Stand stand;
        stand.serveWithoutFilters();
        const SearchKey key{SearchFilter::chinese, u"an"_s};
        FilteredSearchNotifier* list = stand.watch(key);
        QVERIFY(!list->appliedByService());
        const PagedState<MovieCard> first = list->state();
        QCOMPARE(countriesOf(first.items), QStringList({u"Trung Quốc"_s}));
        QVERIFY(first.items.size() < 20);
        QCOMPARE(first.total, qint64(51));
        QCOMPARE(list->resultCount(), qint64(first.items.size()));
        list->loadMore();
        stand.settled(key);
        QCOMPARE(stand.lastQuery(kSearch), QStringList({"q=an", "page=2", "limit=20", "country=cn"}));
        QVERIFY(list->resultCount() > first.items.size());
        QCOMPARE(list->resultCount(), qint64(list->state().items.size()));
    }

    // Only "status" named, as asked: applied, since the filter has no country to echo.
    void anEchoOfTheStatusAloneCountsAsApplied() {
        Stand stand;
        const QJsonArray items{QJsonObject{{"id", "1"}, {"alias", "a"}, {"country", "Trung Quốc"}, {"status", 2}}};
        stand.server().addFault({{"path", kSearch}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QJsonObject{{"items", items}, {"page", 1}, {"limit", 20}, {"total", 30},
                                                      {"filters", QJsonObject{{"status", "airing"}}}}}});
        FilteredSearchNotifier* list = stand.watch({SearchFilter::airing, u"an"_s});
        QVERIFY(list->appliedByService());
        QCOMPARE(list->itemCount(), 1);  // as received, although its status is not airing
        QCOMPARE(list->resultCount(), qint64(30));
    }

    // A "+" of the query reaches the service as typed.
    void theQueryIsSentAsTyped() {
        Stand stand;
        stand.watch({SearchFilter::all, u"C++"_s});
        QCOMPARE(stand.lastQuery(kSearch), QStringList({"q=C++", "page=1", "limit=20"}));
    }

    void storiesForTheQuery() {
        Stand stand;
        QCOMPARE(stand.stories(u"n"_s).size(), 0);
        QCOMPARE(stand.server().requestCount(kStories), 0);
        const QList<Story> found = stand.stories(u"ng"_s);
        QCOMPARE(stand.lastQuery(kStories), QStringList({"q=ng", "page=1", "limit=6"}));
        QCOMPARE(found.size(), 6);  // the stand-in's stories whose title or author holds "ng", six at most

        stand.server().addFault({{"path", kStories}, {"kind", "status"}, {"status", 500}, {"times", 1}});
        QCOMPARE(stand.stories(u"lam"_s).size(), 0);
        QCOMPARE(stand.server().requestCount(kStories), 2);
    }
};

QTEST_GUILESS_MAIN(TestFilteredSearch)
#include "tst_filtered_search.moc"
