// The search page in the routed application, in a window, against the local stand-in, with the typing
// delay on the stand's virtual clock.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/catalog/catalog_providers.h"
#include "features/search/recent_searches.h"
#include "page_scroll.h"

namespace tavirelo::test {

struct SearchStand : LoginScreenStand {
    static inline const QString kSearch = QStringLiteral("/api/v1/search");
    static inline const QString kStories = QStringLiteral("/api/v1/stories");

    explicit SearchStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }

    DevServer& server() { return session.s.server; }
    void advance(int ms) { session.s.clock.advance(std::chrono::milliseconds(ms)); }
    int searches() { return server().requestCount(kSearch); }
    QStringList lastQuery(const QString& path = kSearch) { return server().lastQueryItems(path); }
    // The search answers as an older service: the filters ignored and not named.
    void serveWithoutFilters() {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/catalogue"), {{QStringLiteral("searchFilters"), false}}).status,
                 200);
    }
    std::optional<QString> storedRecent() { return waitForTask(session.database.getValue(search::RecentSearches::kKey)); }
    void storeRecent(const QString& json) { waitForTask(session.database.setValue(search::RecentSearches::kKey, json)); }

    QObject* state() const { return screen()->property("search").value<QObject*>(); }
    QString query() const { return state()->property("query").toString(); }
    QObject* list() const { return view->rootObject()->findChild<QObject*>(QStringLiteral("search-results")); }
    int count() const { return list() ? list()->property("count").toInt() : -1; }
    bool loading() const {
        return list() && (list()->property("loading").toBool() || list()->property("loadingMore").toBool());
    }
    QQuickItem* screen() const { return find(QStringLiteral("search-screen")); }
    QQuickItem* scroll() const { return find(QStringLiteral("search-scroll")); }
    QQuickItem* input() const { return find(find(QStringLiteral("search-field")), QStringLiteral("kx-field-input")); }
    QString fieldText() const { return input()->property("text").toString(); }
    // The text of the named item; empty while it is hidden.
    QString textOf(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    // A click into the search field, as a user starts typing.
    void focusField() { clickCentre(view.get(), input()); }
    // Keys typed into the focused field.
    void typeKeys(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(view.get(), &press);
            QCoreApplication::sendEvent(view.get(), &release);
        }
    }
    void pressEnter() { QTest::keyClick(view.get(), Qt::Key_Return); }
    // A key press as a plugged-in keyboard sends it; a held key repeats its press.
    void pressKey(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
        QCoreApplication::sendEvent(view.get(), &press);
    }
    QString focusedName() const { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
    // The TV view's typed text and its results list.
    QString tvText() const { return textOf(QStringLiteral("tv-search-text")); }
    QObject* tvList() const { return view->rootObject()->findChild<QObject*>(QStringLiteral("tv-search-results")); }
    void settle() { settleScroll(*view, scroll()); }
    void scrollToEnd(qreal before = 0) { test::scrollToEnd(*view, scroll(), before); }
    void reveal(const QString& name) { revealIn(*view, scroll(), find(name)); }
};

}  // namespace tavirelo::test
