// The title's download handler over the stand-in, in windows of each layout: the account's gate first
// (signed out to sign-in with the page to come back to, no VIP to the invite), then the road: the
// external-player sheet for one episode on the desktop, plain MKV files one after another for several, the
// sheet for a lone HLS-only episode on the phone and the confirm flow otherwise, the TV's message for an
// episode without a file. Beside it the download states the title shows, from the offline records.

#include "core/external/external_providers.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/movie/title_download_handler.h"
#include "features/movie/title_providers.h"
#include "fixed_config.h"
#include "snippet_view.h"
#include "stand_in_api.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/router/router.h"
#include "visible_item.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using offline::OfflineItem;
using offline::OfflineStatus;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

const QString kUser = QString::fromLatin1(DevServer::vipUserId);

// Who is signed in, and with which VIP state, as the test says.
class Viewer : public Notifier<std::optional<auth::SignedIn>> {
public:
    std::optional<auth::SignedIn> build(Ref&) override { return std::nullopt; }
    void signIn(bool vip) {
        auth::SignedIn signedIn;
        signedIn.user.id = kUser;
        signedIn.vip.isVip = vip;
        setState(signedIn);
    }
};
const auto viewerProvider = NotifierProvider<Viewer>(u"viewerProvider"_s);

Episode episodeWith(const QString& id, const QString& title, const QStringList& kinds) {
    Episode episode;
    episode.id = id;
    episode.title = title;
    for (const QString& kind : kinds) {
        EpisodeSource source;
        source.id = id + u'-' + kind;
        source.kind = kind;
        source.variant = u"standard"_s;
        episode.sources.append(source);
    }
    return episode;
}

OfflineItem record(const QString& movieId, const QString& episodeId, OfflineStatus status, qint64 done, qint64 size,
                   const QString& owner = kUser) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = u"1080p"_s;
    item.status = status;
    item.downloadedBytes = done;
    item.sizeBytes = size;
    item.meta.insert(u"movieId"_s, movieId);
    if (!owner.isEmpty()) item.meta.insert(u"userId"_s, owner);
    return item;
}

struct Stand {
    test::StandInApi stand;
    VirtualClock clock;
    external::PlainDownloader downloader{stand.server.sslConfiguration(), clock};
    QTemporaryDir folder;
    router::Router router{{router::Route{.path = u"/phim/:alias"_s, .screen = u"MovieDetailScreen"_s},
                           router::Route{.path = u"/dang-nhap"_s, .screen = u"LoginScreen"_s}}};
    TitleDownloadHandler handler{&router};
    MovieDetail detail;
    std::unique_ptr<test::SnippetView> view;

    // A window of that width on a device of that kind, showing "/phim/dau-pha".
    Stand(double width, layout::DeviceKind kind = layout::DeviceKind::desktop) {
        if (!stand.server.isRunning()) throw std::runtime_error(stand.server.errorString().toStdString());
        stand.signIn(kUser);
        router.go(u"/phim/dau-pha"_s);
        detail.card.id = u"m1"_s;
        detail.card.alias = u"dau-pha"_s;
        detail.card.title = u"Đấu Phá"_s;
        const QString dir = folder.filePath(u"TAVIRELO"_s);
        view = std::make_unique<test::SnippetView>(
            "import QtQuick\nItem {}",
            test::SnippetOptions{
                .size = {width, 700},
                .overrides = std::vector<ProviderOverride>{
                    network::apiClientProvider.overrideWithValue(&stand.api),
                    external::plainDownloaderProvider.overrideWithValue(&downloader),
                    external::plainDirectoryProvider.overrideWithValue(std::function<QString()>([dir] { return dir; })),
                    clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                    timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock)),
                    layout::deviceKindProvider.overrideWithValue(kind),
                    config::appConfigProvider.overrideWith([] { return new test::FixedConfig(config::AppConfig{}); }),
                    downloads::downloadsBootstrapProvider.overrideWithValue(static_cast<downloads::DownloadsBootstrap*>(nullptr)),
                    auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(viewerProvider); })},
                .rootFillsWindow = true});
    }
    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view->root()); }
    void signIn(bool vip) {
        scope().notifier(viewerProvider)->signIn(vip);
        scope().flush();
    }
    QCoro::Task<> download(QList<Episode> episodes) { return handler.onDownloadEpisodes(view->root(), detail, std::move(episodes)); }
    bool shows(const QString& name) { return view->findShown(name) != nullptr; }
    // A shown text of the window, popups included.
    bool showsText(const QString& text) { return hasText(view->window().contentItem(), text); }
    static bool hasText(QQuickItem* item, const QString& text) {
        if (!item->isVisible()) return false;
        if (item->property("text").toString() == text) return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.begin(), children.end(), [&text](QQuickItem* child) { return hasText(child, text); });
    }
    // Presses the shown dialog's cancel button once it has come fully into the window.
    void cancelDialog() {
        const auto inWindow = [this] {
            QQuickItem* cancel = view->findShown(u"kx-cancel"_s);
            return cancel && cancel->mapRectToScene(cancel->boundingRect()).bottom() <= view->window().height();
        };
        QTRY_VERIFY(inWindow());
        view->click(u"kx-cancel"_s);
    }
    // Closes the external-player sheet the way its scrim would.
    void closeSheet() {
        QObject* sheet = view->findShown(u"external-player-sheet"_s);
        while (sheet && !sheet->inherits("QQuickPopup")) sheet = sheet->parent();
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "close");
    }
};

}  // namespace

class TestTitleDownloadHandler : public QObject {
    Q_OBJECT

private slots:
    void downloadStates_data() {
        QTest::addColumn<QList<OfflineItem>>("records");
        QTest::addColumn<QString>("userId");  // empty: no account
        QTest::addColumn<QString>("label");   // of episode e1; empty: no state
        QTest::newRow("paused beside completed") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 40, 100),
                                                                       record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 100, 100)}
                                                 << kUser << u"Đã tải"_s;
        QTest::newRow("equal ranks keep the first") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 40, 100),
                                                                          record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 90, 100)}
                                                    << kUser << u"Tạm dừng 40%"_s;
        QTest::newRow("downloading without a size")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::downloading, 500, 0)} << kUser << u"Đang tải 0%"_s;
        QTest::newRow("more than the size") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::downloading, 150, 100)}
                                            << kUser << u"Đang tải 100%"_s;
        QTest::newRow("queued") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::queued, 0, 0)} << kUser
                                << u"Chờ tải"_s;
        QTest::newRow("failed gives no state, nor beats another")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::failed, 0, 100)} << kUser << QString();
        QTest::newRow("another account's") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, u"u2"_s)}
                                           << kUser << QString();
        QTest::newRow("without an owner") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, {})}
                                          << kUser << QString();
        QTest::newRow("no account, nobody's records")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, u"u2"_s),
                                  record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, {})}
            << QString() << QString();
        QTest::newRow("another title") << QList<OfflineItem>{record(u"m2"_s, u"e1"_s, OfflineStatus::completed, 1, 1)} << kUser
                                       << QString();
    }
    void downloadStates() {
        QFETCH(QList<OfflineItem>, records);
        QFETCH(QString, userId);
        QFETCH(QString, label);
        const EpisodeDownloadStates states = episodeDownloadStates(records, u"m1"_s, userId);
        QCOMPARE(states.contains(u"e1"_s) ? states[u"e1"_s].label().value_or(u"?"_s) : QString(), label);
    }

    void tvSourceNeedsAFile() {
        Episode episode = episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s});
        QVERIFY(!tvDownloadSourceOf(episode, player::defaultDisplayCaps));
        episode.sources.append(episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s}).sources);
        episode.sources.last().video = VideoInfo{.width = 3840, .height = 2160, .range = u"hdr10"_s};
        const auto chosen = tvDownloadSourceOf(episode, player::defaultDisplayCaps);
        QVERIFY(chosen);
        QCOMPARE(chosen->second.id, u"e1-mkv"_s);
        QVERIFY2(chosen->first.contains(u"4K"_s), qPrintable(chosen->first));
    }

    void signedOutGoesToSignIn() {
        Stand stand(1000);
        waitForTask(stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s})}));
        QCOMPARE(stand.router.location(), u"/dang-nhap?from=%2Fphim%2Fdau-pha"_s);
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
    }

    void noVipGetsTheInvite_data() {
        QTest::addColumn<double>("width");
        QTest::newRow("desktop, the sheet is not opened") << 1000.0;
        QTest::newRow("phone") << 400.0;
    }
    void noVipGetsTheInvite() {
        QFETCH(double, width);
        Stand stand(width);
        stand.signIn(false);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s})});
        QTRY_VERIFY(stand.showsText(u"Cần VIP để tải phim"_s));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        stand.cancelDialog();
        waitForTask(std::move(downloading));
        QCOMPARE(stand.router.location(), u"/phim/dau-pha"_s);
    }

    void oneEpisodeOpensTheSheet_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("desktop, a file") << 1000.0 << QStringList{u"mkv"_s};
        QTest::newRow("phone, HLS only") << 400.0 << QStringList{u"hls"_s};
    }
    void oneEpisodeOpensTheSheet() {
        QFETCH(double, width);
        QFETCH(QStringList, kinds);
        Stand stand(width);
        stand.signIn(true);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 12"_s, kinds)});
        QTRY_VERIFY(stand.shows(u"external-player-sheet"_s));
        QCOMPARE(stand.view->findShown(u"external-player-sheet"_s)->property("headingText").toString(), u"Đấu Phá · tập 12"_s);
        QCOMPARE(stand.view->findShown(u"external-player-sheet"_s)->property("fileTitle").toString(), u"Đấu Phá - Tập 12"_s);
        stand.closeSheet();
        waitForTask(std::move(downloading));  // returns once the sheet has closed
        QTRY_VERIFY(!stand.shows(u"external-player-sheet"_s));
    }

    void severalEpisodesOneAfterAnother() {
        Stand stand(1000);
        stand.signIn(true);
        stand.stand.server.admin("POST", u"/__admin/external"_s, {{"mode", "noSource"}, {"states", QJsonArray()}});
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s}), episodeWith(u"e2"_s, u"Tập 2"_s, {u"mkv"_s})});
        QTRY_VERIFY(stand.showsText(u"Đang tải 2 tập về dạng .mkv, lần lượt từng tập"_s));
        waitForTask(std::move(downloading));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 2);
        QCOMPARE(stand.stand.server.lastRequestBody(u"/api/v1/play"_s, "POST").value("episodeId").toString(), u"e2"_s);
        external::PlainDownloadController* plain = stand.scope().read(external::plainDownloadProvider);
        QCOMPARE(plain->state(u"e1"_s)->status, external::PlainDownloadStatus::failed);
        QCOMPARE(plain->state(u"e2"_s)->status, external::PlainDownloadStatus::failed);
    }

    void phoneFileGoesToTheConfirmFlow() {
        Stand stand(400);
        stand.signIn(true);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s})});
        // The stand's configuration leaves offline downloads off: the confirm flow says so.
        QTRY_VERIFY(stand.showsText(u"Tải offline đang tạm tắt"_s));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        stand.cancelDialog();
        waitForTask(std::move(downloading));
    }

    void tvWithoutAFile() {
        Stand stand(1280, layout::DeviceKind::tv);
        stand.signIn(true);
        waitForTask(stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s})}));
        QTRY_VERIFY(stand.showsText(u"Tập này chưa có bản tải về được"_s));
    }

    void nothingToDownload() {
        Stand stand(1000);
        waitForTask(stand.download({}));
        QCOMPARE(stand.router.location(), u"/phim/dau-pha"_s);
    }
};

QTEST_MAIN(TestTitleDownloadHandler)
#include "tst_title_download_handler.moc"
