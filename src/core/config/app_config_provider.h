#pragma once

#include "core/config/config_providers.h"
#include "core/config/config_repository.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QPromise>

#include <optional>

namespace tavirelo::config {

// Holds the module's one current configuration: the stored copy at once when there is an acceptable one
// (then refreshed in the background), else loading until the first fetch ends. A refresh replaces the
// whole configuration at once; a failed refresh never removes a configuration that is present. At most one
// fetch runs at a time: whoever asks while one runs waits for its result.
class AppConfigNotifier : public AsyncNotifier<LoadedConfig> {
    Q_OBJECT
public:
    QCoro::Task<LoadedConfig> build(Ref& ref) override;

    // Fetches again. With a configuration present it stays in view and is replaced only by a newer one;
    // without one the state turns to loading that keeps the earlier failure (watchers see a retry, not a
    // first load) and ends with the new configuration or the new failure. True when a configuration is
    // present afterwards.
    QCoro::Task<bool> refresh();
    // refresh() for views (the error page's "Thử lại"); resolves with the same answer.
    Q_INVOKABLE QCoro::QmlTask retry() { return refresh(); }

signals:
    // A fetch gave a configuration, also one equal to the configuration held (whose watchers hear nothing).
    void loaded();

private:
    // The fetch in flight, or a new one with `current` as the configuration held now.
    QCoro::Task<LoadedConfig> fetch(std::shared_ptr<ConfigRepository> repository, std::optional<AppConfig> current);
    // Fetches and makes the result the value unless the notifier was rebuilt or disposed meanwhile; an
    // exhausted fetch gives false and changes nothing.
    QCoro::Task<bool> refreshKeepingData(std::shared_ptr<ConfigRepository> repository, AppConfig current);
    // Runs the repository's fetch to its end, forgets it, and hands its result to all who wait.
    QCoro::Task<> settle(QCoro::Task<LoadedConfig> fetch, std::shared_ptr<QPromise<LoadedConfig>> promise);

    std::shared_ptr<QPromise<LoadedConfig>> inFlight_;
};

inline const auto appConfigProvider = AsyncNotifierProvider<AppConfigNotifier>(QStringLiteral("appConfigProvider"));

}  // namespace tavirelo::config
