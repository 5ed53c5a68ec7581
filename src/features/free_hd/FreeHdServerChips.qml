import QtQuick
import Tavirelo

// The "Máy chủ" label and a pill for each server, the current one selected; a tap gives the server's name.
Flow {
    id: root

    property var servers: []
    property string current

    signal chosen(string name)

    spacing: 8

    FreeHdText {
        height: 32
        verticalAlignment: Text.AlignVCenter
        text: "Máy chủ"
        font.pixelSize: 13
        color: KxTheme.textMuted
    }
    Repeater {
        model: root.servers

        FreeHdPill {
            required property string modelData

            objectName: "free-hd-server-" + modelData
            text: modelData
            pillHeight: 32
            selected: modelData === root.current
            action: () => root.chosen(modelData)
        }
    }
}
