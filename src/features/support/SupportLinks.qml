import QtQuick
import Tavirelo

// The support channels of the configuration: the intro (muted), then one button per channel (key "support-"
// and the channel's label) that opens its link, or on TV shows it as a QR code; nothing at all, not even the
// intro, when none is configured. Boxed, it stands in a bordered card (key "support-links").
//
//     SupportLinks { intro: "Cần giúp đăng nhập? Nhắn nhóm hỗ trợ:" }
Item {
    id: root

    property string intro: ""
    property bool boxed: false
    property real margin: 0

    readonly property var channels: support.hasValue ? support.value : []
    readonly property bool tv: KxLayout.layout === "tv"

    visible: channels.length > 0
    implicitWidth: visible ? box.implicitWidth + 2 * margin : 0
    implicitHeight: visible ? box.implicitHeight + 2 * margin : 0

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

            Accessible.role: Accessible.Grouping
            Accessible.name: "Kênh hỗ trợ"

            KxText {
                width: parent.width
                visible: root.intro !== ""
                text: root.intro
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 14; lineHeight: 1.45; color: KxTheme.textMuted }
            }

            Flow {
                width: parent.width
                spacing: 10

                Repeater {
                    model: root.channels

                    Loader {
                        required property var modelData
                        sourceComponent: root.tv ? tvButton : button

                        Component {
                            id: button
                            KxSecondaryButton {
                                objectName: "support-" + modelData.label
                                tone: "alt"
                                size: KxButtonSize.small
                                label: modelData.label
                                action: () => ExternalLink.open(root, modelData.url)
                            }
                        }
                        Component {
                            id: tvButton
                            KxTvButton {
                                objectName: "support-" + modelData.label
                                label: modelData.label
                                action: () => ExternalLink.showTvLinkQr(root, "Hỗ trợ: " + modelData.label, modelData.url)
                            }
                        }
                    }
                }
            }
        }
    }
}
