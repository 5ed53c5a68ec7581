import QtQuick
import QtQuick.Controls
import Tavirelo

// The donation page on desktop and phone: the top bar, then, at most 520 wide, the fund and its form, QR
// panel or closed notice. The last fund read stays while it is read again.
Item {
    id: root

    signal back()

    objectName: "donate-page"

    Watch { id: fund; provider: "donateProgressProvider" }
    DonateFlow {
        id: donation

        progress: fund.hasValue ? fund.value : null
        onThanked: linhthach => thanks.openFor(linhthach)
    }
    DonateThanksDialog {
        id: thanks

        onClosed: donation.clearThanks()
    }
    DonateRankingDialog { id: ranking }

    KxTopBar {
        id: bar

        width: parent.width
        title: "Quỹ xây dựng tông môn"
        backAction: () => root.back()
    }
    Flickable {
        objectName: "donate-scroll"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: body

            x: Math.max(16, (parent.width - width) / 2)
            y: 16
            width: Math.min(520, root.width - 32)
            implicitHeight: fund.hasValue && fund.failure === null ? content.implicitHeight
                            : fund.failure !== null ? failure.implicitHeight : 120

            KxSpinner {
                objectName: "donate-loading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                visible: !fund.hasValue && fund.failure === null
            }
            Column {
                id: failure

                objectName: "donate-error"
                width: parent.width
                visible: fund.failure !== null
                spacing: 12

                KxText {
                    width: parent.width
                    text: DonateTexts.errorMessage(fund.failure)
                    textStyle: KxTextStyles.body
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                KxTextButton {
                    objectName: "donate-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Thử lại"
                    action: () => donation.reloadProgress()
                }
            }
            DonateContent {
                id: content

                width: parent.width
                visible: fund.hasValue && fund.failure === null
                flow: donation
                onShowRanking: ranking.open()
            }
        }
    }
}
