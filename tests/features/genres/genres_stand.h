// The genres page in the routed application, in a window, against the local stand-in.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/catalog/catalog_providers.h"
#include "features/genres/genre_query.h"
#include "page_scroll.h"

#include <algorithm>

namespace tavirelo::test {

struct GenresStand : LoginScreenStand {
    static inline const QString kMovies = QStringLiteral("/api/v1/movies");

    explicit GenresStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }

    DevServer& server() { return session.s.server; }
    // The stand-in answers as an older service: without the country filter, or without naming any filter.
    void serve(const QJsonObject& catalogue) {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/catalogue"), catalogue).status, 200);
    }
    int movieRequests() { return server().requestCount(kMovies); }
    // The decoded query of the last GET /movies, as "name=value" items in the order sent.
    QStringList lastQuery() { return server().lastQueryItems(kMovies); }

    QObject* list() const { return view->rootObject()->findChild<QObject*>(QStringLiteral("genre-list")); }
    // The TV view's list.
    QObject* tvList() const { return view->rootObject()->findChild<QObject*>(QStringLiteral("tv-genre-results")); }
    int tvCount() const { return tvList() ? tvList()->property("count").toInt() : -1; }
    QString focusedName() const { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
    void key(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(view.get(), key);
    }
    int count() const { return list() ? list()->property("count").toInt() : -1; }
    bool loading() const { return list() && (list()->property("loading").toBool() || list()->property("loadingMore").toBool()); }
    QQuickItem* screen() const { return find(QStringLiteral("genres-screen")); }
    QQuickItem* scroll() const { return find(QStringLiteral("genres-scroll")); }
    void settle() { settleScroll(*view, scroll()); }
    void scrollToEnd(qreal before = 0) { test::scrollToEnd(*view, scroll(), before); }
    void reveal(const QString& name) { revealIn(*view, scroll(), find(name)); }
    // The text a select shows.
    QString selectValue(const QString& select) const {
        QQuickItem* item = find(select);
        return item ? find(item, QStringLiteral("select-value"))->property("text").toString() : QString();
    }
};

}  // namespace tavirelo::test
