// The schedule and rankings pages in the routed application, in a window, against the local stand-in, with
// Vietnam's day fixed on both sides.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/catalog/catalog_providers.h"
#include "features/schedule/follow.h"
#include "features/schedule/schedule_reminders.h"

namespace tavirelo::test {

struct ScheduleStand : LoginScreenStand {
    explicit ScheduleStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
    }
    // The reminders' read-then-write answers the page's script before its engine goes.
    ~ScheduleStand() { settleDatabase(); }

    DevServer& server() { return session.s.server; }
    // Vietnam's wall clock for the program and the stand-in's calendar (call before open()).
    void setVietnamTime(const QDateTime& vietnam) {
        QCOMPARE(server().admin("POST", QStringLiteral("/__admin/schedule"),
                                {{QStringLiteral("today"), vietnam.date().toString(Qt::ISODate)}})
                     .status,
                 200);
        session.s.clock.setNowUtc(QDateTime(vietnam.date(), vietnam.time(), Qt::UTC).addSecs(-7 * 3600));
    }
    // A stored session of the user, which the next open() finds.
    void signIn(const QString& userId) {
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server().mintTokens(userId));
        QVERIFY(pair);
        waitForTask(session.s.tokens->save(*pair));
    }
    void follow(const QString& alias) { waitForTask(schedule::FollowApi(session.s.api).setFollowing(alias, true)); }
    // The schedule's answer, whatever the service would say.
    void serveSchedule(const QJsonObject& answer) {
        server().addFault({{"path", QStringLiteral("/api/v1/schedule")},
                           {"kind", "status"},
                           {"status", 200},
                           {"body", QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))},
                           {"contentType", "application/json"}});
    }
    QStringList storedReminders() { return schedule::decodeSeenKeys(session.get(schedule::kRemindedKey)); }

    QList<QQuickItem*> allNamed(const QString& name) const { return visibleNamedItems(view->contentItem(), name); }
    QStringList textsNamed(const QString& name) const {
        QStringList texts;
        for (QQuickItem* item : allNamed(name)) texts.append(item->property("text").toString());
        return texts;
    }
    QString focusedName() const { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
    // Lays the page out over a few turns of the event loop.
    void settle() {
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
            view->grabWindow();
        }
    }
};

}  // namespace tavirelo::test
