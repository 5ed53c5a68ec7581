import QtQuick
import Tavirelo

// The donation fund: its state, a progress bar and the raised amount against the goal; opens the donation
// page. Nothing until the fund is known.
KxTvFocusable {
    id: root

    property bool desktop: true
    property var push: null

    readonly property var fund: progress.hasValue ? progress.value : null
    readonly property string amountLine: fund ? KxFormat.vnd(fund.raisedVnd) + " / " + KxFormat.vnd(fund.goalVnd)
                                                + " (" + HomeActions.percentText(fund.percent) + "%)" : ""

    objectName: "home-donate"
    visible: fund !== null
    height: visible ? implicitHeight : 0
    padding: 16
    radius: 16
    semanticLabel: "Đóng góp tông môn"
    action: () => root.push("/donate")

    Watch { id: progress; provider: "donateProgressProvider" }

    background: Rectangle {
        radius: 16
        color: KxTheme.surface
        border.color: KxTheme.border
    }

    contentItem: Column {
        spacing: 0

        Row {
            width: parent.width
            spacing: 12

            KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.heart; size: 26; color: KxTheme.gold }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 26 - 20 - 24

                KxText { text: "Đóng góp tông môn"; textStyle: KxTextStyles.itemTitle }
                KxText {
                    objectName: "home-donate-state"
                    width: parent.width
                    text: !root.fund ? "" : root.fund.open
                          ? "Cùng xây dựng tông môn TAVIRELO · " + root.fund.donors + " lượt đóng góp"
                          : "Quỹ đã đủ mục tiêu. Đa tạ hạo hữu"
                    textStyle: KxTextStyles.itemMeta
                    elide: Text.ElideRight
                }
            }
            KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.chevronRight; size: 20; color: KxTheme.textMuted }
        }
        Item { width: 1; height: 12 }
        KxProgressBar {
            objectName: "home-donate-bar"
            width: parent.width
            barHeight: 8
            radius: 8
            value: root.fund ? root.fund.percent / 100 : 0
        }
        Item { width: 1; height: 8 }
        KxText {
            objectName: "home-donate-amount"
            text: root.amountLine
            textStyle: KxTextStyles.itemMeta
        }
    }
}
