// A session controller whose state the test sets, for views and rules that only watch the session.
#pragma once

#include "data/session/session_controller.h"

namespace tavirelo::test {

class FakeSession : public auth::SessionController {
public:
    explicit FakeSession(auth::SessionState initial = auth::SignedOut{}) : initial_(std::move(initial)) {}
    QCoro::Task<auth::SessionState> build(Ref&) override { co_return initial_; }
    void set(auth::SessionState next) { setState(AsyncValue<auth::SessionState>::data(std::move(next))); }

private:
    auth::SessionState initial_;
};

}  // namespace tavirelo::test
