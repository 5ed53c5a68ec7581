// The schedule's data against the local stand-in over real sockets: the week asked for, the follow calls
// and the optimistic follow map, the favourite ids of the filter and the shared leaderboard.

#include "../../data/session/session_stand.h"
#include "data/catalog/catalog_repository.h"
#include "features/ranking/ranking_rules.h"
#include "features/schedule/follow.h"
#include "features/schedule/schedule_providers.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::schedule;
using tavirelo::test::waitForTask;
using tavirelo::test::DevServer;
using namespace Qt::StringLiterals;

namespace {

const QString kSchedule = u"/api/v1/schedule"_s;
const QString kTitle = u"tien-nghich"_s;  // followed by the VIP user of the fixtures
const QString kOtherTitle = u"gia-thien"_s;  // followed by nobody
const QString kFollowPath = u"/api/v1/movies/gia-thien/follow"_s;

struct Stand {
    test::SessionStand session;
    std::vector<ProviderSubscription> watching;

    test::DevServer& server() { return session.s.server; }
    // Looks session.scope up on each call, so no reference is held across a signIn(), which opens
    // the session again.
    ProviderScope& scope() { return *session.scope; }
    // A new run of the program over a stored session of the fixture user.
    void signIn(const char* userId = DevServer::vipUserId) {
        const QJsonObject minted = server().mintTokens(QString::fromLatin1(userId));
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(minted);
        if (!pair) qFatal("no token pair: %s", QJsonDocument(minted).toJson().constData());
        // Saved before open(), as the session being opened has to find the tokens already stored.
        waitForTask(session.s.tokens->save(*pair));
        session.open();
        session.settled();
    }
    // A test that needs a second answer for the same week invalidates the provider first, as the
    // follow test does.
    ScheduleWeek week(int offset) { return waitForTask(scope().future(scheduleWeekProvider(offset))); }
    FollowOverrides* overrides() { return scope().notifier(followOverridesProvider); }
    // The title card as the schedule gives it.
    MovieCard card(const QString& alias) {
        // Binding the loop's range to a member of the returned week keeps that whole temporary
        // alive until the loop ends.
        for (const ScheduleDay& day : week(0).days) {
            for (const ScheduleShow& show : day.shows) {
                if (show.movie.alias == alias) return show.movie;
            }
        }
        // A title that airs on no day of the week gives a default card, which callers can tell by
        // its empty id.
        return {};
    }
    // What the service says the caller follows, by /schedule/mine.
    bool serviceFollows(const QString& alias) {
        // A repository of its own, apart from the scope's providers, so the answer owes nothing to
        // the optimistic map it is compared with.
        CatalogRepository catalogue(session.s.api, session.database);
        for (const ScheduleReminder& item : waitForTask(catalogue.scheduleMine()).items) {
            if (item.movie.alias == alias) return true;
        }
        return false;
    }
    bool following(const QString& movieId) {
        // Flushed first, so that the read sees a change just made to the map.
        scope().flush();
        // A title without an entry reads as false here, the same as one marked not followed. Where
        // the difference matters, the test reads the map itself with a default.
        return scope().read(followOverridesProvider).value(movieId);
    }
};

}  // namespace

class TestScheduleData : public QObject {
    Q_OBJECT

private slots:
    void weeksAskForTheirOffset() {
        Stand stand;
        const ScheduleWeek current = stand.week(0);
        QVERIFY(stand.server().lastQueryItems(kSchedule).isEmpty());
        QVERIFY(current.fromCalendar);
        QCOMPARE(current.offset, 0);
        QCOMPARE(current.days.size(), 7);
        QVERIFY(stand.server().lastRequest(kSchedule).value(u"headers"_s).toObject().value(u"authorization"_s).isUndefined());
        for (const ScheduleDay& day : current.days) {
            for (const ScheduleShow& show : day.shows) QVERIFY(!show.following);  // no bell for a signed-out viewer
        }

        const ScheduleWeek earlier = stand.week(-2);
        QCOMPARE(stand.server().lastQueryItems(kSchedule), QStringList({u"week=-2"_s}));
        QCOMPARE(earlier.offset, -2);
        // Two weeks back is 2 x 7 = 14 days before the current Monday.
        QCOMPARE(earlier.from(), current.from().addDays(-14));
    }

    // Signed in, every show carries a follow state, true or false; signed out it carries none.
    // Logging out must therefore drop the week already fetched, or the old user's bells would stay
    // on the page.
    void aSignedInViewerSeesTheBellsAndASignOutFetchesAgain() {
        Stand stand;
        stand.signIn();
        // Tells a title missing from the week apart from one that is there but not followed; the
        // loop below would leave the flag false for both.
        QVERIFY(stand.card(kTitle).id != QString());
        bool followed = false;
        for (const ScheduleDay& day : stand.week(0).days) {
            for (const ScheduleShow& show : day.shows) {
                QVERIFY(show.following.has_value());
                if (show.movie.alias == kTitle) followed = *show.following;
            }
        }
        QVERIFY(followed);
        QVERIFY(!stand.server().lastRequest(kSchedule).value(u"headers"_s).toObject().value(u"authorization"_s).isUndefined());

        // Counted just before the logout, so the single extra request can only come from reading
        // the week again afterwards.
        const int requests = stand.server().requestCount(kSchedule);
        waitForTask(stand.session.controller()->logout());
        stand.week(0);
        QCOMPARE(stand.server().requestCount(kSchedule), requests + 1);
    }

    void aCalendarOfTheWrongShapeGivesTheGroupedWeek_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("six days") << u"six"_s;
        QTest::newRow("eight days") << u"eight"_s;
        QTest::newRow("a bad date") << u"badDate"_s;
    }
    void aCalendarOfTheWrongShapeGivesTheGroupedWeek() {
        QFETCH(QString, mode);
        Stand stand;
        QCOMPARE(stand.server().admin("POST", u"/__admin/schedule"_s, {{u"calendar"_s, mode}}).status, 200);
        // Week 3 is asked for on purpose: the grouped schedule can only rebuild the current week,
        // so the offset has to come back as 0 and not 3.
        const ScheduleWeek week = stand.week(3);
        QVERIFY(!week.fromCalendar);
        QCOMPARE(week.offset, 0);
        QVERIFY(!week.days[5].shows.isEmpty());  // Saturday's titles of the grouped schedule
        QVERIFY(!week.unscheduled.isEmpty());     // "Sắp ra mắt"
    }

    // The alias goes into the path percent-encoded, so a slash inside it cannot start a new
    // segment: "a b/c" is sent as a%20b%2Fc. The call itself is expected to fail; the raw path it
    // used is what counts.
    void theAliasIsOneSegmentOfTheFollowPath() {
        Stand stand;
        stand.signIn();
        FollowApi* api = stand.scope().read(followApiProvider);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(api->setFollowing(u"a b/c"_s, true)));
        QCOMPARE(stand.server().lastRequest(u"/api/v1/movies/a b/c/follow"_s, "POST").value(u"rawPath"_s).toString(),
                 u"/api/v1/movies/a%20b%2Fc/follow"_s);
        // Encoding does not help with these three, since dots and an empty segment can be folded
        // away: ".." would turn /movies/../follow into /api/v1/follow. They have to throw without
        // a request, which the zero counts on the folded paths show.
        for (const QString& alias : {u""_s, u"."_s, u".."_s})
            QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(api->setFollowing(alias, false)));
        QCOMPARE(stand.server().requestCount(u"/api/v1/movies/follow"_s), 0);
        QCOMPARE(stand.server().requestCount(u"/api/v1/follow"_s), 0);
        QCOMPARE(stand.server().requestCount(u"/api/v1/movies/./follow"_s), 0);
    }

    void aFollowReachesTheServiceAndTheBellsOfTheTitle() {
        Stand stand;
        stand.signIn();
        const MovieCard card = stand.card(kOtherTitle);
        QVERIFY(!stand.serviceFollows(kOtherTitle));
        // The second argument is the state the bell shows now, so false asks to follow and true
        // asks to stop. The result is checked twice, in the local map and at the service.
        QVERIFY(waitForTask(stand.overrides()->toggle(card, false)));
        QVERIFY(stand.following(card.id));
        QVERIFY(stand.serviceFollows(kOtherTitle));
        QCOMPARE(stand.server().lastRequestBody(kFollowPath, "POST"), QJsonObject());
        stand.scope().invalidate(scheduleWeekProvider(0));
        QCOMPARE(stand.card(kOtherTitle).id, card.id);

        QVERIFY(waitForTask(stand.overrides()->toggle(card, true)));
        QVERIFY(!stand.following(card.id));
        QVERIFY(!stand.serviceFollows(kOtherTitle));
        QCOMPARE(stand.server().requestCount(kFollowPath, "DELETE"), 1);
    }

    void aRefusedFollowPutsTheStateBack() {
        Stand stand;
        stand.signIn();
        const MovieCard card = stand.card(kOtherTitle);
        // Only the follow path is faulted, so serviceFollows(), which reads another path, still
        // gets a true answer.
        stand.server().addFault({{u"path"_s, kFollowPath}, {u"kind"_s, u"status"_s}, {u"status"_s, 503}});
        // The two reads use opposite defaults. Here false also fits a title with no entry; after
        // the refusal the default is true, so false can only come from an entry that was put back.
        QCOMPARE(stand.scope().read(followOverridesProvider).value(card.id, false), false);
        QVERIFY(!waitForTask(stand.overrides()->toggle(card, false)));
        QCOMPARE(stand.scope().read(followOverridesProvider).value(card.id, true), false);  // the entry stays
        QVERIFY(!stand.serviceFollows(kOtherTitle));
    }

    // Three taps while the first call is on its way, and that call is refused late: the bell and the
    // service end in the same state. Sent as tapped, the later calls would follow the title and the late
    // refusal would then put the bell back to "not following".
    void quickTapsEndWhereTheServiceIs() {
        Stand stand;
        stand.signIn();
        const MovieCard card = stand.card(kOtherTitle);
        // Only the first POST is refused, and 400 ms late, so the other two taps arrive while it
        // is pending and a later POST would succeed.
        stand.server().addFault({{u"path"_s, kFollowPath},
                                 {u"method"_s, u"POST"_s},
                                 {u"times"_s, 1},
                                 {u"kind"_s, u"status"_s},
                                 {u"status"_s, 503},
                                 {u"delayMs"_s, 400}});
        // A QCoro task starts running when it is created, so all three taps are made in order
        // before the first is waited for.
        QCoro::Task<bool> first = stand.overrides()->toggle(card, false);
        QCoro::Task<bool> second = stand.overrides()->toggle(card, true);
        QCoro::Task<bool> third = stand.overrides()->toggle(card, false);
        const bool firstTaken = waitForTask(std::move(first));
        waitForTask(std::move(second));
        waitForTask(std::move(third));
        QVERIFY(!firstTaken);
        // Compares the bell with the service instead of expecting a fixed state, because agreement
        // between the two is the rule being kept.
        QCOMPARE(stand.following(card.id), stand.serviceFollows(kOtherTitle));
    }

    // An anonymous viewer gets an empty set without the favourites being requested. Signed in, the
    // listener and the awaited future share one request.
    void theFavouritesFilterReadsTheSignedInUsersFavourites() {
        Stand stand;
        ProviderSubscription watch = stand.scope().listen(scheduleFavoriteIdsProvider, [](const auto&) {});
        QVERIFY(waitForTask(stand.scope().future(scheduleFavoriteIdsProvider)).isEmpty());
        QCOMPARE(stand.server().requestCount(u"/api/v1/favorites"_s), 0);

        stand.signIn(DevServer::expiringVipUserId);
        // Listened to again because signIn() opened the session anew, while the first subscription
        // was taken before that.
        ProviderSubscription again = stand.scope().listen(scheduleFavoriteIdsProvider, [](const auto&) {});
        const QSet<QString> ids = waitForTask(stand.scope().future(scheduleFavoriteIdsProvider));
        QCOMPARE(ids.size(), 2);
        QCOMPARE(stand.server().requestCount(u"/api/v1/favorites"_s), 1);
    }

    void theLeaderboardIsReadAgainForAnotherUser() {
        Stand stand;
        ProviderSubscription watch = stand.scope().listen(ranking::leaderboardProvider, [](const auto&) {});
        const Leaderboard anonymous = waitForTask(stand.scope().future(ranking::leaderboardProvider));
        QVERIFY(!anonymous.me);
        QVERIFY(!anonymous.items.isEmpty());
        waitForTask(stand.session.controller()->login(stand.session.s.newAccount(), test::AuthStand::kPassword));
        stand.scope().flush();
        // One request was anonymous, the second is for the new account. Nobody asks for the board
        // again in between: the listener is enough to have it re-read after the login, so the
        // check polls until that happens.
        QTRY_VERIFY(stand.server().requestCount(u"/api/v1/shop/leaderboard"_s) == 2);
        const Leaderboard mine = waitForTask(stand.scope().future(ranking::leaderboardProvider));
        QVERIFY(mine.me);
        QVERIFY(mine.me->isMe);
    }
};

QTEST_MAIN(TestScheduleData)
#include "tst_schedule_data.moc"
