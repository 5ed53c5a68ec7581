#pragma once

// The TV sign-in by code for views: a TvLoginController over the engine's scope, started when the
// element is complete and disposed with it, with its state as texts and a countdown that moves once a
// second while a code is shown.
//
//     TvLoginModel {
//         id: login
//         onSignedIn: router.go("/")
//     }
//     KxText { text: login.codeDisplay; Accessible.name: login.codeSpoken }
//     KxText { text: "Mã đổi sau " + login.countdown }
//     TvQrBox { data: login.qrData }
//     KxTvButton { label: "Thử lại"; action: () => login.retry(); visible: login.phase === "error" }

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tavirelo::tv {

class TvLoginController;
class TvScheduler;
class TvTask;

class TvLoginModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // "loading", "waiting", "signingIn", "done" or "error".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)  // "" while none is shown
    Q_PROPERTY(QString codeDisplay READ codeDisplay NOTIFY changed)
    Q_PROPERTY(QString codeSpoken READ codeSpoken NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool retrying READ retrying NOTIFY changed)
    // The words for a failed code request; "" outside phase error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool networkError READ networkError NOTIFY changed)
    // The QR code's text for the code on screen; "" while none is shown.
    Q_PROPERTY(QString qrData READ qrData NOTIFY changed)

public:
    explicit TvLoginModel(QObject* parent = nullptr);
    ~TvLoginModel() override;

    // Starts over the scope's code API, adopter and scheduler. A view attaches itself to its engine's
    // scope when it is complete.
    void attach(ProviderScope& scope);

    QString phase() const;
    QString code() const;
    QString codeDisplay() const;
    QString codeSpoken() const;
    QString countdown() const;
    QString notice() const;
    bool retrying() const;
    QString errorText() const;
    bool networkError() const;
    QString qrData() const { return qrData_; }

    Q_INVOKABLE void retry();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    // The approved session is the current one now.
    void signedIn();

private:
    void tick();

    std::function<QString()> apiBase_;
    TvScheduler* scheduler_ = nullptr;
    std::unique_ptr<TvLoginController> controller_;
    std::unique_ptr<TvTask> tick_;
    QString qrData_;
};

}  // namespace tavirelo::tv
