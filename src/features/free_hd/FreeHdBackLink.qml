import QtQuick
import Tavirelo

// The desktop's way back from a free title: the back sign and the section's name.
FreeHdTap {
    id: root

    objectName: "free-hd-back-link"
    label: "Hoạt hình Full HD"
    radius: 6

    contentItem: Row {
        spacing: 8
        padding: 4

        KxIcon {
            anchors.verticalCenter: parent.verticalCenter
            svg: KxIcons.back
            size: 18
            color: KxTheme.textMuted
        }
        FreeHdText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: KxTheme.textMuted
        }
    }
}
