// The desktop title page shown alone: view data maps as the page state gives them, an actions object that
// records each call, and a window holding MovieDetailDesktopView in a scope whose downloads are given.
#pragma once

#include "features/movie/title_providers.h"
#include "snippet_view.h"
#include "visible_item.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

#include <memory>

namespace tavirelo::test {

// What the page's controls asked for, in order: "watchEpisode e3", "toggleLike", ...
class RecordingActions : public QObject {
    Q_OBJECT
public:
    QStringList calls;

    Q_INVOKABLE void watchEpisode(const QString& id) { calls << QStringLiteral("watchEpisode ") + id; }
    Q_INVOKABLE void watchTarget() { calls << QStringLiteral("watchTarget"); }
    Q_INVOKABLE void downloadEpisode(const QString& id) { calls << QStringLiteral("downloadEpisode ") + id; }
    Q_INVOKABLE void openExternal(const QString& id) { calls << QStringLiteral("openExternal ") + id; }
    Q_INVOKABLE void downloadUnwatched() { calls << QStringLiteral("downloadUnwatched"); }
    Q_INVOKABLE void buyVip() { calls << QStringLiteral("buyVip"); }
    Q_INVOKABLE void toggleFavorite() { calls << QStringLiteral("toggleFavorite"); }
    Q_INVOKABLE void toggleLike() { calls << QStringLiteral("toggleLike"); }
    Q_INVOKABLE void openImage(int index) { calls << QStringLiteral("openImage %1").arg(index); }
    Q_INVOKABLE void openGallery() { calls << QStringLiteral("openGallery"); }
    Q_INVOKABLE void openComments() { calls << QStringLiteral("openComments"); }
    Q_INVOKABLE void openStory() { calls << QStringLiteral("openStory"); }
    Q_INVOKABLE void selectRange(int index) { calls << QStringLiteral("selectRange %1").arg(index); }
    Q_INVOKABLE void back() { calls << QStringLiteral("back"); }
};

inline QVariantMap sessionEntry(const QString& label, bool first) {
    return {{QStringLiteral("kind"), QStringLiteral("session")}, {QStringLiteral("label"), label}, {QStringLiteral("first"), first}};
}

// Episode "e<n>" ("Tập <n>"), 24 minutes, an HLS 1080p and an MKV source, offered for download.
inline QVariantMap episodeEntry(int n) {
    const QString id = QStringLiteral("e%1").arg(n);
    return {{QStringLiteral("kind"), QStringLiteral("episode")},
            {QStringLiteral("id"), id},
            {QStringLiteral("index"), n - 1},
            {QStringLiteral("title"), QStringLiteral("Tập %1").arg(n)},
            {QStringLiteral("inlineTitle"), QStringLiteral("tập %1").arg(n)},
            {QStringLiteral("clock"), QStringLiteral("24:00")},
            {QStringLiteral("sourceLines"), QStringList{QStringLiteral("SDR HLS"), QStringLiteral("HDR MKV 1,2 GB")}},
            {QStringLiteral("meta"), QStringLiteral("24 phút · SDR HLS · HDR MKV 1,2 GB")},
            {QStringLiteral("imageUrl"), QString()},
            {QStringLiteral("fpsLabel"), QString()},
            {QStringLiteral("hasProgress"), false},
            {QStringLiteral("progressCompleted"), false},
            {QStringLiteral("progressFraction"), 0.0},
            {QStringLiteral("watchedLabel"), QStringLiteral("Chưa")},
            {QStringLiteral("canOfferDownload"), true},
            {QStringLiteral("showDownload"), true},
            {QStringLiteral("playing"), false}};
}

// Episodes first..last, under a session heading when one is given.
inline QVariantList episodeEntries(int first, int last, const QString& session = QString()) {
    QVariantList entries;
    if (!session.isEmpty()) entries.append(sessionEntry(session, true));
    for (int n = first; n <= last; ++n) entries.append(episodeEntry(n));
    return entries;
}

// A VIP viewer on a title of 12 episodes in one session, with three images, downloads on.
inline QVariantMap titleViewData() {
    const QVariantMap tag4k{{QStringLiteral("text"), QStringLiteral("4K HDR")}, {QStringLiteral("accent"), true}};
    const QVariantMap tagDub{{QStringLiteral("text"), QStringLiteral("Thuyết minh")}, {QStringLiteral("accent"), false}};
    const QVariantMap tagEpisodes{{QStringLiteral("text"), QStringLiteral("Tập 12/24 · Đang ra")}, {QStringLiteral("accent"), false}};
    const auto image = [](const char* kind) {
        return QVariantMap{{QStringLiteral("url"), QString()}, {QStringLiteral("kind"), QString::fromLatin1(kind)}};
    };
    return {{QStringLiteral("movieId"), QStringLiteral("m1")},
            {QStringLiteral("alias"), QStringLiteral("tien-nghich")},
            {QStringLiteral("title"), QStringLiteral("Tiên Nghịch")},
            {QStringLiteral("poster"), QString()},
            {QStringLiteral("banner"), QString()},
            {QStringLiteral("description"),
             QStringLiteral("Vương Lâm, một thiếu niên bình thường, bước lên con đường tu tiên nghịch thiên. ").repeated(6)},
            {QStringLiteral("tags"), QVariantList{tag4k, tagDub, tagEpisodes}},
            {QStringLiteral("liked"), false},
            {QStringLiteral("likeCount"), 1234},
            {QStringLiteral("likeBusy"), false},
            {QStringLiteral("likeLabel"), QStringLiteral("Thích · 1,2k")},
            {QStringLiteral("favorite"), false},
            {QStringLiteral("favoriteBusy"), false},
            {QStringLiteral("signedIn"), true},
            {QStringLiteral("vip"), true},
            {QStringLiteral("freeHls"), false},
            {QStringLiteral("paymentsEnabled"), true},
            {QStringLiteral("offlineEnabled"), true},
            {QStringLiteral("commentsEnabled"), false},
            {QStringLiteral("vipLabel"), QStringLiteral("Lên VIP từ 50.000 đ/tháng")},
            {QStringLiteral("watchTarget"), QVariantMap{{QStringLiteral("episodeId"), QStringLiteral("e3")},
                                                        {QStringLiteral("index"), 2},
                                                        {QStringLiteral("kind"), QStringLiteral("resume")},
                                                        {QStringLiteral("label"), QStringLiteral("Xem tiếp tập 3")}}},
            {QStringLiteral("latestEpisode"), QVariantMap{{QStringLiteral("episodeId"), QStringLiteral("e12")},
                                                          {QStringLiteral("index"), 11},
                                                          {QStringLiteral("label"), QStringLiteral("Xem tập mới nhất · Tập 12")}}},
            {QStringLiteral("ranges"), QVariantList{QVariantMap{{QStringLiteral("start"), 0},
                                                                {QStringLiteral("end"), 12},
                                                                {QStringLiteral("label"), QStringLiteral("Tập 1–12")}}}},
            {QStringLiteral("rangeIndex"), 0},
            {QStringLiteral("images"), QVariantList{image("poster"), image("banner"), image("other")}},
            {QStringLiteral("posterImageIndex"), 0},
            {QStringLiteral("bannerImageIndex"), 1},
            {QStringLiteral("hasEpisodes"), true},
            {QStringLiteral("episodeCountLabel"), QStringLiteral("12 tập")},
            {QStringLiteral("canOfferAnyDownload"), true},
            {QStringLiteral("commentLabel"), QStringLiteral("Bình luận · 12")},
            {QStringLiteral("visibleEntries"), episodeEntries(1, 12, QStringLiteral("Phần 1"))},
            {QStringLiteral("canPop"), true},
            {QStringLiteral("hasStory"), false},
            {QStringLiteral("playerSlot"), QString()},
            {QStringLiteral("playingEpisodeId"), QString()}};
}

// A window of the given size showing MovieDetailDesktopView with the data and a recording actions object;
// the title's downloads are those given (none by default).
struct DesktopViewStand {
    explicit DesktopViewStand(const QVariantMap& data, QSize size = {1280, 900},
                              movie::EpisodeDownloadStates downloads = {})
        : view(QByteArrayLiteral("import Tavirelo\nMovieDetailDesktopView {}\n"),
               {.size = size,
                .overrides = std::vector<ProviderOverride>{movie::movieEpisodeDownloadsProvider.overrideWith(
                    [downloads](Ref&, const QString&) { return downloads; })},
                .rootFillsWindow = true}) {
        view.window().setColor(QColor(0x0a, 0x0f, 0x0c));  // the screen's background
        view.root()->setProperty("actions", QVariant::fromValue<QObject*>(&actions));
        setData(data);
    }

    void setData(const QVariantMap& data) { view.root()->setProperty("data", data); }
    QQuickWindow& window() { return view.window(); }
    QQuickItem* scroll() const { return view.root()->property("scroll").value<QQuickItem*>(); }
    // The named item if it shows.
    QQuickItem* shown(const QString& name) { return findVisibleItem(view.window().contentItem(), name); }
    int shownCount(const QString& name) { return countVisibleNamed(view.window().contentItem(), name); }
    QRectF rectOf(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }
    // Lays the page out and scrolls it so that the named item shows, then clicks its middle.
    void click(const QString& name) {
        QQuickItem* item = shown(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        QQuickItem* page = scroll();
        auto* content = page->property("contentItem").value<QQuickItem*>();
        const QRectF box = item->mapRectToItem(content, item->boundingRect());
        const qreal top = page->property("contentY").toReal();
        if (box.top() < top || box.bottom() > top + page->height()) {
            page->setProperty("contentY", std::max<qreal>(0, box.center().y() - page->height() / 2));
            QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        }
        clickCentre(&view.window(), item);
    }

    RecordingActions actions;
    SnippetView view;
};

}  // namespace tavirelo::test
