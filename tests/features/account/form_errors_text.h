// The account forms' errors as one text to compare, and errors of fields only.
#pragma once

#include "features/account/change_password.h"

#include <QtCore/QStringList>

namespace tavirelo::test {

inline account::FormErrors fieldErrors(QMap<QString, QString> fields) { return {std::move(fields), std::nullopt, false}; }

inline QString describe(const account::FormErrors& errors) {
    QStringList parts;
    for (auto it = errors.fields.cbegin(); it != errors.fields.cend(); ++it)
        parts << it.key() + QStringLiteral(": ") + it.value();
    if (errors.general) parts << QStringLiteral("general: ") + *errors.general;
    if (errors.signInAgain) parts << QStringLiteral("sign in again");
    return parts.join(u'\n');
}

}  // namespace tavirelo::test
