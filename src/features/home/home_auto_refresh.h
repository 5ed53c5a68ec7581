#pragma once

// The home page's automatic refresh: every 600 s and whenever the application comes back to the
// foreground it checks the feed, and refreshes it when its last fresh fetch is at least 300 s old. A feed
// served from the stored copy never counts as fresh, so each check tries the network again.
//
//     HomeAutoRefresh { anchors.fill: parent; LayoutSwitch { ... } }   // runs while the home page is shown

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <memory>

namespace tavirelo {
class Timer;
}

namespace tavirelo::home {

inline constexpr std::chrono::seconds kAutoRefreshInterval{600};

// The rule on a scope, started by the view that shows the home page and stopped with it.
class HomeAutoRefreshPolicy : public QObject {
    Q_OBJECT
public:
    explicit HomeAutoRefreshPolicy(ProviderScope& scope, QObject* parent = nullptr);
    ~HomeAutoRefreshPolicy() override;

    // Starts the timer and follows the feed; a fresh feed already on screen counts as fetched now.
    void start();
    // The application came back to the foreground.
    void resume() { check(); }
    bool refreshing() const { return refreshing_; }

private:
    void check();
    void markWhenFresh();

    QPointer<ProviderScope> scope_;
    Timer* timer_ = nullptr;
    ProviderSubscription feed_;
    bool refreshing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Shows its children unchanged and runs the policy on the scope of its engine while it is in a window.
class HomeAutoRefresh : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HomeAutoRefresh(QQuickItem* parent = nullptr);
    ~HomeAutoRefresh() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    std::unique_ptr<HomeAutoRefreshPolicy> policy_;
};

}  // namespace tavirelo::home
