// The title page in the routed application against the stand-in: a visitor sent to sign in by every action
// that needs an account, the VIP prompt (a dialog with the price while payments are on, a snack bar without
// asking the price while they are off) and the free 1080p switch, likes the service keeps or rewards,
// favourites, another viewer, the unwatched episodes, a title that is not there and a network that is not, the
// page's links, the progress that waits for the shared player's release, the range that follows the playing
// episode, and a title seen before shown at once while it loads again.

#include "../home/home_screen_stand.h"
#include "data/catalog/catalog_providers.h"
#include "data/library/progress_repository.h"
#include "features/movie/movie_download_handler.h"
#include "features/movie/title_page_state.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "toolkit/router/routes.h"

#include <QtCore/QJsonArray>
#include <QtQml/QQmlComponent>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using test::DevServer;

namespace {

constexpr int kLoadTimeoutMs = 10000;
const QString kSeries = u"tien-nghich"_s;  // 90 episodes: two ranges
const QString kVipStatus = u"/api/v1/vip/status"_s;
const QString kProgress = u"/api/v1/progress"_s;

// Records what the page hands to the download handler: "<title id>:<episode id>,<episode id>".
class RecordingHandler final : public MovieDownloadHandler {
public:
    QStringList calls;
    QCoro::Task<> onDownloadEpisodes(QQuickItem*, MovieDetail detail, QList<Episode> episodes) override {
        QStringList ids;
        for (const Episode& episode : episodes) ids.append(episode.id);
        calls.append(detail.card.id + u':' + ids.join(u','));
        co_return;
    }
};

struct TitlePageStand : test::HomeScreenStand {
    RecordingHandler handler;
    std::unique_ptr<QQmlComponent> emptyWatchPage;

    // Signed in as the fixture user when given; payments on, the free 1080p switch off.
    explicit TitlePageStand(const char* userId = nullptr, bool sharedPlayer = true) {
        if (userId) signedInAs(userId);
        config.features.payments = true;
        extraOverrides = {player::sharedPlayerSupportedProvider.overrideWithValue(sharedPlayer),
                          movieDownloadHandlerProvider.overrideWithValue(static_cast<MovieDownloadHandler*>(&handler))};
        server().admin("POST", u"/__admin/vip"_s,
                       {{"plans", QJsonArray{QJsonObject{{"months", 1}, {"amount", 50000}},
                                             QJsonObject{{"months", 12}, {"amount", 480000}}}}});
    }
    ~TitlePageStand() { settleDatabase(); }

    // The routed application at the location, the shared watch page left empty (it is not under test).
    void openAt(const QString& location, QSize size = {1280, 800}) {
        open(location, size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        emptyWatchPage = std::make_unique<QQmlComponent>(view->engine());
        emptyWatchPage->setData("import QtQuick\nItem {}", QUrl());
        find(u"shared-player-host"_s)->setProperty("watchPage", QVariant::fromValue(emptyWatchPage.get()));
    }
    // The title's page, once its record is shown.
    void openTitle(const QString& alias = kSeries) {
        openAt(Routes::movie(alias));
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->status() == u"ready"_s, kLoadTimeoutMs);
    }
    MovieDetailPageState* page() const {
        QQuickItem* screen = find(u"movie-detail-screen"_s);
        return screen ? screen->findChild<MovieDetailPageState*>(u"movie-detail-state"_s) : nullptr;
    }
    QVariantMap data() const { return page()->viewData().toMap(); }
    // The id of the shown range's episode at that place (session headers not counted).
    QString episodeId(int index) const {
        QStringList ids;
        for (const QVariant& entry : data().value(u"visibleEntries"_s).toList())
            if (entry.toMap().value(u"kind"_s) == u"episode"_s) ids.append(entry.toMap().value(u"id"_s).toString());
        return ids.value(index);
    }
    QString targetId() const { return data().value(u"watchTarget"_s).toMap().value(u"episodeId"_s).toString(); }
    player::SharedPlayerController* controller() { return scope->notifier(player::sharedPlayerControllerProvider); }
    QString snack() const {
        QQuickItem* text = find(u"kx-snack-bar"_s);
        return text ? text->property("text").toString() : QString();
    }
    // The shown question's panel, once it is there.
    bool asksForVip(const QString& message) const {
        return find(u"kx-confirm-panel"_s) && showsText(u"Cần VIP để xem và tải phim"_s) && showsText(message);
    }
    // Answers the shown question once it has come fully into the window.
    void answer(bool confirm) {
        const QString button = confirm ? u"kx-confirm"_s : u"kx-cancel"_s;
        QTRY_VERIFY(find(button) && rectOf(button).bottom() <= view->height());
        click(button);
        QTRY_VERIFY(!find(u"kx-confirm-panel"_s));
    }
    // A value of the app's icon set.
    QString icon(const char* name) const {
        QQmlComponent component(view->engine());
        component.setData("import QtQml\nimport Tavirelo\nQtObject { property string svg: KxIcons." + QByteArray(name) + " }", QUrl());
        const std::unique_ptr<QObject> holder(component.create());
        return holder ? holder->property("svg").toString() : QString();
    }
    // Back on the title page from the page an action opened there.
    void backToTitle(const QString& alias = kSeries) {
        appRouter->pop();
        QTRY_COMPARE(appRouter->location(), Routes::movie(alias));
    }
};

}  // namespace

class TestTitlePageScreen : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // Play, like, favourite, download and the outside player each send a visitor to sign in, to come back
    // here; nothing is asked of the service on the way.
    void signedOutGoesToSignIn() {
        TitlePageStand stand;
        stand.openTitle();
        const QVariantMap data = stand.data();
        QCOMPARE(data.value(u"liked"_s), QVariant(false));
        QCOMPARE(data.value(u"favorite"_s), QVariant(false));
        QCOMPARE(data.value(u"watchTarget"_s).toMap().value(u"kind"_s), QVariant(u"start"_s));
        const QString first = stand.episodeId(0);
        const std::vector<std::function<void(MovieDetailPageState*)>> actions{
            [](MovieDetailPageState* page) { page->watchTarget(); },
            [](MovieDetailPageState* page) { page->toggleLike(); },
            [](MovieDetailPageState* page) { page->toggleFavorite(); },
            [first](MovieDetailPageState* page) { page->downloadEpisode(first); },
            [first](MovieDetailPageState* page) { page->openExternal(first); }};
        for (const auto& action : actions) {
            action(stand.page());
            QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap?from=%2Fphim%2Ftien-nghich"_s);
            stand.backToTitle();
        }
        QVERIFY(!stand.controller()->active());
        QCOMPARE(stand.server().requestCount(u"/api/v1/likes"_s) + stand.server().requestCount(u"/api/v1/favorites"_s), 0);
        QVERIFY(stand.handler.calls.isEmpty());
    }

    // Without VIP and without the free switch, play and download ask with the shortest plan's price; the
    // confirmation opens the purchase page.
    void vipPromptWithPayments() {
        TitlePageStand stand(DevServer::freeUserId);
        stand.openTitle();
        QTRY_COMPARE(stand.data().value(u"vipLabel"_s), QVariant(u"Lên VIP từ 50.000 đ/tháng"_s));
        const QString message = u"Lên VIP từ 50.000 đ/tháng để xem phim 4K và tải về máy."_s;

        stand.page()->downloadEpisode(stand.episodeId(0));
        QTRY_VERIFY(stand.asksForVip(message));
        stand.answer(false);
        QCOMPARE(stand.appRouter->location(), Routes::movie(kSeries));

        stand.page()->watchTarget();
        QTRY_VERIFY(stand.asksForVip(message));
        stand.answer(true);
        QTRY_COMPARE(stand.appRouter->location(), u"/mua-vip?from=movie"_s);
        QVERIFY(!stand.controller()->active());
        QVERIFY(stand.handler.calls.isEmpty());
    }

    // Payments off: a snack bar of 3 s, and the price is never asked for.
    void vipPromptWithoutPayments() {
        TitlePageStand stand(DevServer::freeUserId);
        stand.config.features.payments = false;
        stand.openTitle();
        QCOMPARE(stand.data().value(u"vipLabel"_s), QVariant(u"Lên VIP"_s));
        stand.page()->watchTarget();
        QTRY_COMPARE(stand.snack(), u"Cần VIP để xem và tải phim. Mua VIP trong app sắp mở"_s);
        QObject* bar = stand.find(u"kx-snack-bar"_s);
        while (bar && !bar->inherits("QQuickPopup")) bar = bar->parent();
        QVERIFY(bar);
        QCOMPARE(bar->property("duration").toInt(), 3000);
        QVERIFY(!stand.find(u"kx-confirm-panel"_s));
        QCOMPARE(stand.server().requestCount(kVipStatus), 0);
    }

    // The free 1080p switch lets a viewer without VIP play, with the progress shown; downloads still ask.
    void freeSwitchPlays() {
        TitlePageStand stand(DevServer::freeUserId);
        stand.config.features.all.insert(u"freeHls"_s, true);
        stand.openTitle();
        QCOMPARE(stand.data().value(u"freeHls"_s), QVariant(true));
        stand.page()->watchTarget();
        QTRY_VERIFY(stand.controller()->active());
        QCOMPARE(stand.controller()->alias(), kSeries);
        QCOMPARE(stand.controller()->episodeId(), stand.targetId());
        QTRY_COMPARE(stand.data().value(u"playerSlot"_s), QVariant(u"frame"_s));

        // The prompt names the price once it has come.
        QTRY_COMPARE(stand.data().value(u"vipLabel"_s), QVariant(u"Lên VIP từ 50.000 đ/tháng"_s));
        stand.page()->openExternal(stand.episodeId(0));
        QTRY_VERIFY(stand.asksForVip(u"Lên VIP từ 50.000 đ/tháng để xem phim 4K và tải về máy."_s));
        stand.answer(false);
    }

    // A like shows at once; the service's answer decides: points earned go to the viewer without asking the
    // service, a like it kept as it was puts the count back. Favourites say what they did.
    void likesAndFavourites() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openTitle(u"gia-thien"_s);
        const QVariantMap before = stand.data();
        QCOMPARE(before.value(u"liked"_s), QVariant(false));
        const qint64 count = before.value(u"likeCount"_s).toLongLong();
        const qint64 points = stand.scope->read(auth::signedInProvider)->user.tuvi;
        const int profileRequests = stand.server().requestCount(u"/api/v1/auth/me"_s);

        stand.server().admin("POST", u"/__admin/likes"_s, {{"tuviGained", 100}});
        stand.page()->toggleLike();
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(true));  // at once
        QCOMPARE(stand.data().value(u"likeCount"_s).toLongLong(), count + 1);
        QCOMPARE(stand.data().value(u"likeBusy"_s), QVariant(true));
        QTRY_COMPARE(stand.snack(), u"+100 tu vi"_s);
        QTRY_COMPARE(stand.scope->read(auth::signedInProvider)->user.tuvi, points + 100);
        QCOMPARE(stand.server().requestCount(u"/api/v1/auth/me"_s), profileRequests);
        QTRY_COMPARE(stand.data().value(u"likeBusy"_s), QVariant(false));
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(true));

        stand.server().admin("POST", u"/__admin/likes"_s, {{"stillLiked", true}});
        stand.page()->toggleLike();
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(false));
        QTRY_COMPARE(stand.data().value(u"likeBusy"_s), QVariant(false));
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(true));
        QCOMPARE(stand.data().value(u"likeCount"_s).toLongLong(), count + 1);

        stand.page()->toggleFavorite();
        QTRY_COMPARE(stand.snack(), u"Đã thêm vào yêu thích"_s);
        QCOMPARE(stand.data().value(u"favorite"_s), QVariant(true));
        QCOMPARE(stand.data().value(u"favoriteBusy"_s), QVariant(false));
        stand.page()->toggleFavorite();
        QTRY_COMPARE(stand.snack(), u"Đã bỏ khỏi yêu thích"_s);
        QCOMPARE(stand.data().value(u"favorite"_s), QVariant(false));
    }

    // Another viewer on the page: the record loads again and the like shown is theirs, not the last one's.
    void anotherViewerReloads() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openTitle(u"gia-thien"_s);
        stand.page()->toggleLike();
        QTRY_COMPARE(stand.data().value(u"likeBusy"_s), QVariant(false));
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(true));
        const QString path = u"/api/v1/movies/gia-thien"_s;
        const int asked = stand.server().requestCount(path);

        auth::SessionController* session = stand.scope->notifier(auth::sessionControllerProvider);
        test::waitForTask(session->logout());
        QTRY_COMPARE(stand.data().value(u"signedIn"_s), QVariant(false));
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(false));
        QTRY_COMPARE(stand.server().requestCount(path), asked + 1);

        test::waitForTask(session->login(u"thuha.le@tavirelo.test"_s, u"ThuHa@Sakura99"_s));
        QTRY_COMPARE(stand.data().value(u"signedIn"_s), QVariant(true));
        QTRY_COMPARE(stand.server().requestCount(path), asked + 2);
        QTRY_VERIFY(!stand.scope->read(movieDetailProvider(u"gia-thien"_s)).isLoading());
        QCOMPARE(stand.data().value(u"liked"_s), QVariant(false));
        QTRY_COMPARE(stand.data().value(u"vipLabel"_s), QVariant(u"Lên VIP từ 50.000 đ/tháng"_s));
        QCOMPARE(stand.appRouter->location(), Routes::movie(u"gia-thien"_s));
    }

    // The unwatched episodes go to the download handler; once all are watched, a snack bar says so.
    void unwatchedEpisodes() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openTitle(u"ten-cau-la-gi"_s);
        const QString movieId = stand.data().value(u"movieId"_s).toString();
        const QString only = stand.episodeId(0);
        stand.page()->downloadUnwatched();
        QTRY_COMPARE(stand.handler.calls, QStringList{movieId + u':' + only});

        ProgressRepository progress(stand.session.s.api);
        test::waitForTask(progress.put({only, 1390, 1400}));
        stand.page()->refresh();
        QTRY_COMPARE(stand.data().value(u"watchTarget"_s).toMap().value(u"kind"_s), QVariant(u"rewatch"_s));
        stand.page()->downloadUnwatched();
        QTRY_COMPARE(stand.snack(), u"Bạn đã xem hết các tập"_s);
        QCOMPARE(stand.handler.calls.size(), 1);
    }

    // Not found: the message without a retry, under the back link on the desktop and the top bar on the phone;
    // back goes home when there is nothing to go back to.
    void titleNotFound_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("phone") << 600;
    }
    void titleNotFound() {
        QFETCH(int, width);
        TitlePageStand stand;
        stand.openAt(Routes::movie(u"khong-co-phim-nay"_s), {width, 800});
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"movie-detail-error"_s), kLoadTimeoutMs);
        QCOMPARE(stand.page()->failure().toMap().value(u"kind"_s), QVariant(u"notFound"_s));
        QVERIFY(stand.showsText(u"Không tìm thấy phim"_s));
        QVERIFY(stand.showsText(u"Phim có thể đã bị gỡ hoặc chưa có tập nào."_s));
        QCOMPARE(stand.find(u"movie-detail-error-state"_s)->property("icon").toString(), stand.icon("alert"));
        QVERIFY(!stand.find(u"kx-retry"_s));
        QCOMPARE(stand.showsText(u"Chi tiết phim"_s), width < 720);
        QVERIFY(!stand.page()->canPop());
        stand.page()->back();
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
    }

    // No network: the no-network message with "Thử lại", which loads the title once the network is back.
    void networkFailure() {
        TitlePageStand stand;
        stand.server().addFault({{"path", u"/api/v1/movies/"_s + kSeries}, {"kind", "drop"}});
        stand.openAt(Routes::movie(kSeries));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"movie-detail-error"_s), kLoadTimeoutMs);
        QCOMPARE(stand.page()->failure().toMap().value(u"kind"_s), QVariant(u"network"_s));
        QVERIFY(stand.showsText(u"Không có kết nối mạng"_s));
        QCOMPARE(stand.find(u"movie-detail-error-state"_s)->property("icon").toString(), stand.icon("wifiOff"));
        QCOMPARE(stand.find(u"kx-retry"_s)->property("label").toString(), u"Thử lại"_s);
        stand.server().clearFaults();
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY_WITH_TIMEOUT(stand.page()->status() == u"ready"_s, kLoadTimeoutMs);
        QVERIFY(!stand.find(u"movie-detail-error"_s));
    }

    // The range follows the playing episode until the viewer picks one; playing resets the pick. When the
    // player of this title closes, the progress loads again only once the player's release has completed.
    void sharedPlayerRangeAndProgress() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openTitle();
        QCOMPARE(stand.data().value(u"ranges"_s).toList().size(), 2);
        stand.page()->selectRange(1);
        QCOMPARE(stand.data().value(u"rangeIndex"_s), QVariant(1));
        const QString late = stand.episodeId(10);  // position 60
        stand.page()->watchTarget();
        QTRY_VERIFY(stand.controller()->active());
        QTRY_COMPARE(stand.data().value(u"rangeIndex"_s), QVariant(0));  // the pick is gone
        stand.page()->watchEpisode(late);
        QTRY_COMPARE(stand.controller()->episodeId(), late);
        QTRY_COMPARE(stand.data().value(u"rangeIndex"_s), QVariant(1));
        QCOMPARE(stand.data().value(u"playingEpisodeId"_s), QVariant(late));

        const network::Latch released = stand.controller()->holdRelease();
        const int asked = stand.server().requestCount(kProgress, "GET");
        stand.controller()->close();
        QTRY_COMPARE(stand.data().value(u"playerSlot"_s), QVariant(QString()));
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        stand.scope->flush();
        QCOMPARE(stand.server().requestCount(kProgress, "GET"), asked);
        released.open();
        QTRY_COMPARE(stand.server().requestCount(kProgress, "GET"), asked + 1);
    }

    // The page's links: comments, the gallery at its start or at an image, the story, buying VIP; back pops.
    void links() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openAt(u"/"_s);
        stand.appRouter->push(Routes::movie(kSeries), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(stand.page() && stand.page()->status() == u"ready"_s, kLoadTimeoutMs);
        QCOMPARE(stand.data().value(u"hasStory"_s), QVariant(true));
        QVERIFY(stand.page()->canPop());
        MovieDetailPageState* page = stand.page();
        const std::vector<std::pair<std::function<void()>, QString>> links{
            {[page] { page->openComments(); }, Routes::movieComments(kSeries)},
            {[page] { page->openGallery(); }, Routes::movieGallery(kSeries)},
            {[page] { page->openImage(1); }, Routes::movieGallery(kSeries, 1)},
            {[page] { page->openStory(); }, Routes::story(u"tien-nghich"_s)},
            {[page] { page->buyVip(); }, u"/mua-vip?from=movie"_s}};
        for (const auto& [open, location] : links) {
            open();
            QTRY_COMPARE(stand.appRouter->location(), location);
            stand.backToTitle();
        }
        stand.page()->back();
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
    }

    // A page given another title (its route's alias changes under it) drops the last title's like and chosen
    // range.
    void anotherTitleOnTheSamePage() {
        TitlePageStand stand(DevServer::vipUserId);
        stand.openTitle();
        const QPointer<MovieDetailPageState> page = stand.page();
        stand.page()->selectRange(1);
        stand.page()->toggleLike();
        QTRY_COMPARE(stand.data().value(u"likeBusy"_s), QVariant(false));
        const QVariant likedCount = stand.data().value(u"likeCount"_s);

        stand.find(u"movie-detail-screen"_s)->setProperty("titleAlias", u"gia-thien"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.data().value(u"alias"_s), QVariant(u"gia-thien"_s), kLoadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(stand.page()->status() == u"ready"_s && stand.data().value(u"movieId"_s) != QVariant(),
                                 kLoadTimeoutMs);
        QCOMPARE(stand.page(), page.data());
        const MovieDetail record = stand.scope->read(movieDetailProvider(u"gia-thien"_s)).value();
        QCOMPARE(stand.data().value(u"title"_s), QVariant(record.card.title));
        QCOMPARE(stand.data().value(u"likeCount"_s).toLongLong(), record.likeCount);
        QVERIFY(stand.data().value(u"likeCount"_s) != likedCount);
        QCOMPARE(stand.data().value(u"rangeIndex"_s), QVariant(0));
    }

    // Opened again, a title seen before shows its kept record at once and loads it anew behind it.
    void keptRecordShowsAtOnce() {
        TitlePageStand stand;
        stand.openAt(u"/"_s);
        const QString path = u"/api/v1/movies/"_s + kSeries;
        stand.server().addFault({{"path", path}, {"times", 1}, {"kind", "delay"}, {"delayMs", 1500}});
        stand.appRouter->push(Routes::movie(kSeries), QJSValue());
        QTRY_VERIFY(stand.find(u"movie-detail-skeleton"_s));  // the first load
        QTRY_VERIFY_WITH_TIMEOUT(stand.page() && stand.page()->status() == u"ready"_s, kLoadTimeoutMs);
        QVERIFY(!stand.find(u"movie-detail-skeleton"_s));
        const QString title = stand.data().value(u"title"_s).toString();
        stand.appRouter->pop();
        QTRY_VERIFY(!stand.page());
        const int asked = stand.server().requestCount(path);
        stand.server().addFault({{"path", path}, {"kind", "delay"}, {"delayMs", 2500}});
        stand.appRouter->push(Routes::movie(kSeries), QJSValue());
        QTRY_VERIFY(stand.page());
        QCOMPARE(stand.page()->status(), u"ready"_s);
        QVERIFY(!stand.find(u"movie-detail-skeleton"_s));
        QCOMPARE(stand.data().value(u"title"_s).toString(), title);
        QTRY_COMPARE(stand.server().requestCount(path), asked + 1);
    }
};

QTEST_MAIN(TestTitlePageScreen)
#include "tst_title_page_screen.moc"
