// The phone title page drawn from view data on the title view stand's maps, with actions that record their
// calls: what each kind of viewer sees, what each control calls, a title without pictures or episodes, the
// session headers, the pull-to-refresh of a short list, the list opening at its top and keeping its scroll
// through a rebuild, the form with the shared player and its playing episode revealed, the skeleton, and
// screenshots. No QML warning may show.

#include "core/layout/layout_providers.h"
#include "features/movie/title_providers.h"
#include "qml_warnings.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "title_view_stand.h"
#include "visible_item.h"

#include <QtCore/QPointer>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Feeds MovieDetailPhoneView with plain maps and reads back what it draws and which actions it
// calls. A case builds entries with episode(), episodes() or sessionsOf(), wraps them with
// viewData() and hands the map to a Page, which loads this snippet; show() swaps the data and
// waits for the layout. Every action adds a line to root.calls, in the order of the calls. The
// refresh action also returns an object with a then(), whose callback is kept in endRefresh, so
// the test decides when a reload ends.
const QByteArray kPage = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var calls: []
    property var endRefresh: null
    property alias view: view
    function record(call) { calls = calls.concat([call]) }
    color: KxTheme.background
    MovieDetailPhoneView {
        id: view
        anchors.fill: parent
        actions: ({
            watchEpisode: id => root.record("watchEpisode " + id),
            watchTarget: () => root.record("watchTarget"),
            downloadEpisode: id => root.record("downloadEpisode " + id),
            openExternal: id => root.record("openExternal " + id),
            downloadUnwatched: () => root.record("downloadUnwatched"),
            buyVip: () => root.record("buyVip"),
            toggleFavorite: () => root.record("toggleFavorite"),
            toggleLike: () => root.record("toggleLike"),
            openImage: index => root.record("openImage " + index),
            openGallery: () => root.record("openGallery"),
            openComments: () => root.record("openComments"),
            openStory: () => root.record("openStory"),
            selectRange: index => root.record("selectRange " + index),
            back: () => root.record("back"),
            refresh: () => {
                root.record("refresh")
                return { then: done => root.endRefresh = done }
            }
        })
    }
}
)";

// Who looks at the page and what the configuration allows.
struct Viewer {
    // The defaults describe a VIP with everything switched on, so a viewer names only what
    // differs. Designated initializers must follow the order of these fields.
    bool signedIn = true;
    bool vip = true;
    bool freeHls = false;
    bool payments = true;
    bool offline = true;
};

// A const object without an initializer compiles only while every field of Viewer has a default.
const Viewer kVip;
const Viewer kNoAccess{.vip = false};
const Viewer kFreeAccess{.vip = false, .freeHls = true};
const Viewer kSignedOut{.signedIn = false, .vip = false};

// Episode n ("e<n>") as the viewer gets it; every third one has a 60 fps source, the first and third some
// progress.
QVariantMap episode(int n, const Viewer& viewer, const QString& playingId = {}, double fraction = -1) {
    QVariantMap entry = test::episodeEntry(n);
    // A negative fraction asks for the usual progress: 0.5 for episode 1, 0.3 for episode 3 and
    // none for the rest. Zero or more is taken as given, so a test can also ask for none at all.
    if (fraction < 0) fraction = n == 1 ? 0.5 : n == 3 ? 0.3 : 0;
    entry[u"fpsLabel"_s] = n % 3 == 0 ? u"60 FPS"_s : QString();
    entry[u"hasProgress"_s] = fraction > 0;
    entry[u"progressFraction"_s] = fraction;
    // A fraction of 0.3 reads "30%", no progress "Chưa".
    entry[u"watchedLabel"_s] = fraction > 0 ? QString::number(qRound(fraction * 100)) + u'%' : u"Chưa"_s;
    // Follows the offline setting alone, not the viewer's access; the view itself must leave the
    // download slot out for locked episodes.
    entry[u"showDownload"_s] = viewer.offline;
    // With the default empty id no entry is marked, as each id is "e" and a number.
    entry[u"playing"_s] = entry.value(u"id"_s) == playingId;
    return entry;
}

QVariantList episodes(int count, const Viewer& viewer, const QString& playingId = {}) {
    QVariantList list;
    // Numbers start at 1. A count of 0 gives an empty list, which viewData() turns into a title
    // without episodes.
    for (int n = 1; n <= count; ++n) list.append(episode(n, viewer, playingId));
    return list;
}

QVariantList sessionsOf(const Viewer& viewer, const QString& playingId = {}) {
    // Headers and episodes share one flat list. The flag is true for the first header only, the
    // one that sessionHeaders() expects to have no extra space above it.
    return {test::sessionEntry(u"Phần 1"_s, true), episode(1, viewer, playingId), episode(2, viewer, playingId),
            test::sessionEntry(u"Phần 2"_s, false), episode(3, viewer, playingId)};
}

// A picture that loads without a network.
const QString kPixel = u"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="_s;

// The view data of "Tiên Nghịch" for the viewer, with these entries, its banner, comments and a story, and
// liked.
QVariantMap viewData(const Viewer& viewer, const QVariantList& entries = episodes(3, kVip)) {
    // The default entries are made for kVip whatever the viewer is. For another viewer, pass
    // entries built for the same one, or the tiles and the page will disagree on downloads.
    QVariantMap data = test::titleViewData();
    const bool hasEpisodes = !entries.isEmpty();
    data[u"banner"_s] = kPixel;
    data[u"liked"_s] = true;
    data[u"commentsEnabled"_s] = true;
    data[u"hasStory"_s] = true;
    data[u"signedIn"_s] = viewer.signedIn;
    data[u"vip"_s] = viewer.vip;
    data[u"freeHls"_s] = viewer.freeHls;
    data[u"paymentsEnabled"_s] = viewer.payments;
    data[u"offlineEnabled"_s] = viewer.offline;
    data[u"visibleEntries"_s] = entries;
    data[u"hasEpisodes"_s] = hasEpisodes;
    // The base map describes a title with episodes, so everything that points at one has to go as
    // well.
    if (!hasEpisodes) {
        // A QVariant holding nullptr reaches QML as null; an empty QVariant would arrive as
        // undefined.
        data[u"watchTarget"_s] = QVariant::fromValue(nullptr);
        data[u"latestEpisode"_s] = QVariant::fromValue(nullptr);
        data[u"ranges"_s] = QVariantList{};
        data[u"episodeCountLabel"_s] = QString();
        data[u"canOfferAnyDownload"_s] = false;
    }
    return data;
}

// A Windows window; the third episode of the title is downloaded.
std::vector<ProviderOverride> overrides() {
    movie::EpisodeDownloadStates states;
    // Because of this, three tiles give two download buttons and one label: e1 and e2 can be
    // downloaded, e3 already is.
    states.insert(u"e3"_s, {offline::OfflineStatus::completed, 100, 100});
    // The states are copied into the lambda, which outlives this function. They are given out for
    // the movie "m1" only; any other id gets an empty set.
    return {layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
            movie::movieEpisodeDownloadsProvider.overrideWith([states](Ref&, const QString& movieId) {
                return movieId == u"m1" ? states : movie::EpisodeDownloadStates();
            })};
}

// The page in a window of that size, drawn from the view data.
struct Page {
    // The snippet is loaded without data first; show() then sets the map, so the first data takes
    // the same way as every later change.
    Page(const QVariantMap& data, QSizeF size = {400, 800})
        : view(kPage, {.size = size, .overrides = overrides(), .rootFillsWindow = true}) {
        show(data);
    }

    // Can be called again on the same page to test a rebuild. It takes a QVariant rather than a
    // map, so that null can be passed too.
    void show(const QVariant& data) {
        view.root()->property("view").value<QObject*>()->setProperty("data", data);
        settle();
    }
    // Lays the page out until the list's height and place hold still.
    void settle() {
        // A failed check in a helper leaves only that helper; the test is marked as failed but
        // goes on after the call.
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        // No content height is -1, so the first round can never pass for a list that stands still.
        qreal height = -1;
        qreal y = -1;
        // Two rounds with the same height and position end the loop. Fifty rounds are the limit,
        // and reaching it is not reported as a failure.
        for (int turn = 0; turn < 50; ++turn) {
            // Looked up anew in each round, as new data may replace the list. Without a list the
            // values count as 0 and the rounds go on.
            QQuickItem* flick = list();
            if (flick && height == flick->property("contentHeight").toReal() && y == flick->property("contentY").toReal())
                break;
            height = flick ? flick->property("contentHeight").toReal() : 0;
            y = flick ? flick->property("contentY").toReal() : 0;
            QCoreApplication::processEvents();
            // The image is thrown away; grabbing it makes the window draw a frame, which brings
            // the pending layout work forward.
            view.window().grabWindow();
        }
    }
    QQuickItem* shown(const QString& name) { return test::findVisibleItem(view.window().contentItem(), name); }
    int count(const QString& name) { return test::countVisibleNamed(view.window().contentItem(), name); }
    QQuickItem* list() { return shown(u"movie-detail-list"_s); }
    // In window coordinates, so that items with different parents can be compared. A missing or
    // hidden item gives an empty rectangle at 0,0.
    QRectF rect(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }
    // Needs a visible list; there is no check for null here or in originY().
    qreal contentY() { return list()->property("contentY").toReal(); }
    // A ListView can move its origin when its header or items change size, so the top is where
    // contentY equals originY, not where it is 0.
    qreal originY() { return list()->property("originY").toReal(); }
    QStringList calls() { return view.root()->property("calls").toStringList(); }
    void click(const QString& name) {
        QQuickItem* item = shown(name);
        // Stops before the click when the control is not shown, and names it in the failure.
        QVERIFY2(item, qPrintable(name));
        test::clickCentre(&view.window(), item);
    }
    // A finger's pull from that height of the list, 240 down.
    void pullDown(qreal from) {
        QQuickItem* flick = list();
        // Starts in the middle of the list's width, at the given height within the list, turned
        // into window coordinates.
        const QPoint start = flick->mapToScene(QPointF(flick->width() / 2, from)).toPoint();
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, start);
        // Twelve moves of 20 make the 240. Small steps 16 ms apart look like a drag; a single jump
        // would not pass through the positions in between.
        for (int step = 1; step <= 12; ++step) QTest::mouseMove(&view.window(), start + QPoint(0, step * 20), 16);
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, start + QPoint(0, 240), 16);
    }
    // Waits until the list stands still (a reveal scrolls over a few frames).
    void waitForStillList() {
        // Compares places 120 ms apart, for up to 20 rounds or 2.4 seconds. Unlike settle(), it
        // lets real time pass, which a running scroll animation needs, and it fails if the list
        // never stops.
        qreal last = contentY();
        for (int turn = 0; turn < 20; ++turn) {
            QTest::qWait(120);
            if (contentY() == last) return;
            last = contentY();
        }
        QFAIL("the list keeps moving");
    }

    test::SnippetView view;
};


}  // namespace

Q_DECLARE_METATYPE(Viewer)

class TestMovieDetailPhone : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    // Also runs after a failed case, so warnings are reported with the case they belong to.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void whatEachViewerSees_data() {
        QTest::addColumn<Viewer>("viewer");
        QTest::addColumn<bool>("play");
        QTest::addColumn<QString>("vipLine");
        QTest::addColumn<bool>("buyVip");
        QTest::addColumn<int>("progressBars");
        QTest::addColumn<int>("externals");
        QTest::addColumn<int>("downloadSlots");
        QTest::addColumn<int>("downloadButtons");
        QTest::addColumn<int>("downloadLabels");
        QTest::addColumn<int>("locks");
        const QString needsVip = u"Cần VIP để xem và tải phim"_s;
        // The six numbers are progress bars, outside player buttons, download slots, download
        // buttons, downloaded labels and locks, summed over three tiles. Without access each tile
        // has its lock and nothing else.
        QTest::newRow("signed in without access") << kNoAccess << false << needsVip << true << 0 << 0 << 0 << 0 << 0 << 3;
        QTest::newRow("without access, payments off") << Viewer{.vip = false, .payments = false} << false << needsVip
                                                      << false << 0 << 0 << 0 << 0 << 0 << 3;
        // Free access opens all three episodes, so there are no locks and two progress bars (e1
        // and e3). Downloading still needs VIP: the three slots hold no button, only the label of
        // e3, which is already downloaded.
        QTest::newRow("free access") << kFreeAccess << true
                                     << u"Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"_s
                                     << true << 2 << 3 << 3 << 0 << 1 << 0;
        // A signed-out viewer gets the play controls and no VIP box although the episodes are
        // locked, unlike a signed-in viewer without access.
        QTest::newRow("signed out") << kSignedOut << true << QString() << false << 0 << 0 << 0 << 0 << 0 << 3;
        // Three slots: buttons in e1 and e2, the label in e3.
        QTest::newRow("vip") << kVip << true << QString() << false << 2 << 3 << 3 << 2 << 1 << 0;
        // With downloads off even the finished one shows nothing, as the slots themselves are
        // gone.
        QTest::newRow("vip, downloads off") << Viewer{.offline = false} << true << QString() << false << 2 << 3 << 0 << 0
                                            << 0 << 0;
    }
    void whatEachViewerSees() {
        QFETCH(Viewer, viewer);
        QFETCH(bool, play);
        QFETCH(QString, vipLine);
        QFETCH(bool, buyVip);
        QFETCH(int, progressBars);
        QFETCH(int, externals);
        QFETCH(int, downloadSlots);
        QFETCH(int, downloadButtons);
        QFETCH(int, downloadLabels);
        QFETCH(int, locks);
        // 1600 high, so that all three tiles are on screen at once; the list builds its tiles only
        // as they come into view.
        Page page(viewData(viewer, episodes(3, viewer)), {400, 1600});
        // These three controls come and go together, decided by one column.
        QCOMPARE(page.shown(u"detail-watch-target"_s) != nullptr, play);
        QCOMPARE(page.shown(u"detail-favorite"_s) != nullptr, play);
        QCOMPARE(page.shown(u"detail-watch-latest"_s) != nullptr, play);
        QQuickItem* box = page.shown(u"movie-vip-box"_s);
        QCOMPARE(box != nullptr, !vipLine.isEmpty());
        if (box) {
            QCOMPARE(page.shown(u"movie-vip-line"_s)->property("text").toString(), vipLine);
            QCOMPARE(page.shown(u"detail-buy-vip"_s) != nullptr, buyVip);
            // Without payments the box ends with where VIP will be sold.
            QQuickItem* upsell = page.shown(u"movie-vip-upsell"_s);
            QCOMPARE(upsell != nullptr, !buyVip);
            // The box's last item is either the button or the upsell line, and at most 16 may lie
            // between its bottom and the box's.
            QQuickItem* last = buyVip ? page.shown(u"detail-buy-vip"_s) : upsell;
            if (!buyVip) QCOMPARE(upsell->property("text").toString(), u"Mua VIP trong app sắp mở"_s);
            QVERIFY(page.rect(u"movie-vip-box"_s).bottom() - last->mapRectToScene(last->boundingRect()).bottom() <= 16);
            if (play) QVERIFY(page.rect(u"movie-vip-box"_s).top() > page.rect(u"movie-play-row"_s).bottom());
        }
        int bars = 0, outside = 0, slotCount = 0, buttons = 0, labels = 0, lockCount = 0;
        for (const QString& id : {u"e1"_s, u"e2"_s, u"e3"_s}) {
            // Each tile must be there before its parts are counted; otherwise a missing tile would
            // pass for one without bars or locks.
            QVERIFY2(page.shown(u"episode-tile-"_s + id), qPrintable(id));
            bars += page.count(u"episode-progress-"_s + id);
            outside += page.count(u"episode-external-"_s + id);
            slotCount += page.count(u"episode-download-slot-"_s + id);
            buttons += page.count(u"episode-download-button-"_s + id);
            labels += page.count(u"episode-download-"_s + id);
            lockCount += page.count(u"episode-lock-"_s + id);
        }
        QCOMPARE(bars, progressBars);
        QCOMPARE(outside, externals);
        QCOMPARE(slotCount, downloadSlots);
        QCOMPARE(buttons, downloadButtons);
        QCOMPARE(labels, downloadLabels);
        QCOMPARE(lockCount, locks);
        if (locks > 0) {
            QCOMPARE(page.shown(u"episode-lock-e2"_s)->property("label").toString(), u"Cần VIP để xem tập 2"_s);
        }
        if (externals > 0) {
            QCOMPARE(page.shown(u"episode-external-e2"_s)->property("label").toString(),
                     u"Xem tập 2 bằng player ngoài"_s);
        }
        // The 60 fps episode carries its badge, the others none.
        QCOMPARE(page.count(u"episode-fps-e3"_s), 1);
        QCOMPARE(page.count(u"episode-fps-e1"_s), 0);
    }

    void controlsCallTheirActions_data() {
        QTest::addColumn<Viewer>("viewer");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("back") << kVip << QString() << u"movie-back"_s << QStringList{u"back"_s};
        // The banner opens image 1 and the poster in its place image 0, so the index follows the
        // picture that is shown.
        QTest::newRow("banner") << kVip << QString() << u"movie-hero-image"_s << QStringList{u"openImage 1"_s};
        QTest::newRow("poster without a banner") << kVip << u"no banner"_s << u"movie-hero-image"_s
                                                 << QStringList{u"openImage 0"_s};
        // The click does land on the picture, but with no images there is nothing to open and no
        // call is expected.
        QTest::newRow("banner without pictures") << kVip << u"no images"_s << u"movie-hero-image"_s << QStringList{};
        QTest::newRow("like") << kVip << QString() << u"detail-like"_s << QStringList{u"toggleLike"_s};
        QTest::newRow("like while busy") << kVip << u"busy"_s << u"detail-like"_s << QStringList{};
        QTest::newRow("comments") << kVip << QString() << u"detail-comments"_s << QStringList{u"openComments"_s};
        QTest::newRow("story") << kVip << QString() << u"detail-story"_s << QStringList{u"openStory"_s};
        QTest::newRow("watch target") << kVip << QString() << u"detail-watch-target"_s << QStringList{u"watchTarget"_s};
        // e12 comes from the title's latestEpisode, not from the list, which has only e1 to e3
        // here.
        QTest::newRow("latest episode") << kVip << QString() << u"detail-watch-latest"_s
                                        << QStringList{u"watchEpisode e12"_s};
        QTest::newRow("favourite") << kVip << QString() << u"detail-favorite"_s << QStringList{u"toggleFavorite"_s};
        QTest::newRow("favourite while busy") << kVip << u"busy"_s << u"detail-favorite"_s << QStringList{};
        QTest::newRow("gallery") << kVip << QString() << u"kx-section-action"_s << QStringList{u"openGallery"_s};
        QTest::newRow("episode") << kVip << QString() << u"episode-tile-e2"_s << QStringList{u"watchEpisode e2"_s};
        QTest::newRow("outside player") << kVip << QString() << u"episode-external-e2"_s
                                        << QStringList{u"openExternal e2"_s};
        // e2, because e3 is already downloaded and has no button.
        QTest::newRow("download") << kVip << QString() << u"episode-download-button-e2"_s
                                  << QStringList{u"downloadEpisode e2"_s};
        // The lock calls the same action as the tile; what to do for a viewer without access is
        // left to that action.
        QTest::newRow("lock") << kNoAccess << QString() << u"episode-lock-e2"_s << QStringList{u"watchEpisode e2"_s};
        QTest::newRow("buy VIP") << kNoAccess << QString() << u"detail-buy-vip"_s << QStringList{u"buyVip"_s};
    }
    void controlsCallTheirActions() {
        QFETCH(Viewer, viewer);
        QFETCH(QString, change);
        QFETCH(QString, control);
        QFETCH(QStringList, calls);
        QVariantMap data = viewData(viewer, episodes(3, viewer));
        if (change == u"no banner"_s) data[u"banner"_s] = u""_s;
        if (change == u"no images"_s) data[u"images"_s] = QVariantList{};
        // One change sets both flags; the like row and the favourite row each click their own
        // control.
        if (change == u"busy"_s) {
            data[u"likeBusy"_s] = true;
            data[u"favoriteBusy"_s] = true;
        }
        Page page(data, {400, 1600});
        page.click(control);
        // Gives a late or second call time to arrive, which matters most for the rows that expect
        // none.
        QTest::qWait(50);
        // The whole list is compared, so a click on a button inside a tile must not also start the
        // tile's own watchEpisode.
        QCOMPARE(page.calls(), calls);
    }

    void theLikePillTellsItsState() {
        QVariantMap data = viewData(kVip);
        Page page(data);
        // The pointer is used again after show(), so the pill has to be updated in place, not
        // built anew.
        QQuickItem* like = page.shown(u"detail-like"_s);
        QCOMPARE(like->property("selected").toBool(), true);
        // The label names what a press will do, so a liked title reads "Bỏ thích"; the count comes
        // from the base map.
        QCOMPARE(like->property("accessibleLabel").toString(), u"Bỏ thích, 1234 lượt thích"_s);
        data[u"liked"_s] = false;
        page.show(data);
        QCOMPARE(like->property("selected").toBool(), false);
        QCOMPARE(like->property("accessibleLabel").toString(), u"Thích, 1234 lượt thích"_s);
    }

    void aTitleWithoutPicturesOrEpisodes() {
        // The braces pass an empty list, which is not the same as leaving the argument out and
        // getting three episodes.
        QVariantMap data = viewData(kVip, {});
        data[u"images"_s] = QVariantList{};
        Page page(data);
        QVERIFY(!page.shown(u"movie-gallery"_s));
        // The picture stays visible but has no action, so it cannot be pressed.
        QVERIFY(page.shown(u"movie-hero-image"_s)->property("action").isNull());
        QVERIFY(!page.shown(u"detail-watch-target"_s));
        QQuickItem* empty = page.shown(u"movie-no-episodes"_s);
        QVERIFY(empty);
        // Searched inside the empty state, since the kx-state names are not tied to this page.
        QCOMPARE(test::findVisibleItem(empty, u"kx-state-title"_s)->property("text").toString(), u"Chưa có tập nào"_s);
        QCOMPARE(test::findVisibleItem(empty, u"kx-state-detail"_s)->property("text").toString(),
                 u"Phim đang được cập nhật, quay lại sau nhé."_s);
        // The header stays above the message, but the count in it goes away.
        QVERIFY(page.rect(u"movie-no-episodes"_s).top() >= page.rect(u"movie-episode-header"_s).bottom());
        QVERIFY(!page.shown(u"episode-list-count"_s));
    }

    void sessionHeaders() {
        Page page(viewData(kVip, sessionsOf(kVip)), {400, 1600});
        const QRectF header = page.rect(u"movie-episode-header"_s);
        const QRectF first = page.rect(u"episode-session-Phần 1"_s);
        const QRectF second = page.rect(u"episode-session-Phần 2"_s);
        // The first header sits where a first episode would: no space above it.
        Page plain(viewData(kVip, episodes(3, kVip)), {400, 1600});
        // Both gaps are measured, so the check holds whatever the header's spacing is.
        QCOMPARE(first.top() - header.bottom(),
                 plain.rect(u"episode-tile-e1"_s).top() - plain.rect(u"movie-episode-header"_s).bottom());
        // A later header has 16 above it and 8 below it.
        QCOMPARE(second.top(), page.rect(u"episode-tile-e2"_s).bottom() + 16);
        QCOMPARE(page.rect(u"episode-tile-e3"_s).top(), second.bottom() + 8);
    }

    void theRangeSelectorShowsForSeveralRanges() {
        QVariantMap data = viewData(kVip);
        // The end is exclusive: 0 to 50 covers episodes 1 to 50, and the next range starts at 50
        // with episode 51.
        data[u"ranges"_s] = QVariantList{QVariantMap{{u"start"_s, 0}, {u"end"_s, 50}, {u"label"_s, u"Tập 1–50"_s}},
                                         QVariantMap{{u"start"_s, 50}, {u"end"_s, 60}, {u"label"_s, u"Tập 51–60"_s}}};
        data[u"rangeIndex"_s] = 1;
        Page page(data);
        QQuickItem* selector = page.shown(u"episode-range-selector"_s);
        QVERIFY(selector);
        // The selector must not stick out of the header on the right.
        QVERIFY(page.rect(u"episode-range-selector"_s).right() <= page.rect(u"movie-episode-header"_s).right());
        // With a single range there is nothing to choose. The index goes back to 0 along with it,
        // as range 1 no longer exists.
        data[u"ranges"_s] = QVariantList{QVariantMap{{u"start"_s, 0}, {u"end"_s, 3}, {u"label"_s, u"Tập 1–3"_s}}};
        data[u"rangeIndex"_s] = 0;
        page.show(data);
        QVERIFY(!page.shown(u"episode-range-selector"_s));
    }

    void pullingAShortListRefreshes_data() {
        QTest::addColumn<bool>("player");
        QTest::newRow("list") << false;
        QTest::newRow("with the player") << true;
    }
    void pullingAShortListRefreshes() {
        QFETCH(bool, player);
        // Without episodes and pictures the content stays short; the window below is 1200 high for
        // the same reason.
        QVariantMap data = viewData(kVip, {});
        data[u"images"_s] = QVariantList{};
        if (player) data[u"playerSlot"_s] = u"black"_s;
        Page page(data, {400, 1200});
        QQuickItem* list = page.list();
        // Confirms the case being tested: the content is lower than the list, so there is nothing
        // to scroll and the pull must still work.
        QVERIFY(list->property("contentHeight").toReal() < list->height());
        page.pullDown(40);
        QTRY_COMPARE(page.calls(), QStringList{u"refresh"_s});
        QQuickItem* spinner = page.shown(u"kx-pull-refresh"_s);
        QVERIFY(spinner);
        QVERIFY(spinner->property("refreshing").toBool());
        QCOMPARE(spinner->property("color").value<QColor>(), QColor(u"#e9c04f"_s));
        // It shows until the reload has ended.
        QJSValue done = page.view.root()->property("endRefresh").value<QJSValue>();
        QVERIFY(done.isCallable());
        done.call();
        QTRY_VERIFY(!page.shown(u"kx-pull-refresh"_s));
        // Ending the reload must not start another one.
        QCOMPARE(page.calls(), QStringList{u"refresh"_s});
    }

    void theListOpensAtItsTop_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("episodes") << 30;
        QTest::newRow("no episode") << 0;
    }
    void theListOpensAtItsTop() {
        QFETCH(int, count);
        QVariantMap data = viewData(kFreeAccess, episodes(count, kFreeAccess));
        Page page(data);
        // Compared with the list's origin, not with 0; see originY().
        QCOMPARE(page.contentY(), page.originY());
        const QRectF back = page.rect(u"movie-back"_s);
        // The back button must lie wholly inside the window at the start.
        QVERIFY(QRectF(0, 0, 400, 800).contains(back));
        QCOMPARE(back.topLeft(), QPointF(12, 14));
        QCOMPARE(page.rect(u"movie-hero"_s), QRectF(0, 0, 400, 230));
        // The header grows downwards, also while the list is scrolled into it: the title keeps its place.
        page.list()->setProperty("contentY", page.originY() + 120);
        page.settle();
        const QRectF title = page.rect(u"movie-title"_s);
        // Twelve copies make the description, and with it the header, much higher than before.
        data[u"description"_s] = QString(u"Vương Lâm bước vào con đường tu tiên, gặp bao gian nan. "_s).repeated(12);
        page.show(data);
        const qreal titleTop = page.rect(u"movie-title"_s).top();
        // Half a pixel is allowed for rounding when the list corrects its position.
        QVERIFY2(qAbs(titleTop - title.top()) < 0.5, qPrintable(QString::number(titleTop)));
        // Data that goes away (the screen then replaces the page) leaves the page as it was.
        page.show(QVariant::fromValue(nullptr));
        // The title must still be drawn although the view's data is now null.
        QVERIFY(page.shown(u"movie-title"_s));
    }

    void theSkeleton() {
        const QByteArray qml = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    MovieDetailPhoneSkeleton { anchors.fill: parent }
}
)";
        test::SnippetView view(qml, {.size = {400, 800}, .overrides = overrides(), .rootFillsWindow = true});
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        QQuickItem* skeleton = view.findShown(u"movie-detail-skeleton"_s);
        QVERIFY(skeleton);
        // The placeholder must not scroll, as there is no content behind it yet.
        QVERIFY(!skeleton->property("interactive").toBool());
        QVERIFY(!test::saveScreenshot(&view.window(), u"movie_detail_phone_skeleton"_s).isEmpty());
    }

    void aRebuildKeepsTheScrollAndTheTiles() {
        QVariantMap data = viewData(kVip, episodes(30, kVip));
        Page page(data);
        // Far enough down to bring e12 into view, which the tile check below relies on.
        page.list()->setProperty("contentY", page.originY() + 1500);
        page.settle();
        const qreal scrolled = page.contentY();
        // A QPointer turns null when its item is destroyed. Had the rebuild replaced the tile, the
        // comparison below would fail instead of reading a dead pointer.
        QPointer<QQuickItem> tile = page.shown(u"episode-tile-e12"_s);
        QVERIFY(tile);
        // Episode 12 has no progress by default, so the bar found at the end can only come from
        // the new data.
        QVERIFY(!page.shown(u"episode-progress-e12"_s));
        QVariantList entries = episodes(30, kVip);
        // Index 11 is episode 12. The list is a new one but only this entry differs, which is the
        // usual change after watching.
        entries[11] = episode(12, kVip, {}, 0.4);
        data[u"visibleEntries"_s] = entries;
        data[u"likeCount"_s] = 1235;
        page.show(data);
        QCOMPARE(page.contentY(), scrolled);
        // The same item, not merely one of the same name: the tile was updated where it stood.
        QCOMPARE(page.shown(u"episode-tile-e12"_s), tile.data());
        QVERIFY(page.shown(u"episode-progress-e12"_s));
    }

    void theEpisodesAreBuiltAsTheyScrollIntoView() {
        Page page(viewData(kVip, episodes(60, kVip)));
        // The first tile is within the 800 high window, while sixty are far more than fit in it,
        // so the last must not be there yet.
        QVERIFY(page.shown(u"episode-tile-e1"_s));
        QVERIFY(!page.shown(u"episode-tile-e60"_s));
    }

    void theFormWithThePlayer_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("playing");
        QTest::addColumn<bool>("scrolls");
        // An empty "before" opens the page with the player at once. "list" starts without the
        // player, and "player" starts with episode 2 playing; both then switch to the episode of
        // the row.
        QTest::newRow("playing beyond the end") << QString() << 25 << true;
        QTest::newRow("playing in view") << QString() << 2 << false;
        QTest::newRow("from the list") << u"list"_s << 25 << true;
        QTest::newRow("the next episode") << u"player"_s << 26 << true;
    }
    void theFormWithThePlayer() {
        QFETCH(QString, before);
        QFETCH(int, playing);
        QFETCH(bool, scrolls);
        // The playing episode is told twice, by the flag on its entry and by playingEpisodeId;
        // both are made from the same id so that they agree.
        const auto playerData = [](int n) {
            const QString id = u"e"_s + QString::number(n);
            QVariantMap data = viewData(kVip, episodes(30, kVip, id));
            data[u"playerSlot"_s] = u"black"_s;
            data[u"playingEpisodeId"_s] = id;
            return data;
        };
        const QString id = u"e"_s + QString::number(playing);
        Page page(before == u"list"_s ? viewData(kVip, episodes(30, kVip)) : before == u"player"_s ? playerData(2)
                                                                                                  : playerData(playing));
        if (!before.isEmpty()) {
            // Lets the first form come to rest, so that its own reveal does not mix with the one
            // being tested.
            page.waitForStillList();
            page.show(playerData(playing));
        }
        // 400 wide at 16:9 gives a height of 225, and the list below takes the other 575 of the
        // 800.
        QCOMPARE(page.rect(u"movie-inline-player"_s), QRectF(0, 0, 400, 225));
        QVERIFY(page.shown(u"movie-player-black"_s));
        QVERIFY(!page.shown(u"movie-hero"_s));
        QCOMPARE(page.rect(u"movie-detail-list"_s), QRectF(0, 225, 400, 575));
        // Episodes first, all of them built, then the title's facts.
        QVERIFY(page.shown(u"movie-playing-episodes"_s));
        // Episode 30 is there although it lies outside the view. That differs from the form
        // without the player, and gives any playing episode a place to scroll to.
        QCOMPARE(page.count(u"episode-tile-e30"_s), 1);
        QVERIFY(page.rect(u"movie-episode-header"_s).bottom() < page.rect(u"episode-tile-e1"_s).top());
        QVERIFY(page.rect(u"episode-tile-e30"_s).bottom() < page.rect(u"movie-info"_s).top());
        // Exactly one tile is marked for the reveal and as playing; episode 1 stands for those
        // that must not be.
        QCOMPARE(page.count(u"reveal-"_s + id), 1);
        QCOMPARE(page.count(u"episode-playing-"_s + id), 1);
        QCOMPARE(page.count(u"episode-playing-e1"_s), 0);
        // The reveal scrolls over several frames; measured earlier, the tile would still be on its
        // way.
        page.waitForStillList();
        const QRectF tile = page.rect(u"episode-tile-"_s + id);
        const QRectF list = page.rect(u"movie-detail-list"_s);
        const QString where =
            u"tile %1..%2 in the list %3..%4"_s.arg(tile.top()).arg(tile.bottom()).arg(list.top()).arg(list.bottom());
        // The playing tile must be visible as a whole, not just touch the list.
        QVERIFY2(list.contains(tile), qPrintable(where));
        // Scrolled no further than needed: a tile below the view ends up at the list's lower edge,
        // within 2 pixels. One already in view must not move the list at all.
        if (scrolls)
            QVERIFY2(list.bottom() - tile.bottom() <= 2, qPrintable(where));
        else
            QCOMPARE(page.contentY(), 0.0);
    }

    void screenshots_data() {
        QTest::addColumn<Viewer>("viewer");
        QTest::addColumn<bool>("player");
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << kFreeAccess << false << false << u"movie_detail_phone"_s;
        // The viewer without access gives the page with the VIP box and the locks, here seen at
        // its lower end.
        QTest::newRow("list's end") << kNoAccess << false << true << u"movie_detail_phone_end"_s;
        QTest::newRow("with the player") << kFreeAccess << true << false << u"movie_detail_phone_player"_s;
    }
    void screenshots() {
        QFETCH(Viewer, viewer);
        QFETCH(bool, player);
        QFETCH(bool, end);
        QFETCH(QString, name);
        QVariantMap data = viewData(viewer, sessionsOf(viewer));
        data[u"description"_s] = QString(u"Vương Lâm, một thiếu niên bình thường, bước vào con đường tu tiên. "_s).repeated(4);
        data[u"ranges"_s] = QVariantList{QVariantMap{{u"start"_s, 0}, {u"end"_s, 50}, {u"label"_s, u"Tập 1–50"_s}},
                                         QVariantMap{{u"start"_s, 50}, {u"end"_s, 60}, {u"label"_s, u"Tập 51–60"_s}}};
        if (player) {
            data[u"playerSlot"_s] = u"black"_s;
            data[u"playingEpisodeId"_s] = u"e2"_s;
            // The entries are made again, since those from viewData() above have no episode marked
            // as playing.
            data[u"visibleEntries"_s] = sessionsOf(viewer, u"e2"_s);
        }
        Page page(data, {400, 800});
        if (end) {
            QQuickItem* list = page.list();
            // The last position is the origin plus the content's height less the list's own: with
            // an origin of 0, 2000 of content and a list of 800 it is 1200.
            list->setProperty("contentY", page.originY() + list->property("contentHeight").toReal() - list->height());
            page.settle();
        }
        // Time for running animations to finish, such as the reveal in the row with the player, so
        // that the picture does not catch them halfway.
        QTest::qWait(400);
        // An empty path means that no picture was saved; otherwise it is printed below, so the
        // file can be found from the test log.
        const QString path = test::saveScreenshot(&page.view.window(), name);
        QVERIFY(!path.isEmpty());
        qInfo("%s", qPrintable(path));
    }
};

QTEST_MAIN(TestMovieDetailPhone)
#include "tst_movie_detail_phone.moc"
