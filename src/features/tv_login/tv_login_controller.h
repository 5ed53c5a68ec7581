#pragma once

// Drives the TV's sign-in by code: asks for a code, shows it for its lifetime (at most 10 minutes) and
// replaces it then, polls it until a phone or computer approves it, backs off on failures, and adopts the
// approved session. Everything runs on the UI thread; a generation counter makes every timer and answer of
// an earlier code harmless.
//
//     TvLoginController login(*adopter, *api, [](const auth::SignedIn&) { goHome(); }, *scheduler);
//     QObject::connect(&login, &TvLoginController::changed, view, &View::update);
//     login.start();

#include "core/network/api_exception.h"
#include "data/session/session_state.h"
#include "features/tv_login/tv_code_api.h"
#include "features/tv_login/tv_scheduler.h"
#include "features/tv_login/tv_session_adopter.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::tv {

enum class TvLoginPhase { loading, waiting, signingIn, done, error };

struct TvLoginState {
    TvLoginPhase phase = TvLoginPhase::loading;
    std::optional<QString> code;         // the code on screen
    std::optional<QDateTime> expiresAt;  // when the TV replaces the code (UTC)
    bool retrying = false;               // polls fail for connection or server trouble
    std::optional<network::ApiException> error;  // only in phase error
    std::optional<QString> notice;       // why the code was just replaced
};

// The wait before the next code request after `failures` failed ones in a row; none: the user retries.
std::optional<std::chrono::milliseconds> createRetryDelay(const network::ApiException& error, int failures);
// The wait before the next poll after `failures` failed ones in a row.
std::chrono::milliseconds pollRetryDelay(const network::ApiException& error, std::chrono::milliseconds pollInterval,
                                         int failures);

class TvLoginController : public QObject {
    Q_OBJECT
public:
    using SignedInCallback = std::function<void(const auth::SignedIn&)>;

    // The collaborators outlive the controller.
    TvLoginController(TvSessionAdopter& adopter, TvCodeApi& api, SignedInCallback onSignedIn, TvScheduler& scheduler,
                      QObject* parent = nullptr);
    ~TvLoginController() override;

    const TvLoginState& state() const { return state_; }
    // From now to the state's expiry; zero without one; negative once past.
    std::chrono::milliseconds remaining() const;

    // The first call asks for a code; later ones do nothing.
    void start();
    // Asks for a new code, unless disposed or adopting an approval.
    void retry();
    // Stops for good: timers cancelled, nothing published, listeners released.
    void dispose();

signals:
    void changed();

private:
    void requestCode(std::optional<QString> notice);
    QCoro::Task<> receiveTicket(quint64 generation, std::optional<QString> notice);
    void schedulePoll(std::chrono::milliseconds delay);
    void poll();
    QCoro::Task<> receivePoll(quint64 generation, TvCodeTicket ticket);
    void onPollError(const network::ApiException& error, const TvCodeTicket& ticket);
    void accept(QJsonObject answer);
    QCoro::Task<> adopt(QJsonObject answer);
    void setRetrying(bool retrying);
    void cancelTimers();
    void publish(TvLoginState next);
    bool disposed() const { return life_.isDisposed(); }

    TvSessionAdopter* adopter_;
    TvCodeApi* api_;
    SignedInCallback onSignedIn_;
    TvScheduler* scheduler_;

    TvLoginState state_;
    std::optional<TvCodeTicket> ticket_;
    std::unique_ptr<TvTask> pollTask_;
    std::unique_ptr<TvTask> refreshTask_;
    std::unique_ptr<TvTask> retryTask_;
    quint64 generation_ = 0;
    bool started_ = false;
    bool polling_ = false;
    bool accepting_ = false;
    int pollFailures_ = 0;
    int createFailures_ = 0;
    LifeGuard life_;
};

}  // namespace tavirelo::tv
