// A configuration notifier that gives the configuration a test chose, loaded at once.
#pragma once

#include "core/config/app_config_provider.h"

namespace tavirelo::test {

class FixedConfig : public config::AppConfigNotifier {
public:
    explicit FixedConfig(config::AppConfig config) : config_(std::move(config)) {}
    QCoro::Task<config::LoadedConfig> build(Ref&) override { co_return config::LoadedConfig{config_}; }

private:
    config::AppConfig config_;
};

// No configuration: every load fails as without a network.
class MissingConfig : public config::AppConfigNotifier {
public:
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        throw Exception(QStringLiteral("Không có kết nối mạng"));
        co_return config::LoadedConfig{};
    }
};

}  // namespace tavirelo::test
