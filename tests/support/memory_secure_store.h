// A secure store in memory that counts its calls, can fail them, and can hold reads until the test lets
// them go.
#pragma once

#include "core/network/latch.h"
#include "core/storage/secure_store.h"

#include <QtCore/QHash>

namespace tavirelo::test {

class MemorySecureStore final : public storage::SecureStore {
public:
    QHash<QString, QString> values;
    int reads = 0;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
    // While set and closed, reads wait for it.
    std::optional<network::Latch> readGate;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        if (readGate) {
            const network::Latch gate = *readGate;
            co_await gate.wait();
        }
        if (failReads) throw storage::SecureStoreException(QStringLiteral("Không đọc được kho bảo mật."));
        co_return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        if (failWrites) throw storage::SecureStoreException(QStringLiteral("Không ghi được kho bảo mật."));
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        if (failRemoves) throw storage::SecureStoreException(QStringLiteral("Không xóa được kho bảo mật."));
        values.remove(key);
        co_return;
    }
};

}  // namespace tavirelo::test
