#pragma once

// The VIP card at the foot of the desktop sidebar: what it says for the signed-in state and whether buying
// is allowed, and the state object its view reads.
//
//     SidebarVipState { id: vip }      // vip.shown, vip.title, vip.subtitle, vip.tappable

#include "core/device/host_os.h"
#include "data/session/session_state.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::vip {

struct SidebarVipInfo {
    QString title;
    QString subtitle;
    bool tappable = false;

    friend bool operator==(const SidebarVipInfo&, const SidebarVipInfo&) = default;
};

// None on an offline sign-in; otherwise the account's VIP line (signed out counts as never VIP), tappable
// only when buying is allowed and the account has no running VIP.
std::optional<SidebarVipInfo> sidebarVipInfo(const std::optional<auth::SignedIn>& signedIn, bool purchaseAllowed,
                                             device::HostOs os = device::hostOsOf());

class SidebarVipState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)

public:
    explicit SidebarVipState(QObject* parent = nullptr) : QObject(parent) {}

    bool shown() const { return info_.has_value(); }
    QString title() const { return info_ ? info_->title : QString(); }
    QString subtitle() const { return info_ ? info_->subtitle : QString(); }
    bool tappable() const { return info_ && info_->tappable; }

    void attach(ProviderScope& scope);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void update();

    ProviderSubscription signedInSub_;
    ProviderSubscription blockSub_;
    std::optional<auth::SignedIn> signedIn_;
    bool purchaseAllowed_ = false;
    device::HostOs os_ = device::hostOsOf();
    std::optional<SidebarVipInfo> info_;
};

}  // namespace tavirelo::vip
