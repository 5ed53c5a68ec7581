// The catalogue repository against the local stand-in over real sockets: the home lists and categories with
// their stored copies, title pages, search, filtered lists, rankings and the followed schedule, and what is
// sent for each.

#include "core/network/api_client.h"
#include "core/network/network_transport.h"
#include "core/network/token_store.h"
#include "data/catalog/catalog_repository.h"
#include "core/db/app_database.h"
#include "stand_in_api.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

template <typename T>
ApiException failureOf(QCoro::Task<T> call) {
    return tavirelo::test::failureOf<ApiException>(std::move(call));
}

namespace {

const QString kHome = QStringLiteral("/api/v1/home");
const QString kCategories = QStringLiteral("/api/v1/categories");
const QString kSearch = QStringLiteral("/api/v1/search");
const QString kMovies = QStringLiteral("/api/v1/movies");

// A repository over a client of the stand-in and a database in a temporary folder. Unlike StandInApi's, this
// stand-in can be stopped: the client then keeps asking its closed address.
struct Stand {
    // Held by pointer so that stop() can destroy the server while the client, database and
    // repository live on. Later members are built from earlier ones, so the order of declaration
    // has to stay.
    std::unique_ptr<DevServer> server = std::make_unique<DevServer>();
    // A copy of the address, taken while the server runs. The client's callback reads this text
    // and not the server, which may be gone by then.
    QString base = server->httpsBase().toString();
    test::MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[this] { return base; }, QStringLiteral("Zq4uTn8RbWc2Hk7P"), tokens,
                           QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"),
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(server->sslConfiguration())}};
    QTemporaryDir folder;
    // The database asks for its path through a callback that reads this member, so a test can
    // point it elsewhere before the first use.
    QString databaseFile = folder.filePath(QStringLiteral("tavirelo.sqlite"));
    db::AppDatabase database{[this] { return databaseFile; }};
    CatalogRepository repository{api, database};

    void stop() { server.reset(); }
    void signIn(const char* userId) {
        waitForTask(tokens->save(*network::TokenPair::fromApi(server->mintTokens(QString::fromLatin1(userId)))));
    }
    // Reads the row straight from the database, past the repository, so a test sees what was
    // really written.
    std::optional<QString> stored(const QString& key) { return waitForTask(database.getValue(key)); }
    // The query of the last request to path, decoded, as "name=value" items in the order sent.
    QStringList lastQuery(const QString& path) { return server->lastQueryItems(path); }
    // The next answer to path is a 200 with this JSON text.
    void answerOnce(const QString& path, const QByteArray& json) {
        server->addFault({{"path", path}, {"kind", "status"}, {"status", 200}, {"times", 1},
                          {"body", QString::fromUtf8(json)}, {"contentType", "application/json"}});
    }
};

}  // namespace

class TestCatalogRepository : public QObject {
    Q_OBJECT
private slots:
    void homeIsStoredAndServedWhenTheServiceIsDown() {
        Stand stand;
        QVERIFY2(stand.server->isRunning(), qPrintable(stand.server->errorString()));
        const Cached<HomeData> fresh = waitForTask(stand.repository.home());
        QVERIFY(!fresh.fromCache);
        QVERIFY(!fresh.data.hot.isEmpty());
        QCOMPARE(fresh.data.popular.first().title, QStringLiteral("Đảo Hải Tặc"));
        QVERIFY(stand.stored(CatalogRepository::kHomeKey).has_value());
        // A client without tokens sends no authorization header at all, not an empty one.
        QVERIFY(stand.server->lastRequest(kHome).value("headers").toObject().value("authorization").isUndefined());

        stand.stop();
        const Cached<HomeData> stored = waitForTask(stand.repository.home());
        QVERIFY(stored.fromCache);
        // The stored copy must equal the fresh answer in full. A field lost while writing or
        // reading it would show here.
        QCOMPARE(stored.data, fresh.data);
    }

    void homeWithNothingStoredFailsWithTheNetworkError() {
        Stand stand;
        stand.stop();
        // With no copy to fall back on, the caller gets the network error itself. The missing row
        // adds no error of its own, and nothing is written for the failed load.
        const ApiException error = failureOf(stand.repository.home());
        QCOMPARE(error.code(), QStringLiteral("NETWORK"));
        QVERIFY(!stand.stored(CatalogRepository::kHomeKey));
    }

    void emptyHomeIsReturnedButNotStored() {
        Stand stand;
        waitForTask(stand.repository.home());
        // Taken after a good load, so the comparison at the end shows that the empty answer did
        // not overwrite it. Otherwise a single blank answer would leave the home page empty when
        // offline.
        const std::optional<QString> before = stand.stored(CatalogRepository::kHomeKey);
        stand.answerOnce(kHome, R"({"hot": [], "latest": [], "popular": [], "airing": []})");
        const Cached<HomeData> empty = waitForTask(stand.repository.home());
        QVERIFY(!empty.fromCache);
        QVERIFY(empty.data.isEmpty());
        QCOMPARE(stand.stored(CatalogRepository::kHomeKey), before);
    }

    void serverErrorServesTheStoredCopyToo() {
        Stand stand;
        waitForTask(stand.repository.home());
        // The copy serves for an error status too, not only for a lost connection. The fault
        // covers one request, so a client that retried a 503 would get the normal answer and
        // fromCache would be false.
        stand.server->addFault({{"path", kHome}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        QVERIFY(waitForTask(stand.repository.home()).fromCache);
    }

    void undecodableStoredCopyCountsAsAbsent() {
        Stand stand;
        // JSON cut off in the middle, so the row exists but cannot be decoded.
        waitForTask(stand.database.setValue(CatalogRepository::kHomeKey, QStringLiteral("{\"hot\": [")));
        stand.server->addFault({{"path", kHome}, {"kind", "drop"}});  // every try: the client retries a drop once
        // The caller sees the network failure and not a decoding error, as if no copy had been
        // stored.
        QCOMPARE(failureOf(stand.repository.home()).code(), QStringLiteral("NETWORK"));
        stand.server->clearFaults();
        // A copy that cannot be read is left in place. Only a good answer replaces it, as the next
        // lines show.
        QCOMPARE(stand.stored(CatalogRepository::kHomeKey), std::optional<QString>(QStringLiteral("{\"hot\": [")));
        QVERIFY(!waitForTask(stand.repository.home()).fromCache);  // the next good answer replaces it
        // QJsonObject writes its keys in sorted order, so a complete stored copy begins with
        // "airing", whatever the order in the answer.
        QVERIFY(stand.stored(CatalogRepository::kHomeKey)->startsWith(QStringLiteral("{\"airing\":")));
    }

    void failingDatabaseStillGivesTheFreshLists() {
        Stand stand;
        // No folder can be created under /proc, so the database cannot open. Storing is an extra:
        // its failure must not cost the viewer lists that did arrive.
        stand.databaseFile = QStringLiteral("/proc/tavirelo-no-such-folder/tavirelo.sqlite");
        const Cached<HomeData> fresh = waitForTask(stand.repository.home());
        QVERIFY(!fresh.fromCache);
        QVERIFY(!fresh.data.latest.isEmpty());
    }

    void categoriesAsObjectOrBareList() {
        Stand stand;
        const Cached<QList<Category>> fresh = waitForTask(stand.repository.categories());
        QVERIFY(!fresh.fromCache);
        QVERIFY(fresh.data.size() >= 8);
        QCOMPARE(fresh.data.first().alias, QStringLiteral("huyen-huyen"));
        QVERIFY(fresh.data.first().count > 0);
        // The copy is stored as an object with "items", and it holds as many entries as were
        // returned.
        const QJsonObject stored = QJsonDocument::fromJson(stand.stored(CatalogRepository::kCategoriesKey)->toUtf8()).object();
        QCOMPARE(stored.value(QStringLiteral("items")).toArray().size(), fresh.data.size());

        // Some answers may be a plain list. It is read like the object form, and the entry with an
        // empty alias is dropped, which leaves one of two.
        stand.answerOnce(kCategories, R"([{"id": "1", "title": "Tiên Hiệp", "alias": "tien-hiep", "count": 12},
                                         {"id": "2", "title": "Không địa chỉ", "alias": ""}])");
        const Cached<QList<Category>> bare = waitForTask(stand.repository.categories());
        QVERIFY(!bare.fromCache);
        QCOMPARE(bare.data.size(), 1);
        QCOMPARE(bare.data.first().title, QStringLiteral("Tiên Hiệp"));

        stand.stop();
        const Cached<QList<Category>> offline = waitForTask(stand.repository.categories());
        QVERIFY(offline.fromCache);
        // The offline result is the single category of the plain list, so that answer replaced the
        // longer copy stored before it.
        QCOMPARE(offline.data, bare.data);
    }

    void titlePageWithEpisodesAndSources() {
        Stand stand;
        const MovieDetail detail = waitForTask(stand.repository.movie(QStringLiteral("pham-nhan-tu-tien")));
        QCOMPARE(detail.card.title, QStringLiteral("Phàm Nhân Tu Tiên"));
        QCOMPARE(detail.episodes.size(), 130);
        // No value means "not known", which differs from false. After the sign-in below the same
        // title gives a definite false.
        QVERIFY(!detail.liked.has_value());  // not signed in: not known
        QCOMPARE(detail.episodes.first().session, QStringLiteral("Thiên Nam"));
        QCOMPARE(detail.episodes.last().session, QStringLiteral("Loạn Tinh Hải"));
        // A reference into detail, valid only while detail lives.
        const Episode& last = detail.episodes.last();
        QCOMPARE(last.highFrameRateLabel(), std::optional<QString>(QStringLiteral("60 FPS")));
        // The duration is in seconds, so the episode must last more than 20 minutes.
        QVERIFY(last.durationSec() > 1200);
        QVERIFY(last.sources.size() >= 3);
        QVERIFY(last.sources.first().isHls());
        QCOMPARE(last.sources.first().video->resolutionLabel(), QStringLiteral("1080p"));
        QCOMPARE(last.sources.first().audio.first().title, QStringLiteral("Lồng tiếng"));

        // The same repository is used on. The next request picks up the saved tokens, which the
        // Bearer header further down confirms.
        stand.signIn(DevServer::freeUserId);
        const MovieDetail signedIn = waitForTask(stand.repository.movie(QStringLiteral("pham-nhan-tu-tien")));
        QCOMPARE(signedIn.liked, std::optional<bool>(false));
        QVERIFY(stand.server->lastRequest(kMovies + QStringLiteral("/pham-nhan-tu-tien"))
                    .value("headers").toObject().value("authorization").toString().startsWith("Bearer "));
    }

    void aliasIsOnePathSegment_data() {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("rawPath");
        // Left as it is, the slash would split the alias into two segments and address another
        // path. Encoded as %2F it stays one.
        QTest::newRow("slash") << QStringLiteral("tien/nghich") << QStringLiteral("/api/v1/movies/tien%2Fnghich");
        // An unencoded "?" would end the path and turn "x=1" into a query, so the "?", the "=" and
        // the blank are all encoded.
        QTest::newRow("blanks and query") << QStringLiteral("tien nghich?x=1")
                                          << QStringLiteral("/api/v1/movies/tien%20nghich%3Fx%3D1");
        // Only "." and ".." have a special meaning as path segments. Three dots are an ordinary
        // name and are sent unchanged.
        QTest::newRow("dots inside") << QStringLiteral("...") << QStringLiteral("/api/v1/movies/...");
    }
    void aliasIsOnePathSegment() {
        QFETCH(QString, alias);
        QFETCH(QString, rawPath);
        Stand stand;
        QCOMPARE(failureOf(stand.repository.movie(alias)).code(), QStringLiteral("NOT_FOUND"));
        // The request is found by its decoded path, and the raw path is then compared, since only
        // that shows how the alias was encoded.
        QCOMPARE(stand.server->lastRequest(kMovies + u'/' + alias).value("rawPath").toString(), rawPath);
    }

    void unusableAliasSendsNothing() {
        Stand stand;
        // None of these can name a title. An empty alias would ask for the list itself, and "."
        // and ".." are resolved away in a URL, so ".." after /api/v1/movies/ would lead to
        // /api/v1/. They get the same error as an unknown title, but without a request.
        for (const QString& alias : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            const ApiException error = failureOf(stand.repository.movie(alias));
            QCOMPARE(error.code(), QStringLiteral("NOT_FOUND"));
            QCOMPARE(error.message(), QStringLiteral("Không tìm thấy phim."));
        }
        // The three counts cover the paths such aliases could have ended up at.
        QCOMPARE(stand.server->requestCount(kMovies + u'/'), 0);
        QCOMPARE(stand.server->requestCount(kMovies), 0);
        QCOMPARE(stand.server->requestCount(QStringLiteral("/api/v1")), 0);
    }

    void shortQueriesSendNothing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("sent");
        QTest::newRow("one letter") << QStringLiteral("a") << false;
        // Five characters as typed but one after trimming, so the length has to be taken after the
        // blanks are removed.
        QTest::newRow("blanks around one letter") << QStringLiteral("  đ  ") << false;
        // One emoji takes two UTF-16 units, so QString::size() would give 2 and let it through.
        // The length has to be counted in whole characters.
        QTest::newRow("one emoji") << QStringLiteral("😀") << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
        QTest::newRow("two letters") << QStringLiteral("ab") << true;
        QTest::newRow("two emoji") << QStringLiteral("😀😀") << true;
    }
    void shortQueriesSendNothing() {
        QFETCH(QString, query);
        QFETCH(bool, sent);
        Stand stand;
        const Paged<MovieCard> page = waitForTask(stand.repository.search(query, 3));
        const FilteredPage filtered = waitForTask(stand.repository.searchFiltered(query, {.page = 2}));
        // Each row makes two calls, search and searchFiltered, and both follow the same rule: two
        // requests or none.
        QCOMPARE(stand.server->requestCount(kSearch), sent ? 2 : 0);
        if (!sent) {
            // The empty page keeps the page number that was asked for, 3 here and 2 for the
            // filtered call, with the usual limit of 20 and a total of 0.
            QCOMPARE(page, (Paged<MovieCard>{{}, 3, 20, 0}));
            QCOMPARE(filtered.page, (Paged<MovieCard>{{}, 2, 20, 0}));
            QVERIFY(!filtered.filters);
        }
    }

    void searchSendsTheTrimmedQuery() {
        Stand stand;
        const Paged<MovieCard> page = waitForTask(stand.repository.search(QStringLiteral("  dau pha "), 1));
        // The outer blanks are gone and the inner one is kept. The order of the items is compared
        // as well.
        QCOMPARE(stand.lastQuery(kSearch), QStringList({"q=dau pha", "page=1", "limit=20"}));
        QCOMPARE(page.total, qint64(1));
        QCOMPARE(page.items.first().alias, QStringLiteral("dau-pha-thuong-khung"));
        QCOMPARE(page.limit, qint64(20));
    }

    void searchWithFilters() {
        Stand stand;
        const FilteredPage page = waitForTask(stand.repository.searchFiltered(
            QStringLiteral("thần"), {.country = QStringLiteral("Trung Quốc"), .page = 1, .status = QStringLiteral("0")}));
        // The given filters follow the paging values, and those not given are left out of the
        // query.
        QCOMPARE(stand.lastQuery(kSearch),
                 QStringList({"q=thần", "page=1", "limit=20", "country=Trung Quốc", "status=0"}));
        QVERIFY(page.applied(QStringLiteral("country"), QStringLiteral("Trung Quốc")));
        QVERIFY(!page.page.items.isEmpty());
        // The status went out as the text "0", and each card that came back must carry the
        // matching enum value.
        for (const MovieCard& card : page.page.items) QCOMPARE(card.status(), std::optional(MovieStatus::airing));
    }

    void filteredListsSendOnlyWhatIsGiven() {
        Stand stand;
        // An empty category means no category: it is not sent as "category=". Sort and limit are
        // filled in as "latest" and 24, while a search uses 20.
        const FilteredPage all = waitForTask(stand.repository.moviesFiltered({.category = QString(), .page = 1}));
        QCOMPARE(stand.lastQuery(kMovies), QStringList({"page=1", "limit=24", "sort=latest"}));
        QCOMPARE(all.page.limit, qint64(24));
        QCOMPARE(all.page.items.size(), 24);
        QVERIFY(all.page.total > 24);

        const FilteredPage airing = waitForTask(stand.repository.moviesFiltered(
            {.category = QStringLiteral("tien-hiep"), .country = QStringLiteral("Trung Quốc"), .page = 1,
             .sort = QStringLiteral("views"), .status = MovieStatus::airing}));
        // The enum is sent as its number, so airing becomes status=0, and the given sort replaces
        // "latest".
        QCOMPARE(stand.lastQuery(kMovies), QStringList({"page=1", "limit=24", "sort=views", "category=tien-hiep",
                                                        "status=0", "country=Trung Quốc"}));
        // Zero must count as a real filter value and not as "no filter". The service reports it as
        // a number, so it is compared with one.
        QVERIFY(airing.applied(QStringLiteral("status"), 0));
        QVERIFY(airing.applied(QStringLiteral("category"), QStringLiteral("tien-hiep")));
        QVERIFY(!airing.page.items.isEmpty());
        // Compares each title with the one before it, starting at the second. Equal views are
        // allowed.
        for (qsizetype i = 1; i < airing.page.items.size(); ++i) {
            QVERIFY(airing.page.items.at(i - 1).views >= airing.page.items.at(i).views);
        }
    }

    void rankingOfARange() {
        Stand stand;
        const Ranking ranking = waitForTask(stand.repository.ranking(RankingRange::month));
        // The range is the only thing sent: the list of 20 comes without a page or limit in the
        // request.
        QCOMPARE(stand.lastQuery(QStringLiteral("/api/v1/ranking")), QStringList({"range=month"}));
        QCOMPARE(ranking.items.size(), 20);
        QCOMPARE(ranking.items.first().rank, qint64(1));
        QVERIFY(ranking.items.first().viewCount >= ranking.items.last().viewCount);
        QVERIFY(!ranking.items.first().movie.title.isEmpty());
    }

    void followedScheduleNeedsASignedInViewer() {
        Stand stand;
        QCOMPARE(failureOf(stand.repository.scheduleMine()).code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(stand.server->requestCount(QStringLiteral("/api/v1/schedule/mine")), 0);

        stand.signIn(DevServer::vipUserId);
        const ScheduleMine mine = waitForTask(stand.repository.scheduleMine());
        QVERIFY(mine.enabled);
        QCOMPARE(mine.items.size(), 6);
        QCOMPARE(mine.items.first().movie.alias, QStringLiteral("dau-pha-thuong-khung"));
        // The reminder key contains the title's alias, so only its beginning is compared and the
        // rest is left open.
        QVERIFY(mine.items.first().remindKey.startsWith(QStringLiteral("lich-dau-pha-thuong-khung-")));
    }
};

QTEST_GUILESS_MAIN(TestCatalogRepository)
#include "tst_catalog_repository.moc"
