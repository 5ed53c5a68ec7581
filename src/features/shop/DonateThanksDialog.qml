import QtQuick
import Tavirelo

// Thanks for a paid donation, with the linh thạch credited.
DonateDialog {
    id: root

    property int linhthach: 0

    function openFor(amount) {
        linhthach = amount
        open()
    }

    objectName: "donate-thanks"

    Column {
        width: parent.width
        spacing: 16

        KxText {
            width: parent.width
            text: "Đa tạ hạo hữu đã đóng góp cho tông môn TAVIRELO"
            textStyle: KxTextStyle { size: 18; weight: 800; color: "#ffe9c04f" }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        KxText {
            objectName: "donate-thanks-text"
            width: parent.width
            text: root.linhthach < 1 ? "Đã ghi nhận đóng góp."
                                     : "Đã cộng " + KxFormat.thousands(root.linhthach) + " linh thạch vào túi của hạo hữu."
            textStyle: KxTextStyles.body
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        KxTextButton {
            objectName: "donate-thanks-close"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Đóng"
            action: () => root.close()
        }
    }
}
