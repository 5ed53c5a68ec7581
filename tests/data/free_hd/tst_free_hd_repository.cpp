// The free catalogue against the local stand-in over real sockets: what the list asks for, the pages of a
// growing list without repeats, titles and episodes with their servers and sources, not-found answers, the
// home row, and the switch-off that hides the section for the rest of the run.

#include "core/layout/layout_providers.h"
#include "features/free_hd/free_hd_home_row.h"
#include "features/free_hd/free_hd_rules.h"
#include "stand_in_api.h"

#include <QtCore/QSet>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using tavirelo::test::waitForTask;

namespace {

// The tests use this path both to look up what the server received and to aim a fault at the list.
const QString kList = u"/api/v1/hoat-hinh"_s;

// A loaded configuration whose "hoatHinh" switch the test sets.
class SwitchConfig : public config::AppConfigNotifier {
public:
    // The value is fixed for the life of the notifier. A test that needs the other setting builds
    // another Stand.
    explicit SwitchConfig(bool on) : on_(on) {}
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        config::AppConfig config;
        // Just this switch is set; the rest of the configuration keeps its default values.
        config.features.hoatHinh = on_;
        co_return config::LoadedConfig{config};
    }

private:
    bool on_;
};

// A server, a provider scope wired to it and the subscriptions that keep lists alive. The order of
// the members matters: they are destroyed in reverse, so the subscriptions go before the scope,
// and the scope before the API object whose address it holds.
struct Stand {
    test::StandInApi stand;
    ProviderScope scope;
    std::vector<ProviderSubscription> watching;

    // The scope takes the address of stand.api, so stand has to be built first. The body waits for
    // the configuration to load, so a test can read the section's switch straight away without
    // meeting a loading state.
    explicit Stand(bool configOn = true)
        : scope({network::apiClientProvider.overrideWithValue(&stand.api),
                 layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                 config::appConfigProvider.overrideWith([configOn] { return new SwitchConfig(configOn); })}) {
        waitForTask(scope.future(config::appConfigProvider));
    }

    test::DevServer& server() { return stand.server; }
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but its next
    // lines still run.
    void admin(const QJsonObject& body) { QCOMPARE(server().admin("POST", u"/__admin/free-hd"_s, body).status, 200); }
    // The repository is read from the scope on each call, so a test that invalidates the provider
    // gets the current one by calling this again.
    FreeHdRepository& repository() { return *scope.read(freeHdRepositoryProvider); }
    // A view watching the query's list until the stand goes; its state once no load runs.
    PagedState<FreeHdCard> watch(const FreeHdQuery& query) {
        // Without a kept subscription the list would have no watcher once this function returns.
        // Holding it here lets a test load further pages and read the state again later.
        watching.push_back(scope.listen(freeHdListProvider(query), [](const PagedState<FreeHdCard>&) {}));
        return settled(query);
    }
    PagedState<FreeHdCard> settled(const FreeHdQuery& query) {
        // The condition is tested once before any waiting. A load must therefore have set its flag
        // by the time loadMore or goToPage returns, or the old state would come back as settled.
        // After 20 seconds the wait gives up without failing, and the caller's comparisons see
        // whatever state there is.
        QTest::qWaitFor([&] {
            const PagedState<FreeHdCard> state = scope.read(freeHdListProvider(query));
            return !state.loading && !state.loadingMore;
        }, 20000);
        return scope.read(freeHdListProvider(query));
    }
    FreeHdListNotifier* list(const FreeHdQuery& query) { return scope.notifier(freeHdListProvider(query)); }
    // Runs the call to its end and returns the code of its ApiException, or an empty text when it
    // succeeds. Other exceptions pass through. It takes a callable and not a task because the
    // lambdas are coroutines with captures: the function object has to stay alive until the task
    // is done.
    QString failureCode(const std::function<QCoro::Task<>()>& call) {
        try {
            waitForTask(call());
        } catch (const network::ApiException& error) {
            return error.code();
        }
        return QString();
    }
};

// Repeated slugs fall together in the set, so a set smaller than its list means that the list
// holds a title twice.
QSet<QString> slugsOf(const QList<FreeHdCard>& cards) {
    QSet<QString> slugs;
    for (const FreeHdCard& card : cards) slugs.insert(card.slug);
    return slugs;
}

}  // namespace

class TestFreeHdRepository : public QObject {
    Q_OBJECT

private slots:
    void aSearchSendsItsTrimmedText() {
        Stand stand;
        // Signing in first gives the header check below its meaning: a token is at hand and must
        // still not be sent with this list.
        stand.stand.signIn(QString::fromLatin1(test::DevServer::vipUserId));
        const PagedState<FreeHdCard> all = stand.watch(FreeHdQuery{u"   "_s, true});
        QCOMPARE(stand.server().lastQueryItems(kList), QStringList({"page=1", "limit=24"}));
        QCOMPARE(all.items.size(), 24);
        QCOMPARE(all.total, qint64(60));
        // The headers must not be empty, or the loop would pass without having looked at anything.
        // Names are lower-cased because header names do not depend on letter case.
        const QJsonObject headers = stand.server().lastRequest(kList).value("headers").toObject();
        QVERIFY(!headers.isEmpty());
        for (const QString& name : headers.keys()) QVERIFY2(name.toLower() != u"authorization", "sent without sign-in");

        const PagedState<FreeHdCard> found = stand.watch(FreeHdQuery{u"  rồng "_s, true});
        QCOMPARE(stand.server().lastQueryItems(kList), QStringList({"q=rồng", "page=1", "limit=24"}));
        QCOMPARE(found.items.size(), 1);
        QCOMPARE(found.items.first().name, u"Đội Bóng Rồng"_s);
        QCOMPARE(found.items.first().country, std::optional(FreeHdCountry::japan));
        QVERIFY(found.items.first().thumb.value_or(QString()).startsWith(u"https://"_s));
    }

    // New titles arrive in front while the list is read: the growing list drops what it holds already, the
    // paged one shows each page as the service gives it; both keep the service's total.
    void laterPagesOfAGrowingListHoldNoRepeats() {
        Stand stand;
        const FreeHdQuery growing{QString(), false};
        const FreeHdQuery paged{QString(), true};
        const QList<FreeHdCard> first = stand.watch(growing).items;
        stand.watch(paged);
        // The titles are added after both lists have read page 1 and before either reads page 2.
        // Only then do the service's pages shift under what the lists already hold.
        stand.admin({{"addNewest", 2}});

        // With two titles in front, page 2 starts at the old position 22. Its first two cards, old
        // positions 22 and 23, are already in the list, so 22 of the 24 are added and 46 remain.
        // The total of 60 rises to 62 because it comes from the new answer.
        stand.list(growing)->loadMore();
        const PagedState<FreeHdCard> grown = stand.settled(growing);
        QCOMPARE(stand.server().lastQueryItems(kList), QStringList({"page=2", "limit=24"}));
        QCOMPARE(grown.items.size(), 24 + 22);
        QCOMPARE(slugsOf(grown.items).size(), grown.items.size());
        QCOMPARE(grown.total, qint64(62));

        // Going to a page replaces the cards instead of adding to them, so 24 are expected, and
        // the two repeats from page 1 stay visible.
        stand.list(paged)->goToPage(2);
        const PagedState<FreeHdCard> second = stand.settled(paged);
        QCOMPARE(second.items.size(), 24);
        QCOMPARE(second.items.first().slug, first.at(22).slug);  // shifted by the two new titles
        QCOMPARE(second.total, qint64(62));
    }

    void aTitleWithItsServersAndEpisodes() {
        Stand stand;
        const FreeHdDetail two = waitForTask(stand.repository().detail(u"tho-con-phieu-luu"_s));
        QCOMPARE(two.servers.size(), 2);
        QCOMPARE(two.servers.at(1).episodes.size(), 120);
        QCOMPARE(two.episodes.size(), 120);
        QCOMPARE(two.app4k, std::optional(FreeHdApp4k{u"tho-con-phieu-luu"_s}));
        QVERIFY(two.card.hasApp4k);
        QCOMPARE(cardEpisodeTag(two.card), u"120/120 tập"_s);

        const FreeHdDetail one = waitForTask(stand.repository().detail(u"hiep-si-may"_s));
        QCOMPARE(one.servers.size(), 1);
        // A range holds a zero-based start, an end that is not included and a label. With 101
        // episodes the last range runs from 100 to 101 and holds a single episode, so its label is
        // one number and not a span.
        QCOMPARE(episodeRanges(one.episodes).last(), (FreeHdRange{100, 101, u"101"_s}));

        // A failure to get the episodes does not fail the title: the detail arrives with its error
        // flag set and an empty list, so no exception is expected here.
        const FreeHdDetail failed = waitForTask(stand.repository().detail(u"vuong-quoc-keo"_s));
        QVERIFY(failed.episodesError);
        QVERIFY(failed.episodes.isEmpty());
    }

    // Sources on both hosts of the service (the first one gone from the media host) and the outside player;
    // the plain-http one never reaches the app.
    void anEpisodeWithItsSources() {
        Stand stand;
        const FreeHdPlay play = waitForTask(stand.repository().episode(u"tho-con-phieu-luu"_s, u"2"_s));
        QCOMPARE(play.episode, (FreeHdEpisode{u"2"_s, u"2"_s}));
        QCOMPARE(play.prev, std::optional(u"1"_s));
        QCOMPARE(play.next, std::optional(u"3"_s));
        QCOMPARE(play.sources.size(), 7);
        // Seven sources fold into three server names, in order of first appearance. Picking by
        // name gives the first source of that server: 3 for the second name and 6, the last index,
        // for the web player.
        QCOMPARE(sourceServers(play.sources), QStringList({u"Vietsub #1"_s, u"Thuyết minh #1"_s, u"Trình phát web"_s}));
        QCOMPARE(QUrl(play.sources.at(0).url).path(), u"/media/hls/da-go.m3u8"_s);
        QCOMPARE(QUrl(play.sources.at(1).url).host(), u"127.0.0.1"_s);
        QCOMPARE(QUrl(play.sources.at(2).url).host(), u"127.0.0.2"_s);
        QCOMPARE(play.sources.last().kind, FreeHdSourceKind::embed);
        QVERIFY(isAllowedEmbedUrl(play.sources.last().url));
        QCOMPARE(pickSourceIndex(play.sources, u"Thuyết minh #1"_s), 3);
        QCOMPARE(pickSourceIndex(play.sources, u"Trình phát web"_s), 6);
        // Episode 101 is the last one of this title, so it has no next key.
        QVERIFY(!waitForTask(stand.repository().episode(u"hiep-si-may"_s, u"101"_s)).next);
    }

    void whatIsNotThereFailsAsNotFound() {
        Stand stand;
        FreeHdRepository& repository = stand.repository();
        QCOMPARE(stand.failureCode([&]() -> QCoro::Task<> { co_await repository.detail(u"khong-co"_s); }), u"NOT_FOUND"_s);
        QCOMPARE(stand.failureCode([&]() -> QCoro::Task<> { co_await repository.episode(u"hiep-si-may"_s, u"999"_s); }),
                 u"EPISODE_NOT_FOUND"_s);
        // The count is taken before the unusable keys are tried and compared after them, which
        // shows that they are refused before a request goes out. Dot segments would be resolved
        // away in an address and lead to another path.
        const int asked = stand.server().requestCount(QString());
        for (const QString& key : {QString(), u"."_s, u".."_s}) {
            QCOMPARE(stand.failureCode([&]() -> QCoro::Task<> { co_await repository.episode(u"hiep-si-may"_s, key); }),
                     u"NOT_FOUND"_s);
        }
        QCOMPARE(stand.failureCode([&]() -> QCoro::Task<> { co_await repository.detail(u".."_s); }), u"NOT_FOUND"_s);
        QCOMPARE(stand.server().requestCount(QString()), asked);
    }

    void theHomeRowShowsNamedCardsOnly() {
        Stand stand;
        const QList<FreeHdCard> row = waitForTask(stand.scope.future(freeHdHomeRowProvider));
        // The row asks for its own page size of 12 and not the 24 of the list. Two of those cards
        // are then dropped, which leaves ten.
        QCOMPARE(stand.server().lastQueryItems(kList), QStringList({"page=1", "limit=12"}));
        QCOMPARE(row.size(), 10);  // the records without a slug or a name are dropped
        for (const FreeHdCard& card : row) QVERIFY(!card.slug.isEmpty() && !card.name.isEmpty());

        // A second stand with its own server has the switch off. The row must be empty because
        // nothing was asked, not because an answer was discarded, so the requests are counted too.
        Stand off(false);
        QVERIFY(waitForTask(off.scope.future(freeHdHomeRowProvider)).isEmpty());
        QCOMPARE(off.server().requestCount(kList), 0);
    }

    // One switch-off answer hides the section for the run, whatever the configuration says; the home row is
    // empty rather than failed.
    void oneSwitchOffHidesTheSectionForTheRun() {
        Stand stand;
        // Stands in for the part of the app that watches the switch all the time. The subscription
        // must live to the end of the test, so that the provider stays watched through the changes
        // below.
        ProviderSubscription shell = stand.scope.listen(freeHdEnabledProvider, [](bool) {});
        QVERIFY(stand.scope.read(freeHdEnabledProvider));
        stand.admin({{"off", true}});
        // The switch-off is learnt from the answer to an ordinary call, here a detail. The caller
        // still gets the error, and the switch reads false right after it.
        QCOMPARE(stand.failureCode([&]() -> QCoro::Task<> { co_await stand.repository().detail(u"hiep-si-may"_s); }),
                 u"HOAT_HINH_TAT"_s);
        QVERIFY(!stand.scope.read(freeHdEnabledProvider));
        QVERIFY(waitForTask(stand.scope.future(freeHdHomeRowProvider)).isEmpty());

        // The service is on again and the repository is made anew, yet the section must stay
        // hidden. So the switch-off may not be kept in the repository itself. The flush carries
        // out pending rebuilds before the switch is read.
        stand.admin({{"off", false}});
        stand.scope.invalidate(freeHdRepositoryProvider);
        stand.scope.flush();
        QVERIFY(!stand.scope.read(freeHdEnabledProvider));
        const int asked = stand.server().requestCount(kList);
        QVERIFY(waitForTask(stand.scope.future(freeHdHomeRowProvider)).isEmpty());
        QCOMPARE(stand.server().requestCount(kList), asked);
    }

    void theHomeRowFailsOnOtherErrors() {
        Stand stand;
        // The fault answers a single request with 503, a failure that says nothing about the
        // section being switched off.
        stand.server().addFault({{"path", kList}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        // Waiting on the future throws when the row fails. The exception is dropped here because
        // the test is about the state left in the provider, which is read afterwards.
        const AsyncValue<QList<FreeHdCard>> row = [&] {
            try {
                waitForTask(stand.scope.future(freeHdHomeRowProvider));
            } catch (...) {
            }
            return stand.scope.read(freeHdHomeRowProvider);
        }();
        QVERIFY(row.hasError());
        // An ordinary failure shows as an error in the row and must not hide the section.
        QVERIFY(stand.scope.read(freeHdEnabledProvider));
    }
};

QTEST_MAIN(TestFreeHdRepository)
#include "tst_free_hd_repository.moc"
