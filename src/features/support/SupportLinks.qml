import QtQuick
import Tavirelo

// The support channels of the configuration: the intro, then one button per channel (key "support-" and
// the channel's name in lower case) that opens its link; nothing at all when none is configured. Boxed, it
// stands in a rounded bordered box (key "support-links"). On TV each link will show as a QR code once the
// TV pieces of the support views exist; until then TV shows the same buttons.
//
//     SupportLinks { intro: "Cần giúp đăng nhập? Nhắn nhóm hỗ trợ:" }
Item {
    id: root

    property string intro: ""
    property bool boxed: false
    property real margin: 0

    readonly property var channels: support.hasValue ? support.value : []

    visible: channels.length > 0
    implicitWidth: box.implicitWidth + 2 * margin
    implicitHeight: visible ? box.implicitHeight + 2 * margin : 0

    Accessible.role: Accessible.Grouping
    Accessible.name: "Kênh hỗ trợ"

    Watch { id: support; provider: "configSupportProvider" }

    Rectangle {
        id: box

        readonly property real padding: root.boxed ? 14 : 0

        objectName: root.boxed ? "support-links" : ""
        x: root.margin
        y: root.margin
        width: root.width - 2 * root.margin
        implicitWidth: column.implicitWidth + 2 * padding
        implicitHeight: column.implicitHeight + 2 * padding
        radius: root.boxed ? 12 : 0
        color: root.boxed ? KxTheme.surfaceLow : "transparent"
        border.width: root.boxed ? 1 : 0
        border.color: KxTheme.border

        Column {
            id: column
            x: box.padding
            y: box.padding
            width: box.width - 2 * box.padding
            spacing: 10

            KxText {
                width: parent.width
                visible: root.intro !== ""
                text: root.intro
                wrapMode: Text.Wrap
            }

            Flow {
                width: parent.width
                spacing: 10

                Repeater {
                    model: root.channels

                    KxOutlineButton {
                        required property var modelData
                        objectName: "support-" + modelData.name.toLowerCase()
                        label: modelData.name
                        action: () => Qt.openUrlExternally(modelData.url)
                    }
                }
            }
        }
    }
}
