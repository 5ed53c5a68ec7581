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

}  // namespace tavirelo::test
