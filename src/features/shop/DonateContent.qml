import QtQuick
import Tavirelo

// The fund read: its name, what it pays for, its progress, the donor ranking button, then the closed
// notice, the donation form or the QR panel of the order being paid.
Column {
    id: root

    required property DonateFlow flow
    readonly property var progress: flow.progress

    signal showRanking()

    objectName: "donate-content"
    spacing: 16

    KxText {
        objectName: "donate-fund-name"
        width: parent.width
        text: root.progress ? root.progress.name : ""
        textStyle: KxTextStyle { size: 22; weight: 800; color: "#fff4f2ed" }
        wrapMode: Text.Wrap
    }
    KxText {
        width: parent.width
        text: "Quỹ gây vốn để đưa app lên Google Play và App Store (phí tài khoản nhà phát triển), mỗi nơi một quỹ riêng: hạo hữu chọn quỹ muốn góp. Số tiền đóng góp được nạp thành linh thạch giá trị x2 (1.000đ = 2 linh thạch), dùng mua vật phẩm ở Zu Rad Eva và mua VIP."
        textStyle: KxTextStyles.body
        wrapMode: Text.Wrap
    }
    Loader {
        width: parent.width
        active: !!root.progress
        sourceComponent: DonateProgressBar { progress: root.progress }
    }
    KxTextButton {
        objectName: "donate-ranking"
        icon: KxIcons.crown
        label: "Bảng xếp hạng người đóng góp"
        action: () => root.showRanking()
    }
    Rectangle {
        objectName: "donate-closed"
        width: parent.width
        visible: !!root.progress && !root.progress.open
        implicitHeight: closedText.implicitHeight + 32
        radius: 14
        color: KxTheme.goldContainer
        border.width: 1
        border.color: KxTheme.goldBorder

        KxText {
            id: closedText

            anchors.centerIn: parent
            width: parent.width - 32
            text: !!root.progress && root.progress.closedReason === "goal_reached"
                  ? "Quỹ đã đủ mục tiêu và đã đóng. Đa tạ hạo hữu đã đóng góp cho tông môn TAVIRELO."
                  : "Quỹ đang tạm đóng. Hạo hữu vui lòng quay lại sau."
            textStyle: KxTextStyles.body
            color: KxTheme.goldPale
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    DonateForm {
        width: parent.width
        visible: !!root.progress && root.progress.open && root.flow.order === undefined
        flow: root.flow
    }
    Loader {
        width: parent.width
        active: !!root.progress && root.progress.open && root.flow.order !== undefined
        visible: active
        sourceComponent: DonateQrPanel { order: root.flow.order; flow: root.flow }
    }
}
