// The genre lists against the local stand-in over real sockets: what a page asks for, one list per query
// kept for the run, the filter support flag, and the country kept on this side when the service ignores it.

#include "features/genres/genre_list.h"
#include "stand_in_scope.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::genres;
using namespace Qt::StringLiterals;

namespace {

const QString kMovies = u"/api/v1/movies"_s;

struct Stand : test::StandInScope {
    std::vector<ProviderSubscription> watching;

    // A view watching the query's list until the stand goes; returns its state once no load runs.
    PagedState<MovieCard> watch(const GenreQuery& query) {
        watching.push_back(scope.listen(genreListProvider(query), [](const PagedState<MovieCard>&) {}));
        return settled(query);
    }
    PagedState<MovieCard> settled(const GenreQuery& query) {
        const auto idle = [&] {
            const PagedState<MovieCard> state = scope.read(genreListProvider(query));
            return !state.loading && !state.loadingMore;
        };
        QTest::qWaitFor(idle, 20000);
        return scope.read(genreListProvider(query));
    }
    GenreListNotifier* list(const GenreQuery& query) { return scope.notifier(genreListProvider(query)); }
    std::optional<bool> support() { return scope.read(genreFiltersSupportedProvider); }
    QStringList lastQuery() { return server().lastQueryItems(kMovies); }
    void serveWithoutFilters() {
        QCOMPARE(server().admin("POST", u"/__admin/catalogue"_s, {{u"movieFilters"_s, false}}).status, 200);
    }
};

QStringList countriesOf(const QList<MovieCard>& cards) {
    QStringList countries;
    for (const MovieCard& card : cards) countries.append(card.country);
    countries.removeDuplicates();
    return countries;
}

}  // namespace

class TestGenreList : public QObject {
    Q_OBJECT

private slots:
    void pagesAskForTheirQueryInOrder() {
        Stand stand;
        const GenreQuery views{.category = u"huyen-huyen"_s, .sort = u"views"_s};
        QCOMPARE(stand.watch(views).items.size(), 24);
        QCOMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=views", "category=huyen-huyen"}));
        stand.list(views)->goToPage(3);
        const PagedState<MovieCard> third = stand.settled(views);
        QCOMPARE(stand.lastQuery(), QStringList({"page=3", "limit=24", "sort=views", "category=huyen-huyen"}));
        QCOMPARE(third.page, qint64(3));
        QCOMPARE(third.total, qint64(52));
        QCOMPARE(third.items.size(), 4);

        stand.watch(GenreQuery{.category = u""_s});
        QCOMPARE(stand.lastQuery(), QStringList({"page=1", "limit=24", "sort=latest"}));
        stand.watch(GenreQuery{.category = u"c++"_s, .country = u"cn"_s, .sort = u"score"_s, .status = 2});
        QCOMPARE(stand.lastQuery(),
                 QStringList({"page=1", "limit=24", "sort=score", "category=c++", "status=2", "country=cn"}));
    }

    // Coming back to a query shows its list and page as they were, without a request.
    void aListIsKeptForTheRun() {
        Stand stand;
        const GenreQuery all;
        {
            ProviderSubscription view = stand.scope.listen(genreListProvider(all), [](const PagedState<MovieCard>&) {});
            stand.settled(all);
            stand.list(all)->goToPage(2);
            QCOMPARE(stand.settled(all).page, qint64(2));
        }
        stand.scope.flush();  // the view went away
        const int asked = stand.server().requestCount(kMovies);
        const PagedState<MovieCard> again = stand.watch(all);
        QCoreApplication::processEvents();
        QCOMPARE(again.page, qint64(2));
        QCOMPARE(again.items.size(), 24);
        QCOMPARE(stand.server().requestCount(kMovies), asked);
    }

    // The answer that arrives last decides whether the service applies filters; a failure decides nothing.
    // Without the service's filters a country is kept on this side, with the service's total.
    void withoutFiltersTheCountryIsKeptHere() {
        Stand stand;
        QVERIFY(!stand.support());
        const PagedState<MovieCard> applied = stand.watch(GenreQuery{.country = u"jp"_s, .sort = u"views"_s});
        QCOMPARE(stand.support(), std::optional(true));
        QCOMPARE(countriesOf(applied.items), QStringList({u"Nhật Bản"_s}));
        QCOMPARE(applied.total, qint64(12));

        stand.serveWithoutFilters();
        const PagedState<MovieCard> japanese = stand.watch(GenreQuery{.country = u"jp"_s});
        QCOMPARE(stand.support(), std::optional(false));
        QCOMPARE(countriesOf(japanese.items), QStringList({u"Nhật Bản"_s}));
        QVERIFY(japanese.items.size() < 24);
        QCOMPARE(japanese.total, qint64(80));
        QCOMPARE(japanese.limit, qint64(24));

        stand.server().addFault({{"path", kMovies}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        QVERIFY(stand.watch(GenreQuery{.sort = u"views"_s}).error);
        QCOMPARE(stand.support(), std::optional(false));
    }

    // An answer that names the country it applied is used as received, whatever its cards say.
    void anAppliedCountryIsTrusted() {
        Stand stand;
        const QJsonArray items{QJsonObject{{"id", "1"}, {"alias", "a"}, {"country", "Nhật Bản"}},
                               QJsonObject{{"id", "2"}, {"alias", "b"}, {"country", "Trung Quốc"}}};
        stand.server().addFault({{"path", kMovies}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QJsonObject{{"items", items}, {"page", 1}, {"limit", 24}, {"total", 2},
                                                      {"filters", QJsonObject{{"country", "jp"}}}}}});
        const PagedState<MovieCard> page = stand.watch(GenreQuery{.country = u"jp"_s});
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.total, qint64(2));
        QCOMPARE(stand.support(), std::optional(true));
    }
};

QTEST_GUILESS_MAIN(TestGenreList)
#include "tst_genre_list.moc"
