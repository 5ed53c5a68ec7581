#pragma once

// One visit of the donation page (or its TV view): the fund chosen, the amount, the order created and its
// status poll, apart from the views so that the rules run without QML.
//
//     DonateFlow { id: flow; progress: fund.hasValue ? fund.value : null; onThanked: amount => ... }
//     flow.create()          // a QR order for the typed amount (TV: the chosen chip), polled until it ends
//
// Every answer is dropped once the flow is gone; the poll (every `pollMs`) runs one status request at a
// time, ignores failures and ends when the order is paid, cancelled or expired, or on changeAmount().

#include "data/donations/donation.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {
class Timer;
}

namespace tavirelo::donate {

class DonateFlow : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The fund as last read (a DonateProgress), or null before the first; anything else keeps the last.
    Q_PROPERTY(QVariant progress READ progressValue WRITE setProgress NOTIFY changed)
    // The TV view: amounts come from chips and the fund-missing text is the short one.
    Q_PROPERTY(bool tv MEMBER tv_ NOTIFY changed)
    Q_PROPERTY(int pollMs MEMBER pollMs_ NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariant chosenGoal READ chosenGoalValue NOTIFY changed)
    Q_PROPERTY(QString chosenGoalName READ chosenGoalName NOTIFY changed)
    // The order whose QR code shows (a DonateCreateResult), or null.
    Q_PROPERTY(QVariant order READ orderValue NOTIFY changed)
    // The linh thạch of a paid donation until clearThanks(), or null.
    Q_PROPERTY(QVariant thanks READ thanksValue NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)
    Q_PROPERTY(QVariantList amountOptions READ amountOptions NOTIFY changed)
    Q_PROPERTY(qint64 effectiveAmount READ effectiveAmount NOTIFY changed)
    Q_PROPERTY(QString rewardText READ rewardText NOTIFY changed)

public:
    explicit DonateFlow(QObject* parent = nullptr);
    ~DonateFlow() override;

    QVariant progressValue() const;
    void setProgress(const QVariant& progress);
    QString amountText() const { return amountText_; }
    // Keeps the digits only; clears the error text.
    void setAmountText(const QString& text);
    bool busy() const { return busy_; }
    QString errorText() const { return errorText_; }
    QVariant chosenGoalValue() const { return chosenGoal_ ? QVariant(*chosenGoal_) : QVariant(); }
    QString chosenGoalName() const;
    QVariant orderValue() const { return order_ ? QVariant::fromValue(*order_) : QVariant(); }
    QVariant thanksValue() const { return thanks_ ? QVariant(*thanks_) : QVariant(); }
    // "Tối thiểu 10.000 đ" while no amount is typed, else "Nhận 100 linh thạch".
    QString hintText() const;
    // "Tạo mã QR PayOS", or "Tạo mã QR PayOS cho <fund>" once a fund is chosen.
    QString createLabel() const;
    QVariantList amountOptions() const;
    qint64 effectiveAmount() const;
    // The TV's reward line for the effective amount.
    QString rewardText() const;

    // Works in `scope`; the view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope) { scope_ = &scope; }

    // An open goal's key becomes the chosen one; a closed or unknown one changes nothing.
    Q_INVOKABLE void chooseGoal(const QString& key);
    // TV: the chip's amount becomes the chosen one.
    Q_INVOKABLE void chooseAmount(qint64 amount);
    Q_INVOKABLE void create();
    Q_INVOKABLE void check();
    // Ends the poll and drops the order: the form returns as it was.
    Q_INVOKABLE void changeAmount();
    Q_INVOKABLE void clearThanks();
    // Reads the fund again.
    Q_INVOKABLE void reloadProgress();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void thanked(qint64 linhthach);

private:
    QCoro::Task<> runCreate(qint64 amount, std::optional<QString> goal);
    QCoro::Task<> runCheck(QString orderCode);
    void stopPoll();
    void setError(const QString& text);
    qint64 typedAmount() const;

    ProviderScope* scope_ = nullptr;
    std::optional<DonateProgress> progress_;
    bool tv_ = false;
    int pollMs_ = 3000;
    QString amountText_;
    bool busy_ = false;
    bool checking_ = false;
    QString errorText_;
    std::optional<QString> chosenGoal_;
    std::optional<qint64> chosenAmount_;
    std::optional<DonateCreateResult> order_;
    std::optional<qint64> thanks_;
    QPointer<Timer> poll_;
    LifeGuard life_;
};

}  // namespace tavirelo::donate
