// The viewer's history, favourites, progress and likes against the local stand-in over real sockets.

#include "data/library/favorite_repository.h"
#include "data/library/history_repository.h"
#include "data/library/like_repository.h"
#include "data/library/progress_repository.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

const QString kDauPha = QStringLiteral("dc47c61a2135e692580530c9");      // Đấu Phá Thương Khung, 140 episodes
const QString kTienNghich = QStringLiteral("4e14a6f3a00104badf14a2ac");  // Tiên Nghịch
const QString kFrieren = QStringLiteral("39a44f107dab36c03c07a846");     // Frieren, liked by the VIP user

// Keeps the order and any repeats, so a comparison also checks how the page is sorted.
QStringList titleIds(const QList<HistoryItem>& items) {
    QStringList ids;
    for (const HistoryItem& item : items) ids.append(item.movie.id);
    return ids;
}

}  // namespace

class TestLibraryRepositories : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

private slots:
    // Runs before each test function and each data row, so changes made by one test never reach
    // the next. If the server does not start, the check fails here and the test itself is skipped.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        stand_->signIn(DevServer::vipUserId);
    }
    void cleanup() { stand_.reset(); }

    void historyPages() {
        HistoryRepository history(stand_->api);
        const HistoryPage page = waitForTask(history.list(12));
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/history"), "GET").value("query").toString(),
                 QStringLiteral("page=1&limit=12"));
        QCOMPARE(page.limit, qint64(12));
        QCOMPARE(page.items.size(), 4);
        const HistoryItem& newest = page.items.first();
        QCOMPARE(newest.movie.alias, QStringLiteral("dau-pha-thuong-khung"));
        QCOMPARE(newest.episode.title, QStringLiteral("Tập 138"));
        QCOMPARE(newest.positionSec, qint64(812));
        QVERIFY(newest.durationSec > 1200);
        QCOMPARE(newest.deviceName, std::optional<QString>(QStringLiteral("Máy tính Windows")));
        QVERIFY(!newest.isThisDevice);
        QVERIFY(page.items.at(1).completed);

        // With four entries and three to a page, page 2 holds one: the same entry that ended the
        // full page above.
        const HistoryPage second = waitForTask(history.list(3, 2));
        QCOMPARE(titleIds(second.items), QStringList{page.items.last().movie.id});
    }

    void removingATitleEncodesItsId() {
        HistoryEditRepository edit(stand_->api);
        waitForTask(edit.removeMovie(QStringLiteral("dc47/khác")));
        // The server looks the request up by its decoded path, while rawPath shows what was sent.
        // The slash must travel as %2F, or the id would split into two path segments; the á is
        // sent as its two UTF-8 bytes, C3 and A1.
        const QJsonObject sent = stand_->server.lastRequest(QStringLiteral("/api/v1/history/dc47/khác"), "DELETE");
        QCOMPARE(sent.value("rawPath").toString(), QStringLiteral("/api/v1/history/dc47%2Fkh%C3%A1c"));

        // Removing one title is checked first, since clear empties the history and would hide a
        // removal that did nothing.
        waitForTask(edit.removeMovie(kDauPha));
        HistoryRepository history(stand_->api);
        QVERIFY(!titleIds(waitForTask(history.list(20)).items).contains(kDauPha));
        waitForTask(edit.clear());
        QVERIFY(waitForTask(history.list(20)).items.isEmpty());
    }

    void unusableIdsFailWithoutARequest_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }
    void unusableIdsFailWithoutARequest() {
        QFETCH(QString, id);
        HistoryEditRepository edit(stand_->api);
        FavoriteRepository favorites(stand_->api);
        // The record of requests is emptied first, so the count of 0 below covers these calls
        // alone.
        stand_->server.resetRequests();
        QCOMPARE(failureOf<ApiException>(edit.removeMovie(id)).code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(failureOf<ApiException>(favorites.remove(id)).code(), QStringLiteral("NOT_FOUND"));
        // Adding sends the id in the body and not in the path, so the dots do no harm there; just
        // the empty id is checked.
        if (id.isEmpty()) QCOMPARE(failureOf<ApiException>(favorites.add(id)).code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(stand_->server.admin("GET", QStringLiteral("/__admin/requests")).json().value("requests").toArray().size(), 0);
        HistoryRepository history(stand_->api);
        // The four entries are still there, so none of the refused removals touched the history.
        QCOMPARE(waitForTask(history.list(20)).items.size(), 4);
    }

    void favouritesWithTheirWatchState() {
        FavoriteRepository favorites(stand_->api);
        QList<FavoriteItem> items = waitForTask(favorites.list());
        QCOMPARE(items.size(), 3);
        // This refers into items, so it must not be used once items is assigned again further
        // down.
        const FavoriteItem& watched = items.first();
        QCOMPARE(watched.movie.id, kDauPha);
        QVERIFY(watched.newEpisodesKnown);
        QCOMPARE(watched.newEpisodes, std::optional<qint64>(2));  // at 138 of 140
        QCOMPARE(watched.watchingEpisode->title, QStringLiteral("Tập 138"));
        QVERIFY(!items.at(1).watchingEpisode);  // never watched
        // Without a watched episode there is no point to count from, so the number of new episodes
        // is unset rather than 0.
        QCOMPARE(items.at(1).newEpisodes, std::nullopt);

        waitForTask(favorites.add(kFrieren));
        QCOMPARE(stand_->server.lastRequestBody(QStringLiteral("/api/v1/favorites"), "POST"),
                 (QJsonObject{{QStringLiteral("movieId"), kFrieren}}));
        items = waitForTask(favorites.list());
        // A new favourite goes to the front of the list.
        QCOMPARE(items.first().movie.alias, QStringLiteral("frieren-phap-su-tien-tang"));
        QVERIFY(items.first().addedAt.isValid());

        waitForTask(favorites.remove(kFrieren));
        QCOMPARE(waitForTask(favorites.list()).size(), 3);
        QCOMPARE(failureOf<ApiException>(favorites.add(QStringLiteral("khong-co-phim"))).statusCode(), std::optional<int>(404));
    }

    void progressIsClampedAndMovesTheHistory() {
        ProgressRepository progress(stand_->api);
        const QString episode = kTienNghich + QStringLiteral("-e90");
        // Values are brought into range before they are sent: -5 becomes 0 and 90000 becomes
        // 86400. At position 0 the answer is false; at 1390 of 1440, about 96.5 percent, it is
        // true, and the item read back is then completed.
        QVERIFY(!waitForTask(progress.put({episode, -5, 90000})));
        QCOMPARE(stand_->server.lastRequestBody(QStringLiteral("/api/v1/progress"), "PUT"),
                 (QJsonObject{{QStringLiteral("episodeId"), episode}, {QStringLiteral("positionSec"), 0}, {QStringLiteral("durationSec"), 86400}}));
        QVERIFY(waitForTask(progress.put({episode, 1390, 1440})));

        const QList<ProgressItem> items = waitForTask(progress.forMovie(kTienNghich));
        // Two reports for the same episode leave one item with the later position, so the second
        // replaces the first.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().episodeId, episode);
        QCOMPARE(items.first().positionSec, qint64(1390));
        QVERIFY(items.first().completed);
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/progress"), "GET").value("query").toString(),
                 QStringLiteral("movieId=") + kTienNghich);

        // Progress also feeds the history: the title moves to the front with the reported episode
        // and is marked as watched on this device.
        HistoryRepository history(stand_->api);
        const HistoryItem newest = waitForTask(history.list(20)).items.first();
        QCOMPARE(newest.movie.id, kTienNghich);
        QCOMPARE(newest.episode.title, QStringLiteral("Tập 90"));
        QVERIFY(newest.isThisDevice);

        const ApiException unknown = failureOf<ApiException>(progress.put({QStringLiteral("khong-co-tap"), 10, 20}));
        QCOMPARE(unknown.code(), QStringLiteral("NOT_FOUND"));
    }

    void likesToggle() {
        LikeRepository likes(stand_->api);
        // The results depend on the order, as each call flips what the one before left. Two of
        // these titles are liked at the start, so their first toggle takes the like away. The
        // third is not, and its first like brings one point.
        QCOMPARE(waitForTask(likes.toggle(kFrieren)), (LikeToggleResult{false, 0}));
        QCOMPARE(waitForTask(likes.toggle(kFrieren)), (LikeToggleResult{true, 0}));  // liked before: no new point
        QCOMPARE(waitForTask(likes.toggle(kTienNghich)), (LikeToggleResult{false, 0}));
        const QString gia = QStringLiteral("3d8fc84e911776ac4d9e78d3");
        QCOMPARE(waitForTask(likes.toggle(gia)), (LikeToggleResult{true, 1}));

        // The stand-in's modes for the next like: the like kept as it stands, and points as granted.
        stand_->server.admin("POST", QStringLiteral("/__admin/likes"), {{"stillLiked", true}});
        // The title is already liked, and in this mode the toggle leaves it so and grants nothing.
        // The mode covers one call: the next toggle takes the like away as usual.
        QCOMPARE(waitForTask(likes.toggle(gia)), (LikeToggleResult{true, 0}));
        QCOMPARE(waitForTask(likes.toggle(gia)), (LikeToggleResult{false, 0}));
        stand_->server.admin("POST", QStringLiteral("/__admin/likes"), {{"tuviGained", 100}});
        // The gain is passed on as the service gives it, so 100 arrives unchanged.
        QCOMPARE(waitForTask(likes.toggle(gia)), (LikeToggleResult{true, 100}));
    }

    void signedOutCallsFailUnauthorized() {
        stand_->signOut();
        // Clears what was recorded during set-up, so the count of 0 shows that the call fails in
        // the client, before anything is sent.
        stand_->server.resetRequests();
        HistoryRepository history(stand_->api);
        QCOMPARE(failureOf<ApiException>(history.list(20)).code(), QStringLiteral("UNAUTHORIZED"));
        QCOMPARE(stand_->server.requestCount(QStringLiteral("/api/v1/history")), 0);
    }
};

// The sockets and the waiting need an event loop, so a core application is created, without a user
// interface.
QTEST_GUILESS_MAIN(TestLibraryRepositories)
#include "tst_library_repositories.moc"
