/*
 * Decides which password confirms a new security question and sends the question with it. attach
 * looks for a password left by an earlier step and hides the typing field when there is one; save
 * picks between that and the typed text, and run sends it. A WRONG_PASSWORD refusal drops the
 * remembered password and brings the field back for good. The count of live pages is shared by all
 * instances and decides when the kept password is cleared.
 */
#include "features/auth/security_question_model.h"

#include "data/auth/auth_providers.h"
#include "data/session/session_controller.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/sign_in_flow_state.h"

#include <QtCore/QTimer>
#include <QtQml/QQmlEngine>

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

QVariantMap outcome(const QString& field, const QString& message) {
    return {{u"field"_s, field}, {u"message"_s, message}};
}

// Pages of this step; a page that replaces another (the redirect and the sign-in form both go to it) keeps
// the password.
int livePages = 0;

}  // namespace

SecurityQuestionModel::SecurityQuestionModel(QObject* parent)
    : QObject(parent), questions_(AuthRepository::fallbackQuestions()) {
    ++livePages;
}

SecurityQuestionModel::~SecurityQuestionModel() {
    // The clearing waits for the next turn of the event loop, so a replacing page can be counted
    // first. With old and new page the count goes 2, 1 and the password stays; with one page it
    // goes 1, 0 and is cleared. The timer captures its own pointer because this object is gone by
    // then.
    --livePages;
    // Right after the page has gone: the password typed for this step never outlives it.
    QTimer::singleShot(0, [recent = recent_] {
        if (livePages == 0 && recent) recent->clear();
    });
}

void SecurityQuestionModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "security-question: giao diện chưa được gắn với phạm vi provider";
}

void SecurityQuestionModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    recent_ = scope.notifier(recentPasswordProvider);
    handedOver_ = scope.notifier(sessionControllerProvider)->takePasswordForQuestion();
    // The field is needed only when neither source has a password.
    passwordShown_ = !handedOver_ && !scope.read(recentPasswordProvider);
    // The sign-in that leads here may keep its password only after the redirect has shown the page.
    recentSubscription_ = scope.listen(recentPasswordProvider, [this](const std::optional<QString>& recent) {
        // After a refusal a newly kept password no longer hides the field, so what the user types
        // there stays in use.
        if (recent && passwordShown_ && !refused_) {
            passwordShown_ = false;
            emit changed();
        }
    });
    questionsSubscription_ = scope.listen(
        suggestedQuestionsProvider,
        [this](const AsyncValue<QStringList>& questions) {
            // An empty or failed result leaves the current list in place, so the page still has
            // questions to offer.
            if (questions.hasValue() && !questions.value().isEmpty()) {
                questions_ = questions.value();
                emit changed();
            }
        },
        true);
    emit changed();
}

QCoro::QmlTask SecurityQuestionModel::save(const QString& question, const QString& answer,
                                           const QString& typedPassword) {
    const std::optional<QString> recent = scope_ ? scope_->read(recentPasswordProvider) : std::nullopt;
    const std::optional<QString>& remembered = handedOver_ ? handedOver_ : recent;
    // While the field is shown the typed text wins, even if a password is remembered. Otherwise
    // the handed-over one goes before the recent one.
    const QString password = passwordShown_ || !remembered ? typedPassword : *remembered;
    return run(this, scope_.data(), password, question, answer);
}

// Static, with its texts by value, because the page may go while the request runs. The result is
// still produced then; self is tested before each use after the wait.
QCoro::Task<QVariantMap> SecurityQuestionModel::run(QPointer<SecurityQuestionModel> self, ProviderScope* scope,
                                                    QString password, QString question, QString answer) {
    if (!scope) co_return outcome(QString(), authErrorText({}));
    std::exception_ptr failure;
    try {
        co_await scope->notifier(sessionControllerProvider)->setSecurityQuestion(password, question, answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (self && self->recent_) self->recent_->clear();
        co_return outcome(QString(), QString());
    }
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    if (refusal && refusal->code() == u"WRONG_PASSWORD") {
        if (self) self->forgetPassword();
        co_return outcome(u"password"_s, refusal->message());
    }
    if (refusal && refusal->code() == u"ANSWER_TOO_SHORT") co_return outcome(u"answer"_s, refusal->message());
    co_return outcome(QString(), authErrorText(failure));
}

void SecurityQuestionModel::forgetPassword() {
    if (recent_) recent_->clear();
    // Without this, save would still find the refused password as the remembered one.
    handedOver_.reset();
    refused_ = true;
    passwordShown_ = true;
    emit changed();
}

}  // namespace tavirelo::auth
