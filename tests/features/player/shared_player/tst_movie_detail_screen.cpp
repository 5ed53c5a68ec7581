// The title page in the routed application, signed in against the stand-in: its play button starts the watch
// target in the shared player (shown in the page's inline slot, black while in full screen) or, where the
// shared player is not used, on the watch page, after which the viewer's progress loads again.

#include "../watch_screen_stand.h"
#include "toolkit/router/routes.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/title_page_state.h"
#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"

#include <QtQml/QQmlComponent>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::WatchScreenStand;

namespace {

constexpr int kLoadTimeoutMs = 10000;
const QString kSeries = u"tien-nghich"_s;

struct TitlePageStand : WatchScreenStand {
    std::unique_ptr<QQmlComponent> emptyWatchPage;

    explicit TitlePageStand(bool supported) : WatchScreenStand(kVipEmail, kVipPassword) {
        // The page's pictures come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(session.s.server.sslConfiguration());
        extraOverrides.push_back(sharedPlayerSupportedProvider.overrideWithValue(supported));
        open(u"/phim/"_s + kSeries, {1280, 720});
        // The shared watch itself is not under test here.
        emptyWatchPage = std::make_unique<QQmlComponent>(view->engine());
        emptyWatchPage->setData("import QtQuick\nItem {}", QUrl());
        find(u"shared-player-host"_s)->setProperty("watchPage", QVariant::fromValue(emptyWatchPage.get()));
    }
    SharedPlayerController* controller() { return scope->notifier(sharedPlayerControllerProvider); }
    // The episode the play button starts.
    QString targetId() const {
        QQuickItem* screen = find(u"movie-detail-screen"_s);
        const auto* page = screen ? screen->findChild<movie::MovieDetailPageState*>(u"movie-detail-state"_s) : nullptr;
        return page ? page->viewData().toMap().value(u"watchTarget"_s).toMap().value(u"episodeId"_s).toString() : QString();
    }
    // The shared player's frame in the page's slot.
    QQuickItem* frame() {
        QQuickItem* box = find(u"movie-inline-player"_s);
        if (!box) return nullptr;
        for (QQuickItem* item : box->findChildren<QQuickItem*>())
            if (QByteArray(item->metaObject()->className()).startsWith("SharedPlayerFrame")) return item;
        return nullptr;
    }
};

}  // namespace

class TestMovieDetailScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void playsInThePage() {
        TitlePageStand stand(true);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"detail-watch-target"_s), kLoadTimeoutMs);
        QVERIFY(!stand.find(u"movie-inline-player"_s));
        stand.click(u"detail-watch-target"_s);
        QTRY_VERIFY(stand.controller()->active());
        QCOMPARE(stand.controller()->alias(), kSeries);
        QCOMPARE(stand.controller()->episodeId(), stand.targetId());

        QTRY_VERIFY(stand.frame());
        QCOMPARE(stand.frame()->property("mini").toBool(), false);
        QCOMPARE(stand.frame()->property("backShown").toBool(), false);  // desktop
        const QRectF box = stand.rectOf(u"movie-inline-player"_s);
        QCOMPARE(box.width() * 9 / 16, box.height());
        QVERIFY(!stand.find(u"shared-mini"_s));

        stand.controller()->enterFullscreen();
        QTRY_VERIFY(stand.find(u"movie-player-black"_s));
        QTRY_VERIFY(!stand.frame());
        stand.controller()->exitFullscreen();
        QTRY_VERIFY(stand.frame());

        // Another title's playback is not this page's.
        stand.controller()->play(u"pham-nhan"_s, u"tap-1"_s);
        QTRY_VERIFY(!stand.find(u"movie-inline-player"_s));
        QVERIFY(stand.find(u"shared-mini"_s));
    }

    void opensTheWatchPageWhereTheSharedPlayerIsNotUsed() {
        TitlePageStand stand(false);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"detail-watch-target"_s), kLoadTimeoutMs);
        const QString target = stand.targetId();
        stand.click(u"detail-watch-target"_s);
        QTRY_COMPARE(stand.appRouter->location(), Routes::watchEpisode(kSeries, target));
        QVERIFY(!stand.controller()->active());

        // Back from the watch page, the progress is asked for again.
        const QString progress = u"/api/v1/progress"_s;
        const int asked = stand.session.s.server.requestCount(progress, "GET");
        stand.appRouter->pop();
        QTRY_COMPARE(stand.appRouter->location(), Routes::movie(kSeries));
        QTRY_COMPARE(stand.session.s.server.requestCount(progress, "GET"), asked + 1);
    }
};

QTEST_MAIN(TestMovieDetailScreen)
#include "tst_movie_detail_screen.moc"
