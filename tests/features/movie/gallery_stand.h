// The gallery in the routed application, in a window, with titles of the test's own: a title the test did
// not give stays loading, one given as a failure fails; and a saver the test answers itself.
#pragma once

#include "../home/home_screen_stand.h"
#include "core/network/api_exception.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/gallery_saver.h"
#include "features/movie/gallery_state.h"
#include "toolkit/router/routes.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QtCore/QPromise>

namespace tavirelo::test {

// Each save waits until the test answers it.
class HeldGallerySaver : public QObject, public movie::GalleryImageSaver {
    Q_OBJECT
public:
    QStringList asked;  // "<url> <name>"
    int waiting = 0;    // saves not yet resumed by an answer

    QCoro::Task<movie::GallerySaveResult> save(QString url, QString suggestedName) override {
        asked.append(url + QLatin1Char(' ') + suggestedName);
        ++waiting;
        const movie::GallerySaveStatus status = co_await qCoro(this, &HeldGallerySaver::answered);
        --waiting;
        co_return movie::GallerySaveResult{status, status == movie::GallerySaveStatus::saved ? QStringLiteral("/tmp/anh.jpg") : QString()};
    }

signals:
    void answered(movie::GallerySaveStatus status);
};

// A title whose images are the given addresses: the first as poster, the second as banner, the rest as
// gallery images.
inline MovieDetail titleWithImages(const QString& name, const QStringList& urls) {
    MovieDetail detail;
    detail.card.title = name;
    detail.card.poster = urls.value(0);
    detail.banner = urls.value(1);
    detail.gallery = urls.mid(2);
    return detail;
}

// n different pictures of the stand-in: a poster and a banner of one title, then the banners of others.
inline QStringList standInImages(const DevServer& server, int n) {
    static const QStringList others{QStringLiteral("dau-pha-thuong-khung"), QStringLiteral("the-gioi-hoan-my"),
                                    QStringLiteral("gia-thien"), QStringLiteral("pham-nhan-tu-tien"),
                                    QStringLiteral("thon-phe-tinh-khong"), QStringLiteral("vo-dong-can-khon"),
                                    QStringLiteral("tinh-than-bien"), QStringLiteral("van-gioi-tien-tung"),
                                    QStringLiteral("dai-chua-te"), QStringLiteral("muc-than-ky")};
    const QString base = server.httpsBase().toString();
    QStringList urls{base + QStringLiteral("/images/poster/tien-nghich.jpg"),
                     base + QStringLiteral("/images/banner/tien-nghich.jpg")};
    for (int i = 0; urls.size() < n; ++i) {
        const QString banner = base + QStringLiteral("/images/banner/") + others.at(i % others.size()) + QStringLiteral(".jpg");
        urls.append(i < others.size() ? banner : banner + QStringLiteral("?lan=%1").arg(i));
    }
    return urls.mid(0, n);
}

struct GalleryStand : HomeScreenStand {
    static inline const QString kAlias = QStringLiteral("mot-phim");

    QHash<QString, MovieDetail> titles;
    QHash<QString, network::ApiException> failures;
    HeldGallerySaver saver;
    QPromise<void> released;  // a title neither given nor failed waits for this, which finishes only at the end

    explicit GalleryStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : HomeScreenStand(kind) {
        extraOverrides.push_back(movieDetailProvider.overrideWith([this](Ref&, QString alias) -> QCoro::Task<MovieDetail> {
            if (const auto failure = failures.constFind(alias); failure != failures.cend()) throw *failure;
            if (!titles.contains(alias)) co_await released.future();
            co_return titles.value(alias);
        }));
        extraOverrides.push_back(movie::galleryImageSaverProvider.overrideWithValue(&saver));
        released.start();
    }
    // What still waits is answered while the scope lives: a save or a title load never answered would stay
    // suspended for good. A title load waits on a future rather than a signal: a load the scope dropped
    // meanwhile takes its wait with it, where a signal's would stay connected.
    // An answer resumes its save at the next turn of the event loop: those given are let through first, as a
    // second answer before that turn would reach a save already resumed.
    ~GalleryStand() {
        QCoreApplication::processEvents();
        if (saver.waiting > 0) emit saver.answered(movie::GallerySaveStatus::cancelled);
        released.finish();
        QCoreApplication::processEvents();
    }

    // Opens the gallery at a location (a direct open: nothing before it) and waits for its screen.
    void openAt(const QString& location, QSize size = {1280, 800}) {
        open(location, size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(state());
    }
    void openGallery(int images, int index, QSize size = {1280, 800}) {
        titles.insert(kAlias, titleWithImages(QStringLiteral("Một Phim"), standInImages(server(), images)));
        openAt(Routes::movieGallery(kAlias, index), size);
        QTRY_COMPARE(state()->status(), QStringLiteral("ready"));
    }

    movie::MovieGalleryState* state() const {
        QQuickItem* screen = find(QStringLiteral("movie-gallery-screen"));
        return screen ? screen->findChild<movie::MovieGalleryState*>(QStringLiteral("movie-gallery-state")) : nullptr;
    }
    QVariantMap look(int index) const { return state()->looks().value(index).toMap(); }
    bool enabled(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isEnabled();
    }
    QString location() const { return appRouter->location(); }
    // The title page is the top page and the gallery is gone.
    bool onTitlePage() const {
        return appRouter->pages().constLast().screen == QStringLiteral("MovieDetailScreen") && !state();
    }
};

}  // namespace tavirelo::test
