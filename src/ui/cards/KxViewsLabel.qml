import QtQuick
import Tavirelo

// The pill at the bottom right of a poster: the gold type label ("2D", "3D") and, for a count above 0, an
// eye and the view count. Hidden from assistive technology: the card's label says the same.
Rectangle {
    id: root

    property real views: 0
    property string typeLabel
    property var size: KxPosterSize.desktop

    readonly property bool tv: size === KxPosterSize.tv
    readonly property real fontSize: tv ? 16 : size === KxPosterSize.desktop ? 11 : 10

    implicitWidth: row.implicitWidth + 2 * (tv ? 8 : 5)
    implicitHeight: row.implicitHeight + 4
    radius: 5
    color: "#cc0a0f0c"

    component PillText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        font.family: "BeVietnamPro"
        font.pixelSize: root.fontSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 1.25 * root.fontSize
        Accessible.ignored: true
    }

    Row {
        id: row

        anchors.centerIn: parent

        PillText {
            objectName: "kx-views-type"
            visible: root.typeLabel !== ""
            text: root.typeLabel
            font.weight: Font.ExtraBold
            color: KxTheme.gold
        }
        Item {
            visible: root.typeLabel !== "" && root.views > 0
            width: root.tv ? 8 : 5
            height: 1
        }
        KxIcon {
            objectName: "kx-views-eye"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.views > 0
            svg: KxIcons.eye
            size: root.fontSize + 2
            color: "#ffd3dbd5"
        }
        Item {
            visible: root.views > 0
            width: root.tv ? 5 : 3
            height: 1
        }
        PillText {
            objectName: "kx-views-count"
            visible: root.views > 0
            text: KxFormat.views(root.views)
            font.weight: Font.Bold
            color: KxTheme.textPrimary
        }
    }

    Accessible.ignored: true
}
