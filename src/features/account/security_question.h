#pragma once

// The rules and the call of the security page's question form: which question shows first, what is
// checked on the device, how the service's refusals map onto the form.

#include "features/account/change_password.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <exception>
#include <optional>

class QQuickItem;

namespace tavirelo::account {

// The question the form shows first: a suggestion's index, or -1 with the text of the user's own question
// (empty when there is none to show).
struct QuestionChoice {
    QString customText;
    int index = 0;

    bool operator==(const QuestionChoice&) const = default;
};

// The current question (trimmed) picks the first suggestion equal to it once trimmed, else becomes the
// user's own; without one the first suggestion is shown, or the user's own field when there are none.
QuestionChoice initialQuestionChoice(const std::optional<QString>& question, const QStringList& suggestions);
// Fields "question", "answer" and "current"; lengths count UTF-16 code units, the answer's minimum its
// normalised form (case and tone marks folded).
FormErrors validateSecurityQuestion(const QString& answer, const QString& current, const QString& question);
// WRONG_PASSWORD under "current", ANSWER_TOO_SHORT under "answer", anything else general.
FormErrors securityQuestionErrors(const std::exception_ptr& failure);
// The questions to offer: the service's suggestions, or the built-in ones when it gives none.
QStringList offeredQuestions(const QStringList& suggestions);

// The form's rules and call for views.
class SecurityQuestionActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SecurityQuestion)
    QML_SINGLETON

public:
    using QObject::QObject;

    // {customText, index} for the current question (null or a text) among the questions offered.
    Q_INVOKABLE QVariantMap initialChoice(const QVariant& question, const QStringList& questions) const;
    // The errors to show before anything is sent (FormErrors::toVariant).
    Q_INVOKABLE QVariantMap validate(const QString& answer, const QString& current, const QString& question) const;
    // Sets the question through the session; once saved, the question is fetched again. Resolves with
    // {errors: FormErrors::toVariant, message}: "Đã lưu câu hỏi bí mật." or "" with the errors.
    Q_INVOKABLE QCoro::QmlTask submit(QQuickItem* view, const QString& question, const QString& answer,
                                      const QString& current);
};

}  // namespace tavirelo::account
