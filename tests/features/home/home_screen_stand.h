// The home page in the routed application, in a window, over a session against the local stand-in, with
// the QML warnings of the run collected.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/donations/donate_progress_provider.h"
#include "features/home/home_providers.h"
#include "qml_warnings.h"

#include <QtCore/QStringList>

namespace tavirelo::test {

struct HomeScreenStand : LoginScreenStand {
    // The posters come from the stand-in over the program's own TLS trust, which holds the build's roots.
    explicit HomeScreenStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {}

    static inline const QString kHome = QStringLiteral("/api/v1/home");

    DevServer& server() { return session.s.server; }
    // Signs a fixture viewer in before the page opens, as a start with stored tokens does.
    void signedInAs(const char* userId) {
        const std::optional<network::TokenPair> pair =
            network::TokenPair::fromApi(server().mintTokens(QString::fromLatin1(userId)));
        waitForTask(session.s.tokens->save(*pair));
    }
    // Opens "/" and waits until the feed is shown.
    void openHome(QSize size) {
        open(QStringLiteral("/"), size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY2(find(QStringLiteral("home-list")), qPrintable(feedState()));
    }
    // What the page waits for, when it does not come.
    QString feedState() {
        const AsyncValue<Cached<HomeData>> feed = scope->read(homeProvider);
        return QStringLiteral("home requests %1, loading %2, value %3, error %4")
            .arg(server().requestCount(kHome))
            .arg(feed.isLoading())
            .arg(feed.hasValue())
            .arg(feed.hasError() ? feed.errorText() : QString());
    }
    int shownCount(const QString& prefix) const { return countShown(view->contentItem(), prefix); }
    static int shownIn(QQuickItem* item, const QString& prefix) { return item ? countShown(item, prefix) : 0; }
    bool showsText(const QString& text) const { return showsText(view->contentItem(), text); }

private:
    static int countShown(QQuickItem* item, const QString& prefix) {
        if (!item->isVisible()) return 0;
        int count = item->objectName().startsWith(prefix) ? 1 : 0;
        for (QQuickItem* child : item->childItems()) count += countShown(child, prefix);
        return count;
    }
    static bool showsText(QQuickItem* item, const QString& text) {
        if (!item->isVisible()) return false;
        if (item->property("text").toString() == text) return true;
        for (QQuickItem* child : item->childItems()) {
            if (showsText(child, text)) return true;
        }
        return false;
    }
};

}  // namespace tavirelo::test
