// The VIP reminder's host in a window over a session the test sets and a database of its own, as the app
// wraps its pages; on the TV over the stand-in's payments with a scheduler the test moves.
#pragma once

#include "../../data/session/fake_session.h"
#include "../tv_login/fake_tv_scheduler.h"
#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/settings/app_settings.h"
#include "data/account/vip_reminder_store.h"
#include "fixed_config.h"
#include "data/payments/payment_repository.h"
#include "features/vip/purchase/pending_payment.h"
#include "kept_database.h"
#include "snippet_view.h"
#include "stand_in_api.h"
#include "task_wait.h"
#include "visible_item.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace tavirelo::test {

using namespace Qt::Literals::StringLiterals;


// Puts the reminder host around a plain page in a real window and lets a test steer everything it
// depends on. ReminderStand replaces the session, database, configuration, device kind and router
// through provider overrides; a test then changes the session and reads the visible items or the
// stored keys. TvReminderStand builds on it, adding the payment service, a hand-driven scheduler
// and a recorder of VIP refreshes. In both structs the part holding the view is declared last, so
// it is destroyed before the objects it points to.
inline const QByteArray kReminderHost = R"(
import QtQuick
import Tavirelo
VipReminderHost {
    page: Component { Rectangle { objectName: "the-page"; color: "#203040" } }
}
)";

// The defaults describe a reminder that shows: stage, key and banner flag are all set. daysLeft is
// independent of the stage, so d3 comes with 2 days unless a test says otherwise.
inline auth::SignedIn remindedUser(const QString& key, VipReminderStage stage, qint64 daysLeft = 2) {
    auth::SignedIn state;
    state.user.id = u"65f1c2a9e4b0a1d2c3f40004"_s;
    // The expired stage is the one in which the user no longer has VIP.
    state.vip.isVip = stage != VipReminderStage::expired;
    state.vip.daysLeft = daysLeft;
    state.vip.expiresAt = QDateTime(QDate(2026, 3, 1), QTime(1, 5), Qt::UTC);  // 08:05 in Hồ Chí Minh City
    state.vip.reminder.stage = stage;
    state.vip.reminder.key = key;
    state.vip.reminder.showBanner = true;
    return state;
}

// One run of the app's views over a device's database.
struct ReminderStand {
    db::AppDatabase* database;
    // Null until the provider first creates the session; the override below fills it in, so it is
    // usable once the view has been built.
    FakeSession* session = nullptr;
    // A route for the start page and one for the buy page, the only place the reminder leads to.
    router::Router router{{router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
                           router::Route{.path = u"/mua-vip"_s, .screen = u"BuyVipScreen"_s}}};
    std::unique_ptr<SnippetView> view;

    ReminderStand(db::AppDatabase* database, auth::SessionState initial, bool payments = true,
          layout::DeviceKind kind = layout::DeviceKind::handheld, QSizeF size = {400, 800},
          std::vector<ProviderOverride> extra = {})
        : database(database) {
        // The location is set before the view exists, so the host starts on a page and the buy
        // page has something to lie on.
        router.go(u"/"_s);
        config::AppConfig config;
        config.features.payments = payments;
        std::vector<ProviderOverride> overrides{auth::sessionControllerProvider.overrideWith([this, initial] {
                                                    // The lambda keeps `this`, so a stand must stay at
                                                    // its address for as long as its view lives.
                                                    session = new FakeSession(initial);
                                                    return session;
                                                }),
                                                db::appDatabaseProvider.overrideWithValue(database),
                                                config::appConfigProvider.overrideWith([config] { return new FixedConfig(config); }),
                                                layout::deviceKindProvider.overrideWithValue(kind),
                                                routerProvider.overrideWithValue(&router)};
        // The caller's overrides, such as the TV's, join the common ones before the view is made,
        // since the list is handed over to it.
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        view = std::make_unique<SnippetView>(kReminderHost, SnippetOptions{size, std::move(overrides), true});
        // Keys and focus go to the active window only.
        view->window().requestActivate();
        QTest::qWaitForWindowActive(&view->window());
    }

    // Returns null when no visible item has the name, so the result serves both as a condition and
    // as the item.
    QQuickItem* shown(const QString& name) { return findVisibleItem(view->window().contentItem(), name); }
    QString focused() {
        QQuickItem* item = view->window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // A missing item gives an empty string, the same as an item with no text; use shown() to tell
    // them apart.
    QString text(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    QStringList stored() {
        // Reads through a store of its own, so the answer is what the database holds and not what
        // the host remembers. A set has no order, hence the sort.
        VipReminderStore store(*database);
        const QSet<QString> keys = waitForTask(store.shownKeys());
        QStringList list(keys.begin(), keys.end());
        list.sort();
        return list;
    }
    void click(const QString& name) { view->click(name); }
};

// The TV dialog over the stand-in's payments, its timers on a scheduler the test moves, the VIP refresh
// recorded.
struct TvReminderStand {
    StandInApi api;
    FakeTvScheduler scheduler;
    QList<std::optional<VipStatus>> refreshed;
    std::unique_ptr<ReminderStand> stand;

    explicit TvReminderStand(bool payments = true, db::AppDatabase* database = keepNewDatabase()) {
        // The same user id as in remindedUser(), so the service and the session speak of one
        // account.
        api.signIn(u"65f1c2a9e4b0a1d2c3f40004"_s);
        // Records what the payment flow passes on and hands it straight back, so no VIP request is
        // made and tests can count the refreshes.
        const vip::VipRefresher refresh = [this](std::optional<VipStatus> fresh) -> QCoro::Task<std::optional<VipStatus>> {
            refreshed.append(fresh);
            co_return fresh;
        };
        stand = std::make_unique<ReminderStand>(database, remindedUser(u"vip-tv-d3"_s, VipReminderStage::d3), payments, layout::DeviceKind::tv,
                                        QSizeF(1280, 720),
                                        std::vector<ProviderOverride>{network::apiClientProvider.overrideWithValue(&api.api),
                                                                      tv::tvSchedulerProvider.overrideWithValue(&scheduler),
                                                                      vip::vipRefresherProvider.overrideWithValue(refresh)});
    }
    // Counts the orders that reached the service, not those the dialog meant to make.
    int creates() { return api.server.requestCount(u"/api/v1/payments/create"_s, "POST"); }
};


}  // namespace tavirelo::test
