#pragma once

// The few values that must not lie in the plain database (the token pair, the device id), behind one
// small interface. PlatformSecureStore is the program's implementation; tests use their own.

#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::storage {

// Arguments are taken by value: implementations are coroutines that use them after suspending.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The value stored under key, or nothing.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Completes once the value is stored.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Completes once the key is gone; no error when it was absent.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The store could not be read or written. The message is Vietnamese and may be shown to the user.
class SecureStoreException : public Exception {
public:
    using Exception::Exception;
    QString toString() const override { return QStringLiteral("SecureStoreException: ") + message(); }
};

}  // namespace tavirelo::storage
