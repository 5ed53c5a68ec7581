// The title page's providers over the stand-in: nothing is asked while signed out, the viewer's progress on
// a title (and an empty map when the service fails), the VIP button's price from the plans on sale, the
// favourite flag with its toggle and roll-back (also while the list still loads), and a new account never
// seeing the previous one's values.

#include "data/account/account_providers.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/title_providers.h"
#include "fixed_config.h"
#include "stand_in_scope.h"
#include "test_user.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

const QString kProgress = u"/api/v1/progress"_s;
const QString kFavorites = u"/api/v1/favorites"_s;
const QString kVipStatus = u"/api/v1/vip/status"_s;

// The signed-in state is overridden to follow testUserProvider, so a test changes account by
// moving that one value. Each test builds its own Stand and starts signed out until it calls
// signIn.
struct Stand : test::StandInScope {
    Stand() : StandInScope({auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(test::testUserProvider); })}) {}

    void signIn(const char* userId) {
        stand.signIn(QString::fromLatin1(userId));
        scope.notifier(test::testUserProvider)->signIn(QString::fromLatin1(userId));
        scope.flush();
    }
    void signOut() {
        stand.signOut();
        scope.notifier(test::testUserProvider)->signOut();
        scope.flush();
    }
    // Waits on the provider's future and hands back its value. A failed future throws out of
    // waitForTask, so a test that gets an empty value after a fault also shows that the provider
    // turned the failure into that value.
    template <typename P>
    auto settled(const P& provider) {
        return waitForTask(scope.future(provider));
    }
    // The first popular title of the stand-in, with its episodes.
    MovieDetail title() {
        const QString alias = settled(homeProvider).data.popular.first().alias;
        return settled(movieDetailProvider(alias));
    }
    // Writes through a repository of its own, past the providers under test, so the test calls it
    // before its first read of movieProgressProvider.
    void putProgress(const QString& episodeId, qint64 position) {
        ProgressRepository progress(stand.api);
        waitForTask(progress.put({episodeId, position, 1400}));
    }
};

}  // namespace

class TestTitleProviders : public QObject {
    Q_OBJECT
private slots:
    void signedOutAsksNothing() {
        Stand stand;
        QVERIFY(stand.settled(movieProgressProvider(u"some-title"_s)).isEmpty());
        QVERIFY(!stand.settled(movieFavoriteProvider(u"some-title"_s)));
        QVERIFY(!stand.settled(movieVipPriceProvider));
        // From here a viewer is signed in, so only the empty title id can hold the progress
        // request back. The counts are taken at the very end and cover both halves of the test.
        stand.signIn(DevServer::vipUserId);
        QVERIFY(stand.settled(movieProgressProvider(QString())).isEmpty());
        QCOMPARE(stand.server().requestCount(kProgress), 0);
        QCOMPARE(stand.server().requestCount(kFavorites), 0);
        QCOMPARE(stand.server().requestCount(kVipStatus), 0);
    }

    void switchesHaveDefaultsUntilLoaded() {
        ProviderScope missing{config::appConfigProvider.overrideWith([] { return new test::MissingConfig; })};
        // Waiting for the failure first makes sure that the reads below see a config that has
        // failed, not one still on its way.
        QVERIFY_THROWS_EXCEPTION(std::exception, waitForTask(missing.future(config::appConfigProvider)));
        QCOMPARE(missing.read(movieFeaturesProvider), config::ConfigFeatures{});
        // The comparison above would hold for whatever defaults the struct has; this line pins two
        // of them, tvLogin on and offline off.
        QVERIFY(missing.read(movieFeaturesProvider).tvLogin && !missing.read(movieFeaturesProvider).offline);

        config::AppConfig loaded;
        loaded.features.offline = true;
        loaded.features.all.insert(u"freeHls"_s, true);
        ProviderScope scope{config::appConfigProvider.overrideWith([loaded] { return new test::FixedConfig(loaded); })};
        // Without this wait the read could still give the defaults, where offline is false.
        waitForTask(scope.future(config::appConfigProvider));
        QVERIFY(scope.read(movieFeaturesProvider).offline);
        QVERIFY(scope.read(movieFeaturesProvider).flag(u"freeHls"_s));
    }

    void progressOfTheTitle() {
        Stand stand;
        stand.signIn(DevServer::freeUserId);
        const MovieDetail detail = stand.title();
        QVERIFY(detail.episodes.size() >= 2);
        // The second episode is used, which is why the size is checked first: index 1 must exist.
        stand.putProgress(detail.episodes[1].id, 300);
        const ProgressMap progress = stand.settled(movieProgressProvider(detail.card.id));
        QVERIFY(progress.contains(detail.episodes[1].id));
        QCOMPARE(progress[detail.episodes[1].id].positionSec, 300);
        // The title's id has to be in the query, so the request is for this title and not for the
        // viewer's whole history.
        QVERIFY(stand.server().lastRequest(kProgress, "GET").value("query").toString().contains(detail.card.id));

        // Another account gets its own map; a failure reads as nothing watched.
        stand.server().addFault({{"path", kProgress}, {"method", "GET"}, {"kind", "status"}, {"status", 500}});
        // The fault is already in place when the account changes, so the new account's first
        // request meets it.
        stand.signIn(DevServer::vipUserId);
        QVERIFY(stand.settled(movieProgressProvider(detail.card.id)).isEmpty());
        // One GET for each account: the second shows that the empty map came from a request that
        // failed, not from one that was left out.
        QCOMPARE(stand.server().requestCount(kProgress, "GET"), 2);
    }

    void vipPriceOfTheShortestPlan() {
        Stand stand;
        // By the month the long plan is cheaper, 480000 / 12 = 40000 against 50000, so the 50000
        // expected below shows that the shortest plan sets the price. The plans are put on sale
        // before the provider first asks for them.
        stand.server().admin("POST", u"/__admin/vip"_s,
                             {{"plans", QJsonArray{QJsonObject{{"months", 12}, {"amount", 480000}},
                                                   QJsonObject{{"months", 1}, {"amount", 50000}}}}});
        stand.signIn(DevServer::freeUserId);
        QCOMPARE(stand.settled(movieVipPriceProvider), std::optional<qint64>(50000));
        QCOMPARE(vipButtonLabel(stand.settled(movieVipPriceProvider)), u"Lên VIP từ 50.000 đ/tháng"_s);

        stand.server().addFault({{"path", kVipStatus}, {"kind", "status"}, {"status", 503}});
        // The price is already loaded, so it has to be invalidated before the fault can be met.
        // The failure then reads as no price.
        stand.scope.invalidate(movieVipPriceProvider);
        QVERIFY(!stand.settled(movieVipPriceProvider));
    }

    void favouriteToggleAndRollBack() {
        Stand stand;
        stand.signIn(DevServer::freeUserId);
        const QString id = stand.title().card.id;
        // The callback does nothing; the subscription is held so that the provider has a listener
        // for the whole test.
        ProviderSubscription heart = stand.scope.listen(movieFavoriteProvider(id), [](const AsyncValue<bool>&) {});
        // The starting value is read, not assumed, so the test holds for a title that is already a
        // favourite too.
        const bool before = stand.settled(movieFavoriteProvider(id));

        QCOMPARE(waitForTask(stand.scope.notifier(movieFavoriteProvider(id))->toggle()), !before);
        stand.scope.invalidate(movieFavoriteProvider(id));
        QCOMPARE(stand.settled(movieFavoriteProvider(id)), !before);  // the service kept it

        // Both the list and the title's own path fail, so the roll-back cannot lean on a fresh
        // answer from the service and has to use the value held before the toggle.
        stand.server().addFault({{"path", kFavorites}, {"kind", "status"}, {"status", 500}});
        stand.server().addFault({{"path", kFavorites + u'/' + id}, {"kind", "status"}, {"status", 500}});
        // The task is kept and not yet waited for, so the next line sees the value while the
        // request is open. With before = false the service holds true, the toggle shows false at
        // once, and the refusal brings true back.
        auto toggling = stand.scope.notifier(movieFavoriteProvider(id))->toggle();
        QCOMPARE(stand.scope.read(movieFavoriteProvider(id)).value(), before);  // at once
        bool refused = false;
        // Any exception will do: the toggle has to report the refusal to its caller as well as
        // restore the value.
        try {
            waitForTask(std::move(toggling));
        } catch (...) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(stand.scope.read(movieFavoriteProvider(id)).value(), !before);

        // If before was false, the value held here is true, so signing out must drop it and not
        // carry it over.
        stand.signOut();
        QVERIFY(!stand.settled(movieFavoriteProvider(id)));
    }

    // A toggle while the list still loads starts from the list's answer, which then cannot undo it.
    void favouriteToggleWhileTheListLoads() {
        Stand stand;
        stand.signIn(DevServer::freeUserId);
        const QString id = stand.settled(homeProvider).data.popular.at(1).id;
        FavoriteRepository favorites(stand.stand.api);
        // The list is asked for directly and before the delay is set, which gives the true
        // starting value without touching the provider and without using up the single delayed
        // answer.
        const QList<FavoriteItem> listed = waitForTask(favorites.list());
        const bool initially = std::any_of(listed.begin(), listed.end(), [&id](const FavoriteItem& item) { return item.movie.id == id; });

        // With times at 1 only the provider's first load is slow; the reload at the end of the
        // test is not held up.
        stand.server().addFault({{"path", kFavorites}, {"method", "GET"}, {"times", 1}, {"kind", "delay"}, {"delayMs", 600}});
        // Declared before the subscription whose callback writes to it, so it is destroyed after
        // it. Only settled values are collected, as a loading state may still carry a value.
        QList<bool> seen;
        ProviderSubscription heart = stand.scope.listen(movieFavoriteProvider(id), [&seen](const AsyncValue<bool>& value) {
            if (value.hasValue() && !value.isLoading()) seen.append(value.value());
        });
        // Makes sure that the toggle below really starts during the load; otherwise the test would
        // prove nothing about the late answer.
        QVERIFY(stand.scope.read(movieFavoriteProvider(id)).isLoading());
        QCOMPARE(waitForTask(stand.scope.notifier(movieFavoriteProvider(id))->toggle()), !initially);
        QTRY_VERIFY(seen.contains(initially));  // the list has answered
        QCOMPARE(stand.scope.read(movieFavoriteProvider(id)).value(), !initially);
        stand.scope.invalidate(movieFavoriteProvider(id));
        QCOMPARE(stand.settled(movieFavoriteProvider(id)), !initially);  // what the service holds
    }
};

// The waits and QTRY_VERIFY need an event loop, which the core application made here provides
// without a display.
QTEST_GUILESS_MAIN(TestTitleProviders)
#include "tst_title_providers.moc"
