#pragma once

// What the configuration gate shows and which run-long services it starts. The gate's view follows this
// model: the splash during the first load of the configuration, the error page when none could be had
// (also while a retry runs), and the page once a configuration is present, for the rest of the run.
//
//     ConfigGateModel { id: gate }
//     Loader { sourceComponent: gate.phase === ConfigGateModel.Page ? page : ... }

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

namespace config {
struct LoadedConfig;
}

class ConfigGateModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY changed)

public:
    enum class Phase { Splash, ErrorPage, Page };
    Q_ENUM(Phase)

    explicit ConfigGateModel(QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    // configErrorDetail of the failure shown, empty before any failure.
    QString errorDetail() const { return errorDetail_; }

    // Follows the configuration and the session of `scope`. A view attaches itself to its engine's scope
    // when it is complete.
    void attach(ProviderScope& scope);

    // Fetches the configuration again; a press while a fetch runs joins it. The error page stays as it is
    // until the fetch ends.
    Q_INVOKABLE void retry();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void showConfig(const AsyncValue<config::LoadedConfig>& state);
    // Creates the services whose conditions now hold; once created they stay for the run.
    void startServices();

    QPointer<ProviderScope> scope_;
    ProviderSubscription config_;
    ProviderSubscription session_;
    ProviderSubscription realtime_;
    ProviderSubscription downloads_;
    ProviderSubscription backgroundPoll_;
    ProviderSubscription systemNotify_;
    Phase phase_ = Phase::Splash;
    QString errorDetail_;
    std::exception_ptr shownError_;
    bool hasConfig_ = false;
    bool signedIn_ = false;
};

}  // namespace tavirelo
