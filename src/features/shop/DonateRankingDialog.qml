import QtQuick
import QtQuick.Controls
import Tavirelo

// The donor ranking, read afresh at every opening: rank, name and amount, largest first as the service
// orders them.
DonateDialog {
    id: root

    objectName: "donate-ranking-dialog"
    height: Math.min(520, parent ? parent.height - 32 : 520)

    Item {
        width: parent.width
        height: root.availableHeight

        Item {
            id: header

            width: parent.width
            height: 40

            KxText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - close.width - 8
                text: "Bảng xếp hạng người đóng góp"
                textStyle: KxTextStyle { size: 17; weight: 800; color: "#ffe9c04f" }
                elide: Text.ElideRight
            }
            KxIconButton {
                id: close

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: KxIcons.close
                label: "Đóng"
                size: 36
                iconSize: 18
                action: () => root.close()
            }
        }
        Loader {
            anchors { top: header.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
            // Made with each opening, so that each opening watches (and reads) the list afresh.
            active: root.opened
            sourceComponent: DonorList {}
        }
    }

    component DonorList: Item {
        Watch { id: donors; provider: "donateDonorsProvider" }

        KxSpinner {
            anchors.centerIn: parent
            visible: !donors.hasValue && donors.failure === null
        }
        Column {
            anchors.centerIn: parent
            width: parent.width
            visible: donors.failure !== null
            spacing: 12

            KxText {
                width: parent.width
                text: DonateTexts.errorMessage(donors.failure)
                textStyle: KxTextStyles.body
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            KxTextButton {
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Thử lại"
                action: () => donors.invalidate()
            }
        }
        KxText {
            objectName: "donate-donors-empty"
            anchors.centerIn: parent
            width: parent.width
            visible: donors.hasValue && donors.failure === null && donors.value.length === 0
            text: "Chưa có ai đóng góp. Hãy là người đầu tiên."
            textStyle: KxTextStyles.body
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        ListView {
            objectName: "donate-donors"
            anchors.fill: parent
            visible: donors.hasValue && donors.failure === null
            clip: true
            model: donors.hasValue ? donors.value : []
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: row

                required property var modelData
                required property int index

                width: ListView.view.width
                height: 44

                Rectangle {
                    visible: row.index > 0
                    width: parent.width
                    height: 1
                    color: KxTheme.borderSoft
                }
                KxText {
                    id: rank

                    width: 32
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.rank
                    textStyle: KxTextStyle { size: 15; weight: 800 }
                    color: row.modelData.rank <= 3 ? KxTheme.gold : KxTheme.textMuted
                }
                KxText {
                    objectName: "donate-donor-name"
                    anchors { left: rank.right; right: amount.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: row.modelData.name
                    textStyle: KxTextStyle { size: 14; weight: 600 }
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                KxText {
                    id: amount

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: KxFormat.vnd(row.modelData.amountVnd)
                    textStyle: KxTextStyle { size: 14; weight: 700; color: "#ffe9c04f" }
                }
            }
        }
    }
}
