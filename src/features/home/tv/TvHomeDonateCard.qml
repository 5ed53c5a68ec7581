import QtQuick
import Tavirelo

// The fund on the TV home: a one-item focus row (order 1.5) holding a card at most 820 wide with the fund's
// state, a progress bar and the raised amount against the goal; select opens the donation page. Nothing, and
// no focus row, until the fund is known.
Item {
    id: root

    property var push: null

    readonly property var fund: progress.hasValue ? progress.value : null

    objectName: "tv-home-donate"
    visible: fund !== null
    implicitHeight: visible ? row.implicitHeight : 0

    Watch { id: progress; provider: "donateProgressProvider" }

    TvRow {
        id: row
        width: root.width
        scrollable: false
        order: 1.5
        memoryKey: "tv-home/donate"
        leftPadding: 48
        rightPadding: 48
        topPadding: 8
        bottomPadding: 8
        alignment: Qt.AlignTop
        count: root.fund ? 1 : 0
        delegate: KxTvFocusable {
            id: card

            property int index
            readonly property var fund: root.fund || ({})

            objectName: "tv-donate-card"
            width: Math.min(820, root.width - 96)
            padding: 20
            radius: 18
            focusScale: 1.02
            semanticLabel: "Đóng góp tông môn"
            action: () => root.push("/donate")

            background: Rectangle {
                radius: 18
                color: card.focused ? KxTheme.surfaceHigh : KxTheme.surface
                border.color: KxTheme.border
            }
            contentItem: Column {
                spacing: 0

                Row {
                    width: parent.width
                    spacing: 14

                    KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.heart; size: 28; color: KxTheme.gold }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 28 - 24 - 28

                        KxText { text: "Đóng góp tông môn"; textStyle: KxTextStyle { size: 20; weight: 700 } }
                        KxText {
                            objectName: "tv-donate-state"
                            width: parent.width
                            text: card.fund.open ? "Cùng xây dựng tông môn TAVIRELO · " + card.fund.donors + " lượt đóng góp"
                                                 : "Quỹ đã đủ mục tiêu. Đa tạ hạo hữu"
                            textStyle: KxTextStyle { size: 15; color: KxTheme.textMuted }
                            elide: Text.ElideRight
                        }
                    }
                    KxIcon { anchors.verticalCenter: parent.verticalCenter; svg: KxIcons.chevronRight; size: 24; color: KxTheme.textMuted }
                }
                Item { width: 1; height: 14 }
                KxProgressBar {
                    objectName: "tv-donate-bar"
                    width: parent.width
                    barHeight: 8
                    radius: 8
                    value: Math.max(0, Math.min(1, (card.fund.percent || 0) / 100))
                }
                Item { width: 1; height: 10 }
                KxText {
                    objectName: "tv-donate-amount"
                    text: KxFormat.vnd(card.fund.raisedVnd || 0) + " / " + KxFormat.vnd(card.fund.goalVnd || 0)
                          + " (" + HomeActions.percentText(card.fund.percent || 0) + "%)"
                    textStyle: KxTextStyle { size: 15; color: KxTheme.textSoft }
                }
            }
        }
    }
}
