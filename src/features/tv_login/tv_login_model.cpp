/*
 * Puts a TvLoginController behind QML properties: attach builds it from the scope, and from then
 * on each of its changes refreshes the QR text and emits changed, upon which views read the
 * getters again. Apart from the stored QR text, the getters take their values from the controller
 * at call time, and give the loading phase, empty texts or a zero countdown until attach has run.
 */
#include "features/tv_login/tv_login_model.h"

#include "core/network/api_providers.h"
#include "features/tv_login/tv_login_controller.h"
#include "features/tv_login/tv_login_texts.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace tavirelo::tv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

TvLoginModel::TvLoginModel(QObject* parent) : QObject(parent) {}

TvLoginModel::~TvLoginModel() = default;

void TvLoginModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "tv_login: giao diện chưa được gắn với phạm vi provider";
}

void TvLoginModel::attach(ProviderScope& scope) {
    apiBase_ = scope.read(network::apiBaseResolverProvider);
    scheduler_ = scope.read(tvSchedulerProvider);
    controller_ = std::make_unique<TvLoginController>(
        *scope.read(tvSessionAdopterProvider), *scope.read(tvCodeApiProvider), [this](const auth::SignedIn&) { emit signedIn(); },
        *scheduler_);
    // Connected before start, so that changes published during start already reach the views. The
    // QR text is renewed before changed is emitted, so a view never pairs a new code with the old
    // QR text.
    connect(controller_.get(), &TvLoginController::changed, this, [this] {
        const std::optional<QString>& code = controller_->state().code;
        qrData_ = code ? tvLoginQrData(apiBase_(), *code) : QString();
        emit changed();
    });
    controller_->start();
    tick_ = scheduler_->after(1s, [this] { tick(); });
}

// A scheduler task fires once, so each tick books the next in every phase; changed is emitted only
// while waiting, when the countdown moves without a change from the controller.
void TvLoginModel::tick() {
    if (controller_->state().phase == TvLoginPhase::waiting) emit changed();
    tick_ = scheduler_->after(1s, [this] { tick(); });
}

QString TvLoginModel::phase() const {
    switch (controller_ ? controller_->state().phase : TvLoginPhase::loading) {
    case TvLoginPhase::loading: return u"loading"_s;
    case TvLoginPhase::waiting: return u"waiting"_s;
    case TvLoginPhase::signingIn: return u"signingIn"_s;
    case TvLoginPhase::done: return u"done"_s;
    case TvLoginPhase::error: return u"error"_s;
    }
    return {};
}

QString TvLoginModel::code() const {
    return controller_ ? controller_->state().code.value_or(QString()) : QString();
}

QString TvLoginModel::codeDisplay() const {
    return formatTvCodeDisplay(code());
}

QString TvLoginModel::codeSpoken() const {
    // tvCodeSpoken puts its prefix before an empty code too, so emptiness is checked first.
    return code().isEmpty() ? QString() : tvCodeSpoken(code());
}

QString TvLoginModel::countdown() const {
    return formatTvCountdown(controller_ ? controller_->remaining() : 0ms);
}

QString TvLoginModel::notice() const {
    return controller_ ? controller_->state().notice.value_or(QString()) : QString();
}

bool TvLoginModel::retrying() const {
    return controller_ && controller_->state().retrying;
}

QString TvLoginModel::errorText() const {
    // Outside phase error there is usually no error, and the message function would answer that
    // with a request to try again.
    if (!controller_ || controller_->state().phase != TvLoginPhase::error) return {};
    return tvLoginErrorMessage(controller_->state().error);
}

bool TvLoginModel::networkError() const {
    return controller_ && controller_->state().error && controller_->state().error->isNetwork();
}

void TvLoginModel::retry() {
    if (controller_) controller_->retry();
}

}  // namespace tavirelo::tv
