#pragma once

#include <QtCore/QtGlobal>

#include <memory>

namespace tavirelo {

// Liveness checks for coroutines. After every co_await a coroutine must make sure that its owner still lives
// and that its work is still current before it touches any state:
//
//     auto ticket = life_.next();            // this load supersedes every earlier one
//     auto page = co_await repository->fetch(n);
//     if (!ticket) co_return;                // owner destroyed, disposed or a newer load started
//
// Tokens hold no pointer to the owner, so checking one after the owner is gone is safe.
class AliveToken {
public:
    AliveToken() = default;  // never alive

    bool isAlive() const;
    explicit operator bool() const { return isAlive(); }

private:
    friend class LifeGuard;
    struct State {
        bool alive = true;
        quint64 generation = 0;
    };
    AliveToken(std::shared_ptr<const State> state, bool tracksGeneration);

    std::shared_ptr<const State> state_;
    quint64 generation_ = 0;
    bool tracksGeneration_ = false;
};

// Held by value by the owner (a member); its destruction makes every token it gave out stale.
class LifeGuard {
public:
    LifeGuard();
    ~LifeGuard();
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    // Alive as long as the guard lives and dispose() has not been called; ignores generations.
    AliveToken alive() const;
    // Alive as long as alive() and no later next() or invalidate() happened.
    AliveToken ticket() const;
    // Starts a new generation and gives its ticket: the tickets of earlier generations go stale.
    AliveToken next();
    // Makes every ticket handed out so far stale (a rebuild, a cancel); alive() tokens stay alive.
    void invalidate();
    // Makes every token stale for good, as destruction does (an explicit dispose before the destructor).
    void dispose();

    bool isDisposed() const { return !state_->alive; }
    quint64 generation() const { return state_->generation; }

private:
    std::shared_ptr<AliveToken::State> state_;
};

}  // namespace tavirelo
