/*
 * Tells resumed work whether it is still wanted by comparing a token's copy of the generation with
 * the shared counter; tokens co-own that state, so it outlives the guard.
 */
#include "toolkit/async/life_guard.h"

namespace tavirelo {

AliveToken::AliveToken(std::shared_ptr<const State> state, bool tracksGeneration)
    : state_(std::move(state)), generation_(state_->generation), tracksGeneration_(tracksGeneration) {}

bool AliveToken::isAlive() const {
    return state_ && state_->alive && (!tracksGeneration_ || state_->generation == generation_);
}

LifeGuard::LifeGuard() : state_(std::make_shared<AliveToken::State>()) {}

LifeGuard::~LifeGuard() { dispose(); }

AliveToken LifeGuard::alive() const { return AliveToken(state_, false); }

AliveToken LifeGuard::ticket() const { return AliveToken(state_, true); }

AliveToken LifeGuard::next() {
    // From generation 4 this moves to 5, and the returned ticket holds 5 while older ones still
    // hold 4.
    invalidate();
    return ticket();
}

void LifeGuard::invalidate() { ++state_->generation; }

void LifeGuard::dispose() {
    state_->alive = false;
    ++state_->generation;
}

}  // namespace tavirelo
