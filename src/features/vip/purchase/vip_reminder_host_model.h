#pragma once

// The VIP expiry reminder around every page: once per reminder key until sign-out, the reminder of the
// signed-in user's VIP state is put on screen (the phone and desktop overlay, or the TV dialog). The key is
// stored as shown before the user answers, so a reminder never shows twice, even after a kill. Sign-out or
// a session state without a reminder takes it off.
//
//     VipReminderHostModel { id: reminder; paymentsEnabled: …; askSetting: KxLayout.layout === "tv" }
//     Loader { active: reminder.shown … }   // reminder.title, reminder.close()

#include "data/account/vip_status.h"
#include "data/session/session_state.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::vip {

class VipReminderHostModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The TV dialog also asks the app setting "vipReminderDialog"; off, the reminder is neither shown nor
    // marked as shown.
    Q_PROPERTY(bool askSetting MEMBER askSetting_ NOTIFY inputsChanged)
    Q_PROPERTY(bool paymentsEnabled MEMBER paymentsEnabled_ NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "d7", "d3", "d1" or "expired"; empty while nothing is shown.
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(qint64 daysLeft READ daysLeft NOTIFY changed)
    Q_PROPERTY(QVariant expiresAt READ expiresAt NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString expiryLine READ expiryLine NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString nextNote READ nextNote NOTIFY changed)
    Q_PROPERTY(QString tvBody READ tvBody NOTIFY changed)

public:
    explicit VipReminderHostModel(QObject* parent = nullptr);
    ~VipReminderHostModel() override;

    bool shown() const { return stage_.has_value(); }
    QString stageName() const { return stage_ ? vipReminderStageName(*stage_) : QString(); }
    qint64 daysLeft() const { return daysLeft_; }
    QVariant expiresAt() const { return expiresAt_.isValid() ? QVariant(expiresAt_) : QVariant(); }
    QString title() const;
    QString expiryLine() const;
    QString body() const;
    QString nextNote() const;
    QString tvBody() const;

    // Takes the reminder off screen; it stays marked as shown.
    Q_INVOKABLE void close();

    // Works in `scope`; the QML element attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void changed();

private:
    void check(const std::optional<auth::SignedIn>& signedIn);
    QCoro::Task<> showIfDue(VipReminder reminder, VipStatus vip);
    void hide();

    ProviderScope* scope_ = nullptr;
    ProviderSubscription session_;
    bool askSetting_ = false;
    bool paymentsEnabled_ = false;
    std::optional<VipReminderStage> stage_;
    qint64 daysLeft_ = 0;
    QDateTime expiresAt_;
    std::optional<QString> lastKey_;
    LifeGuard life_;
};

}  // namespace tavirelo::vip
