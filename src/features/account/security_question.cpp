/*
 * Runs the security question form from the first question shown to the saved result. The plain
 * functions choose the question, check the fields and map refusals; the QML methods convert their
 * arguments and results, and submit hands the work to a coroutine. That coroutine does not repeat
 * the field checks, so a view that wants them calls validate first. Success and failure resolve
 * with the same two keys, "errors" and "message".
 */
#include "features/account/security_question.h"

#include "data/auth/auth_repository.h"
#include "data/session/session_controller.h"
#include "features/account/account_providers.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/auth_validators.h"
#include "toolkit/scope/provider_scope.h"

#include <QtQuick/QQuickItem>

#include <stdexcept>

namespace tavirelo::account {

using namespace Qt::StringLiterals;
using auth::AuthValidators;

namespace {

QCoro::Task<QVariantMap> saveQuestion(ProviderScope* scope, QString question, QString answer, QString current) {
    std::exception_ptr failure;
    try {
        // Throwing here sends a missing scope down the same path as a refused request, so the view
        // gets a general error.
        if (!scope) throw std::runtime_error("no provider scope");
        // All three arguments are QStrings and their order differs from this function's own, so
        // the compiler would not notice a swap.
        co_await scope->notifier(auth::sessionControllerProvider)->setSecurityQuestion(current, question, answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return QVariantMap{{u"errors"_s, securityQuestionErrors(failure).toVariant()}, {u"message"_s, QString()}};
    // Reached only after a successful save, when the question info held by the provider is out of
    // date.
    scope->invalidate(securityQuestionInfoProvider);
    co_return QVariantMap{{u"errors"_s, FormErrors().toVariant()}, {u"message"_s, u"Đã lưu câu hỏi bí mật."_s}};
}

}  // namespace

QuestionChoice initialQuestionChoice(const std::optional<QString>& question, const QStringList& suggestions) {
    const QString current = question.value_or(QString()).trimmed();
    if (current.isEmpty()) return {QString(), suggestions.isEmpty() ? -1 : 0};
    for (int i = 0; i < suggestions.size(); ++i) {
        // The stored question " B " among "A" and "B" gives index 1 with no custom text, while "C"
        // gives -1 with "C" as custom text.
        if (suggestions[i].trimmed() == current) return {QString(), i};
    }
    return {current, -1};
}

FormErrors validateSecurityQuestion(const QString& answer, const QString& current, const QString& question) {
    FormErrors errors;
    // Each check runs whatever the others found, so all the faulty fields are reported together.
    if (const std::optional<QString> message = AuthValidators::question(question)) errors.fields.insert(u"question"_s, *message);
    if (const std::optional<QString> message = AuthValidators::answer(answer)) errors.fields.insert(u"answer"_s, *message);
    if (const std::optional<QString> message = AuthValidators::currentPassword(current))
        errors.fields.insert(u"current"_s, *message);
    return errors;
}

FormErrors securityQuestionErrors(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    // A failure that is not an API refusal leaves the code empty, matches neither case below and
    // ends as a general error.
    const QString code = refusal ? refusal->code() : QString();
    if (code == u"WRONG_PASSWORD") return {{{u"current"_s, u"Mật khẩu hiện tại không đúng."_s}}, std::nullopt, false};
    if (code == u"ANSWER_TOO_SHORT") return {{{u"answer"_s, u"Câu trả lời cần ít nhất 3 ký tự."_s}}, std::nullopt, false};
    return {{}, auth::authErrorText(failure), false};
}

QStringList offeredQuestions(const QStringList& suggestions) {
    return suggestions.isEmpty() ? auth::AuthRepository::fallbackQuestions() : suggestions;
}

QVariantMap SecurityQuestionActions::initialChoice(const QVariant& question, const QStringList& questions) const {
    // A null from QML becomes nullopt; an empty text would lead to the same choice, since it is
    // blank once trimmed.
    const QuestionChoice choice =
        initialQuestionChoice(question.isNull() ? std::nullopt : std::optional(question.toString()), questions);
    return {{u"customText"_s, choice.customText}, {u"index"_s, choice.index}};
}

QVariantMap SecurityQuestionActions::validate(const QString& answer, const QString& current, const QString& question) const {
    return validateSecurityQuestion(answer, current, question).toVariant();
}

QCoro::QmlTask SecurityQuestionActions::submit(QQuickItem* view, const QString& question, const QString& answer,
                                               const QString& current) {
    return saveQuestion(ProviderScope::ofQmlObject(view), question, answer, current);
}

}  // namespace tavirelo::account
