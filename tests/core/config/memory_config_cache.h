#pragma once

// A configuration cache in memory for tests, which can be told to fail its reads or writes.

#include "core/config/config_cache.h"

#include <stdexcept>

namespace tavirelo::test {

class MemoryConfigCache final : public config::ConfigCache {
public:
    std::optional<QString> stored;
    bool failReads = false;
    bool failWrites = false;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read() override {
        if (failReads)
            throw std::runtime_error("database unavailable");
        co_return stored;
    }

    QCoro::Task<> write(QString envelope) override {
        ++writes;
        if (failWrites)
            throw std::runtime_error("disk full");
        stored = std::move(envelope);
        co_return;
    }
};

}  // namespace tavirelo::test
