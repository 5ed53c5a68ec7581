// The free list in the routed application, in a window, against the local stand-in.
#pragma once

#include "../auth/login_screen_stand.h"

#include <chrono>

namespace tavirelo::test {

struct FreeHdListStand : LoginScreenStand {
    static inline const QString kList = QStringLiteral("/api/v1/hoat-hinh");

    explicit FreeHdListStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }

    DevServer& server() { return session.s.server; }
    void admin(const QJsonObject& body) {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/free-hd"), body).status, 200);
    }
    void openList(QSize size) {
        open(QStringLiteral("/hoat-hinh"), size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    int requests() { return server().requestCount(kList); }
    QStringList lastQuery() { return server().lastQueryItems(kList); }
    void advance(std::chrono::milliseconds by) { session.s.clock.advance(by); }

    QObject* list() const { return view->rootObject()->findChild<QObject*>(QStringLiteral("free-hd-list")); }
    QQuickItem* body() const {
        QQuickItem* desktop = find(QStringLiteral("free-hd-list-desktop"));
        return desktop ? desktop : find(QStringLiteral("free-hd-list-phone"));
    }
    int count() const { return body() ? body()->property("list").value<QObject*>()->property("count").toInt() : -1; }
    bool busy() const {
        QObject* model = body() ? body()->property("list").value<QObject*>() : nullptr;
        return !model || model->property("loading").toBool() || model->property("loadingMore").toBool();
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    QQuickItem* scroll() const { return find(QStringLiteral("free-hd-scroll")); }
    // The scroll position this far above the end of the page.
    void scrollToEnd(qreal before = 0) {
        QQuickItem* grid = scroll();
        const qreal end = grid->property("originY").toReal() + grid->property("contentHeight").toReal() +
                          grid->property("bottomMargin").toReal() - grid->height();
        grid->setProperty("contentY", end - before);
    }
    // Types at the end of the search field as a user would, one change a key.
    void typeSearch(const QString& text) {
        QQuickItem* input = find(find(QStringLiteral("free-hd-search")), QStringLiteral("kx-field-input"));
        typeInto(input, text, !input->hasActiveFocus());
    }
    void submitSearch() { QTest::keyClick(view.get(), Qt::Key_Return); }
};

}  // namespace tavirelo::test
