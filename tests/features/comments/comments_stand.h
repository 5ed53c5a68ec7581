// The comments page in the routed application, in a window, over a session against the local stand-in, with
// comments switched on in the configuration.
#pragma once

#include "../auth/login_screen_stand.h"

#include <algorithm>

namespace tavirelo::test {

struct CommentsStand : LoginScreenStand {
    static inline const QString kComments = QStringLiteral("/api/v1/comments");
    static inline const QString kAlias = QStringLiteral("dau-pha-thuong-khung");
    // A busy title: 45 roots, three pages of them.
    static inline const QString kCrowdPage = QStringLiteral("/phim/pham-nhan-tu-tien/binh-luan");
    static inline const QString kPage = QStringLiteral("/phim/dau-pha-thuong-khung/binh-luan");
    // The title's roots, newest first: Linh's (no likes, no replies), the free viewer's (two replies: the
    // VIP viewer's and Yến Nhi's), Tùng's.
    static inline const QString kLinhRoot = QStringLiteral("6650a1b2c3d4e5f600000005");
    static inline const QString kThreadRoot = QStringLiteral("6650a1b2c3d4e5f600000001");
    static inline const QString kNhiReply = QStringLiteral("6650a1b2c3d4e5f600000003");

    explicit CommentsStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        config.features.comments = true;
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }
    ~CommentsStand() { settle(); }

    DevServer& server() { return session.s.server; }
    void signIn(const char* userId) {
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server().mintTokens(QString::fromLatin1(userId)));
        waitForTask(session.s.tokens->save(*pair));
    }
    // Signs the viewer in (unless null) and opens the location.
    void openAs(const char* userId, const QString& location = kPage, QSize size = {1300, 900}) {
        if (userId) signIn(userId);
        open(location, size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    QString location() const { return appRouter->location(); }
    int requests(const QString& path, const QByteArray& method) { return server().requestCount(path, method); }

    // Each shown item of the name, in reading order.
    QList<QQuickItem*> allNamed(const QString& name) const {
        QList<QQuickItem*> found = visibleNamedItems(view->contentItem(), name);
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return found;
    }
    // The shown comment whose content starts with the text, or null.
    QQuickItem* tileSaying(const QString& text) const {
        for (QQuickItem* tile : allNamed(QStringLiteral("comment-tile"))) {
            QQuickItem* content = find(tile, QStringLiteral("comment-content"));
            if (content && content->property("text").toString().startsWith(text)) return tile;
        }
        return nullptr;
    }
    QQuickItem* in(QQuickItem* tile, const QString& name) const { return tile ? find(tile, name) : nullptr; }
    // Scrolls the item into the page's view, then clicks it.
    void press(QQuickItem* item) {
        QVERIFY(item);
        QQuickItem* scroll = find(QStringLiteral("comments-scroll"));
        const qreal top = item->mapToItem(scroll, {0, 0}).y();
        if (scroll && (top < 0 || top + item->height() > scroll->height())) {
            scroll->setProperty("contentY", scroll->property("contentY").toReal() + top - scroll->height() / 3);
            QVERIFY(QQuickTest::qWaitForPolish(view.get()));
        }
        clickCentre(view.get(), item);
    }
    QString snackText() const {
        QQuickItem* bar = find(QStringLiteral("kx-snack-bar"));
        return bar ? bar->property("text").toString() : QString();
    }
    // Lets requests in flight end (the stand-in answers on its own time).
    void settle() {
        for (int turn = 0; turn < 20; ++turn) {
            QTest::qWait(10);
            if (scope) scope->flush();
        }
    }
};

}  // namespace tavirelo::test
