// The favourites and history pages in the routed application, in a window, over a session against the
// local stand-in, signed in as a fixture viewer.
#pragma once

#include "../auth/login_screen_stand.h"

#include <algorithm>

namespace tavirelo::test {

struct LibraryStand : LoginScreenStand {
    static inline const QString kHistory = QStringLiteral("/api/v1/history");
    static inline const QString kFavorites = QStringLiteral("/api/v1/favorites");

    explicit LibraryStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }

    DevServer& server() { return session.s.server; }
    VirtualClock& clock() { return session.s.clock; }
    // Signs the viewer in and opens the page.
    void openAs(const char* userId, const QString& location, QSize size = {1300, 900}) {
        const std::optional<network::TokenPair> pair =
            network::TokenPair::fromApi(server().mintTokens(QString::fromLatin1(userId)));
        waitForTask(session.s.tokens->save(*pair));
        open(location, size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    // The service answers the favourites as an older one would: these items and nothing about watching.
    void serveFavorites(const QJsonArray& items) {
        server().addFault({{"path", kFavorites}, {"method", "GET"}, {"kind", "status"}, {"status", 200},
                           {"body", QJsonObject{{"items", items}}}});
    }
    void refuse(const QString& path, const QString& method, int status) {
        server().addFault({{"path", path}, {"method", method}, {"kind", "status"}, {"status", status}, {"times", 1}});
    }
    int requests(const QString& path, const QByteArray& method) { return server().requestCount(path, method); }

    QQuickItem* snackBar() const { return find(QStringLiteral("kx-snack-bar")); }
    QString snackText() const { return snackBar() ? snackBar()->property("text").toString() : QString(); }
    // The snack bar popup's duration (0: it stays).
    int snackDuration() const {
        QObject* popup = snackBar();
        while (popup && !popup->inherits("QQuickPopup")) popup = popup->parent();
        return popup ? popup->property("duration").toInt() : -1;
    }
    QObject* stateOf(const QString& screen) const {
        QQuickItem* page = find(screen);
        return page ? page->property("pageState").value<QObject*>() : nullptr;
    }
    // Each shown item of the name, in reading order (by row, then from the left).
    QList<QQuickItem*> allNamed(const QString& name) const {
        QList<QQuickItem*> found = visibleNamedItems(view->contentItem(), name);
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            const QPointF pa = a->mapToScene({0, 0});
            const QPointF pb = b->mapToScene({0, 0});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return found;
    }
    void clickItem(QQuickItem* item) { clickCentre(view.get(), item); }
    // Lets requests in flight end (the stand-in answers on its own time).
    void settle() {
        for (int turn = 0; turn < 30; ++turn) {
            QTest::qWait(10);
            scope->flush();
        }
    }
};

}  // namespace tavirelo::test
