// The title's download handler over the stand-in in a window of a given width on a device of a given kind,
// showing "/phim/dau-pha": the viewer and their VIP state as the test says, a plain downloader trusting the test
// CA into a temporary folder, the free space of that folder's drive as the test answers it, and a virtual clock.
#pragma once

#include "core/external/external_providers.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_providers.h"
#include "core/offline/offline_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/movie/title_download_handler.h"
#include "features/movie/title_providers.h"
#include "fixed_config.h"
#include "snippet_view.h"
#include "stand_in_api.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/router/router.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>

namespace tavirelo::test {

inline const QString kHandlerUser = QString::fromLatin1(DevServer::vipUserId);

// Who is signed in, and with which VIP state, as the test says.
class HandlerViewer : public Notifier<std::optional<auth::SignedIn>> {
public:
    std::optional<auth::SignedIn> build(Ref&) override { return std::nullopt; }
    void signIn(bool vip) {
        auth::SignedIn signedIn;
        signedIn.user.id = kHandlerUser;
        signedIn.vip.isVip = vip;
        setState(signedIn);
    }
};
inline const auto handlerViewerProvider = NotifierProvider<HandlerViewer>(QStringLiteral("handlerViewerProvider"));

// The free bytes of the drive, one answer a query in order, the last one again once they run out; none: the
// space cannot be read.
struct AnsweredFreeSpace final : offline::DiskSpaceSource {
    QList<std::optional<qint64>> answers{qint64(500) << 30};
    mutable int queries = 0;
    QCoro::Task<std::optional<offline::DiskSpace>> query(QString) const override {
        const std::optional<qint64> free = answers.at(std::min(queries++, int(answers.size()) - 1));
        if (!free) co_return std::nullopt;
        co_return offline::DiskSpace{*free, qint64(2000) << 30};
    }
};

// The id of the stand-in's episode `number` of "Đấu Phá Thương Khung", which the service hands out.
inline QString standEpisodeId(int number) { return QStringLiteral("dc47c61a2135e692580530c9-e%1").arg(number); }

// An episode with one source of each kind, each of `size` bytes (0: not given).
inline Episode episodeWith(const QString& id, const QString& title, const QStringList& kinds, qint64 size = 0) {
    Episode episode;
    episode.id = id;
    episode.title = title;
    for (const QString& kind : kinds) {
        EpisodeSource source;
        source.id = id + u'-' + kind;
        source.kind = kind;
        source.variant = QStringLiteral("standard");
        source.sizeBytes = size;
        episode.sources.append(source);
    }
    return episode;
}

struct DownloadHandlerStand {
    StandInApi stand;
    VirtualClock clock;
    external::PlainDownloader downloader{stand.server.sslConfiguration(), clock};
    std::shared_ptr<AnsweredFreeSpace> disk = std::make_shared<AnsweredFreeSpace>();
    QTemporaryDir folder;
    router::Router router{{router::Route{.path = QStringLiteral("/phim/:alias"), .screen = QStringLiteral("MovieDetailScreen")},
                           router::Route{.path = QStringLiteral("/dang-nhap"), .screen = QStringLiteral("LoginScreen")}}};
    movie::TitleDownloadHandler handler{&router};
    MovieDetail detail;
    std::unique_ptr<SnippetView> view;

    // A window of that width and height on a device of that kind, showing "/phim/dau-pha".
    explicit DownloadHandlerStand(double width, layout::DeviceKind kind = layout::DeviceKind::desktop, double height = 700) {
        if (!stand.server.isRunning()) throw std::runtime_error(stand.server.errorString().toStdString());
        stand.signIn(kHandlerUser);
        router.go(QStringLiteral("/phim/dau-pha"));
        detail.card.id = QStringLiteral("m1");
        detail.card.alias = QStringLiteral("dau-pha");
        detail.card.title = QStringLiteral("Đấu Phá");
        const QString dir = plainFolder();
        view = std::make_unique<SnippetView>(
            "import QtQuick\nItem {}",
            SnippetOptions{
                .size = {width, height},
                .overrides = std::vector<ProviderOverride>{
                    network::apiClientProvider.overrideWithValue(&stand.api),
                    external::plainDownloaderProvider.overrideWithValue(&downloader),
                    external::plainDirectoryProvider.overrideWithValue(std::function<QString()>([dir] { return dir; })),
                    offline::windowsDiskSpaceProvider.overrideWithValue(std::shared_ptr<const offline::DiskSpaceSource>(disk)),
                    clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                    timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock)),
                    layout::deviceKindProvider.overrideWithValue(kind),
                    config::appConfigProvider.overrideWith([] { return new FixedConfig(config::AppConfig{}); }),
                    downloads::downloadsBootstrapProvider.overrideWithValue(static_cast<downloads::DownloadsBootstrap*>(nullptr)),
                    auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(handlerViewerProvider); })},
                .rootFillsWindow = true});
    }
    QString plainFolder() const { return folder.filePath(QStringLiteral("TAVIRELO")); }
    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view->root()); }
    external::PlainDownloadController& plain() { return *scope().read(external::plainDownloadProvider); }
    void signIn(bool vip) {
        scope().notifier(handlerViewerProvider)->signIn(vip);
        scope().flush();
    }
    QCoro::Task<> download(QList<Episode> episodes) {
        return handler.onDownloadEpisodes(view->root(), detail, std::move(episodes));
    }
    bool shows(const QString& name) { return view->findShown(name) != nullptr; }
    QString textOf(const QString& name) {
        QQuickItem* item = view->findShown(name);
        return item ? item->property("text").toString() : QString();
    }
    // A shown text of the window, popups included.
    bool showsText(const QString& text) { return hasText(view->window().contentItem(), text); }
    static bool hasText(QQuickItem* item, const QString& text) {
        if (!item->isVisible()) return false;
        if (item->property("text").toString() == text) return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.begin(), children.end(), [&text](QQuickItem* child) { return hasText(child, text); });
    }
    // Presses the shown dialog's button once it has come fully into the window.
    void pressDialog(const QString& name) {
        const auto inWindow = [this, &name] {
            QQuickItem* button = view->findShown(name);
            return button && button->mapRectToScene(button->boundingRect()).bottom() <= view->window().height();
        };
        QTRY_VERIFY(inWindow());
        view->click(name);
    }
    void cancelDialog() { pressDialog(QStringLiteral("kx-cancel")); }
    void confirmDialog() { pressDialog(QStringLiteral("kx-confirm")); }
    // Closes the external-player sheet the way its scrim would.
    void closeSheet() {
        QObject* sheet = view->findShown(QStringLiteral("external-player-sheet"));
        while (sheet && !sheet->inherits("QQuickPopup")) sheet = sheet->parent();
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "close");
    }
};

}  // namespace tavirelo::test
