#pragma once

#include "features/player/apple/presented_player_route.h"

#include <QtCore/QStringList>

namespace tavirelo::test {

// A page stack: pushed routes on top of a page of its own; pop and remove finish a route as a real stack does,
// and so does `systemBack` (the viewer's back gesture).
struct FakeNavigator : player::PlayerNavigator {
    struct Entry {
        std::shared_ptr<player::PresentedPlayerRoute> route;
        std::function<void()> onFinished;
    };
    QList<Entry> stack;
    QStringList log;

    void push(std::shared_ptr<player::PresentedPlayerRoute> route, std::function<void()> onFinished) override {
        log << QStringLiteral("push");
        stack.append({std::move(route), std::move(onFinished)});
    }
    bool isActive(const player::PresentedPlayerRoute& route) const override { return indexOf(route) >= 0; }
    bool isCurrent(const player::PresentedPlayerRoute& route) const override {
        return !stack.isEmpty() && stack.last().route.get() == &route;
    }
    void pop() override {
        log << QStringLiteral("pop");
        finish(int(stack.size()) - 1);
    }
    void removeRoute(const player::PresentedPlayerRoute& route) override {
        log << QStringLiteral("remove");
        finish(indexOf(route));
    }
    void systemBack() { finish(int(stack.size()) - 1); }
    // Another page over the player.
    void pushOther() { stack.append({std::make_shared<player::PresentedPlayerRoute>(player::WinPlayerScreenInputs()), {}}); }

    player::PresentedPlayerRoute* top() const { return stack.isEmpty() ? nullptr : stack.last().route.get(); }

private:
    int indexOf(const player::PresentedPlayerRoute& route) const {
        for (int i = 0; i < stack.size(); ++i)
            if (stack[i].route.get() == &route) return i;
        return -1;
    }
    void finish(int index) {
        if (index < 0) return;
        const Entry entry = stack.takeAt(index);
        if (entry.onFinished) entry.onFinished();
    }
};

}  // namespace tavirelo::test
