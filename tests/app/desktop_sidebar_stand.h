// The routed application at 1280 × 720, signed in, with every desktop destination offered: a window shorter
// than the sidebar's rows together.
#pragma once

#include "../features/auth/login_screen_stand.h"

namespace tavirelo::test {

struct DesktopSidebarStand : LoginScreenStand {
    // In the order the sidebar lists them.
    static inline const QStringList kDestinations{
        QStringLiteral("home"),      QStringLiteral("genres"),        QStringLiteral("schedule"),
        QStringLiteral("ranking"),   QStringLiteral("treasure"),      QStringLiteral("freeHd"),
        QStringLiteral("stories"),   QStringLiteral("notifications"), QStringLiteral("favorites"),
        QStringLiteral("history"),   QStringLiteral("downloads"),     QStringLiteral("account")};

    DesktopSidebarStand() {
        config.features.shop = true;
        const QString email = session.s.newAccount();
        waitForTask(session.s.auth.login(email, AuthStand::kPassword));
        open(QStringLiteral("/"), {1280, 720});
    }
    QQuickItem* row(const QString& id) const { return find(QStringLiteral("kx-sidebar-item-") + id); }
    bool selected(const QString& id) const { return row(id) && row(id)->property("selected").toBool(); }
    // The row lies whole in the part of the window where rows show: the rows' scrolling area, within the window.
    bool inView(const QString& id) const {
        QQuickItem* item = row(id);
        QQuickItem* rows = find(QStringLiteral("kx-sidebar-items"));
        if (!item || !rows) return false;
        const QRectF shown = rows->mapRectToScene(rows->boundingRect()) & QRectF(QPointF(0, 0), view->size());
        return shown.contains(item->mapRectToScene(item->boundingRect()));
    }
};

}  // namespace tavirelo::test
