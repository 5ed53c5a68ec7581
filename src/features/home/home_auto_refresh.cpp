/*
 * Keeps the home feed current by checking its age on a timer and whenever the application becomes
 * active. The QML item creates one policy when it enters a window that has a scope, and the
 * window's first swapped frame then starts it. From then on the feed listener records fetch times,
 * while the check compares the recorded time with the clock and runs a detached refresh. That
 * refresh can outlive the policy, so it carries a weak token and looks at it before touching the
 * policy again.
 */
#include "features/home/home_auto_refresh.h"

#include "data/catalog/catalog_providers.h"
#include "features/home/home_feed.h"
#include "features/home/home_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

namespace tavirelo::home {

namespace {

bool isFreshFeed(const AsyncValue<Cached<HomeData>>& feed) {
    return feed.hasValue() && !feed.isLoading() && !feed.hasError() && !feed.value().fromCache;
}

}  // namespace

HomeAutoRefreshPolicy::HomeAutoRefreshPolicy(ProviderScope& scope, QObject* parent) : QObject(parent), scope_(&scope) {}

HomeAutoRefreshPolicy::~HomeAutoRefreshPolicy() {
    *alive_ = false;
    if (timer_) timer_->dispose();
}

void HomeAutoRefreshPolicy::start() {
    // A second call finds the timer and leaves, so there is one timer and one subscription.
    if (!scope_ || timer_) return;
    timer_ = scope_->read(timerFactoryProvider)->createTimer();
    connect(timer_, &Timer::timeout, this, &HomeAutoRefreshPolicy::check);
    timer_->start(kAutoRefreshInterval);
    feed_ = scope_->listen(homeProvider, [this](const AsyncValue<Cached<HomeData>>& next) {
        if (isFreshFeed(next)) scope_->notifier(homeFetchedAtProvider)->markFetched();
    });
    markWhenFresh();
}

void HomeAutoRefreshPolicy::markWhenFresh() {
    // A time already recorded stays, so an older feed does not look newly fetched.
    if (isFreshFeed(scope_->read(homeProvider)) && !scope_->read(homeFetchedAtProvider)) {
        scope_->notifier(homeFetchedAtProvider)->markFetched();
    }
}

void HomeAutoRefreshPolicy::check() {
    if (!scope_ || refreshing_) return;
    // A load begun elsewhere counts as well, so the check does not start a second one over it.
    if (scope_->read(homeProvider).isLoading()) return;
    if (!homeIsStale(scope_->read(homeFetchedAtProvider), scope_->read(clockProvider)->nowUtc())) return;
    refreshing_ = true;
    const std::weak_ptr<bool> alive = alive_;
    // The lambda captures nothing: its parameters live in the coroutine's frame, whereas captures
    // would die with the temporary lambda at the first suspension.
    runDetached([](QCoro::Task<> refresh, HomeAutoRefreshPolicy* self, std::weak_ptr<bool> alive) -> QCoro::Task<> {
        co_await std::move(refresh);
        if (alive.lock()) self->refreshing_ = false;
    }(refreshHome(*scope_, [alive] { return !alive.expired(); }), this, alive));
}

HomeAutoRefresh::HomeAutoRefresh(QQuickItem* parent) : QQuickItem(parent) {}

HomeAutoRefresh::~HomeAutoRefresh() = default;

void HomeAutoRefresh::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || policy_ || !value.window) return;
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!scope) return;
    policy_ = std::make_unique<HomeAutoRefreshPolicy>(*scope);
    HomeAutoRefreshPolicy* policy = policy_.get();
    // With the policy as receiver, the connection ends when it is destroyed, so the raw pointer
    // cannot dangle.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, policy, [policy](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) policy->resume();
    });
    // The feed already on screen counts once the first frame of the page is out.
    connect(value.window, &QQuickWindow::frameSwapped, policy, [policy] { policy->start(); },
            Qt::SingleShotConnection);
}

}  // namespace tavirelo::home
