#pragma once

// The input rules of the sign-in, registration, recovery, security-question and account forms: each gives
// the Vietnamese message to show under its field, or none when the text is acceptable. Lengths count UTF-16
// code units; "trimmed" is without white space at both ends.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::auth {

struct AuthValidators {
    static constexpr qsizetype kMaxLogin = 254;
    static constexpr qsizetype kMaxName = 50;
    static constexpr qsizetype kMinPassword = 8;
    static constexpr qsizetype kMaxPassword = 200;
    static constexpr qsizetype kMaxPasswordBytes = 72;  // what the service's password hash reads
    static constexpr qsizetype kMinQuestion = 5;
    static constexpr qsizetype kMaxQuestion = 200;
    static constexpr qsizetype kMinAnswer = 3;
    static constexpr qsizetype kMaxAnswer = 200;

    // An e-mail address or a user name.
    static std::optional<QString> login(const QString& text);
    // Checked trimmed and lower-cased.
    static std::optional<QString> email(const QString& text);
    static std::optional<QString> name(const QString& text);
    // As typed: passwords are never trimmed.
    static std::optional<QString> newPassword(const QString& text);
    // The password in use, asked to confirm an account change.
    static std::optional<QString> currentPassword(const QString& text);
    static std::optional<QString> confirmPassword(const QString& password, const QString& confirmation);
    static std::optional<QString> question(const QString& text);
    static std::optional<QString> answer(const QString& text);
    // The answer without tone marks (combining or precomposed Vietnamese letters), lower-cased, with runs of
    // white space as one space and trimmed; only its length is checked, the answer is sent as typed.
    static QString normalizeAnswer(const QString& text);
};

// The rules for views: `AuthValidators.login(text)` gives the message, or "" when the text is acceptable.
class AuthValidatorsForViews : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthValidators)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString login(const QString& text) const { return AuthValidators::login(text).value_or(QString()); }
    Q_INVOKABLE QString email(const QString& text) const { return AuthValidators::email(text).value_or(QString()); }
    Q_INVOKABLE QString name(const QString& text) const { return AuthValidators::name(text).value_or(QString()); }
    Q_INVOKABLE QString newPassword(const QString& text) const {
        return AuthValidators::newPassword(text).value_or(QString());
    }
    Q_INVOKABLE QString currentPassword(const QString& text) const {
        return AuthValidators::currentPassword(text).value_or(QString());
    }
    Q_INVOKABLE QString confirmPassword(const QString& password, const QString& confirmation) const {
        return AuthValidators::confirmPassword(password, confirmation).value_or(QString());
    }
    Q_INVOKABLE QString question(const QString& text) const {
        return AuthValidators::question(text).value_or(QString());
    }
    Q_INVOKABLE QString answer(const QString& text) const { return AuthValidators::answer(text).value_or(QString()); }
};

}  // namespace tavirelo::auth
