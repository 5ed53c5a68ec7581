import QtQuick
import Tavirelo

// The account's VIP line above the plans, gold while VIP runs and grey otherwise. `status` has `title`,
// `detail` and `active`.
VipNoticeBox {
    property var status: ({ title: "", detail: "", active: false })

    icon: KxIcons.crown
    title: status.title
    body: status.detail
    iconColor: status.active ? "#ffe9c04f" : "#ffa4aea7"
    background: status.active ? "#ff1d1b0d" : "#ff141c17"
    borderColor: status.active ? "#ff6b5a1e" : "#ff223027"
    bodyColor: status.active ? "#ffd2c48e" : "#ffa4aea7"
}
