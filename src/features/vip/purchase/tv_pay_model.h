#pragma once

// The TV purchase views' hold on a TV payment controller: made over the view's scope when the view is
// complete (the payment service, the VIP refresh, the poll period and the TV scheduler), disposed with the
// view, and a tick each second while an order waits, so that the countdown moves.
//
//     TvPayModel { id: pay }
//     KxTvFocusable { onActiveFocusChanged: if (activeFocus) pay.select(6, false); action: () => pay.select(6, true) }
//     TvPayQrArea { pay: pay }   // pay.phase, pay.qrData, pay.statusText

#include "features/vip/tv/tv_payment_controller.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tavirelo {
class ProviderScope;
}

namespace tavirelo::vip {

class TvPayModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // False: buying is blocked, so no controller is made (read once, when complete).
    Q_PROPERTY(bool payments MEMBER payments_ NOTIFY changed)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // The plan in question; 0 before one was selected.
    Q_PROPERTY(int months READ months NOTIFY changed)
    Q_PROPERTY(QString qrData READ qrData NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString boxMessage READ boxMessage NOTIFY changed)
    // True: `lingered` is told 3 s after the order was paid (the reminder dialog then closes itself).
    Q_PROPERTY(bool lingerAfterPaid MEMBER lingerAfterPaid_ NOTIFY changed)

public:
    explicit TvPayModel(QObject* parent = nullptr);
    ~TvPayModel() override;

    QString phase() const;
    int months() const;
    QString qrData() const;
    QString statusText() const;
    QString boxMessage() const;
    TvPaymentController* controller() const { return controller_.get(); }

    Q_INVOKABLE void select(int months, bool immediate);
    Q_INVOKABLE void retry();

    // Makes the controller over `scope`; the QML element does so itself when complete.
    void attach(ProviderScope& scope);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void lingered();

private:
    void follow();
    void tick();

    static constexpr std::chrono::seconds kPaidLinger{3};

    bool payments_ = true;
    bool lingerAfterPaid_ = false;
    tv::TvScheduler* scheduler_ = nullptr;
    std::unique_ptr<TvPaymentController> controller_;
    std::unique_ptr<tv::TvTask> tick_;
    std::unique_ptr<tv::TvTask> linger_;
};

}  // namespace tavirelo::vip
