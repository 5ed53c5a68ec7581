// A SecureStore in memory for tests, with failures to switch on, counting what it was asked.
#pragma once

#include "core/storage/secure_store.h"

#include <QtCore/QMap>

namespace tavirelo::test {

class MemorySecureStore final : public storage::SecureStore {
public:
    QMap<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        if (failReads) throw storage::SecureStoreException(QStringLiteral("Failure on CryptUnprotectData()"));
        co_return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        ++writes;
        if (failWrites) throw storage::SecureStoreException(QStringLiteral("Access is denied."));
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        if (failWrites) throw storage::SecureStoreException(QStringLiteral("Access is denied."));
        values.remove(key);
        co_return;
    }
};

}  // namespace tavirelo::test
