#pragma once

// Registration from the sign-in form: creates the account, signs it in on this device and says where a
// refusal belongs on the form.

#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::auth {

struct RegistrationForm {
    QString name;
    QString email;
    QString password;
    QString question;
    QString answer;
};

// Why a registration failed: the text, and the form field it concerns ("email", "password", "answer"), or
// an empty field for the form's general error.
struct RegistrationRefusal {
    QString field;
    QString text;
};

// Registers with the texts as typed (the request trims the name, the e-mail and the question) and adopts
// the new session. None when signed in; never fails.
QCoro::Task<std::optional<RegistrationRefusal>> submitRegistration(ProviderScope& scope, RegistrationForm form);

}  // namespace tavirelo::auth
