#pragma once

// Turns the approved poll answer of a TV sign-in into the session of this TV: stores its tokens and hands
// the session to the session controller.

#include "core/network/api_providers.h"
#include "core/network/token_store.h"
#include "data/auth/auth_records.h"
#include "data/session/session_state.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>

#include <functional>
#include <memory>

namespace tavirelo::tv {

class TvSessionAdopter {
public:
    // Makes a session whose tokens are saved the current one (the session controller's adopt).
    using Adopt = std::function<QCoro::Task<auth::SignedIn>(auth::AuthSession)>;

    TvSessionAdopter(std::shared_ptr<network::TokenStore> tokens, Adopt adopt)
        : tokens_(std::move(tokens)), adopt_(std::move(adopt)) {}

    // Reads the answer as a sign-in answer (BAD_RESPONSE "Phản hồi đăng nhập không hợp lệ." without both
    // tokens), saves its tokens and adopts it. When saving or adopting fails, the tokens it saved are
    // cleared again, unless a newer pair replaced them meanwhile, and the failure is passed on.
    QCoro::Task<auth::SignedIn> call(QJsonObject answer);

private:
    std::shared_ptr<network::TokenStore> tokens_;
    Adopt adopt_;
};

// Adopts through the scope's session controller, read at the time of the call.
std::unique_ptr<TvSessionAdopter> buildTvSessionAdopter(Ref& ref);
inline const auto tvSessionAdopterProvider = Provider<TvSessionAdopter*>("tvSessionAdopterProvider", buildTvSessionAdopter);

}  // namespace tavirelo::tv
