import QtQuick
import Tavirelo

// The player's network panel: the network detail with the advice for the playing variant, and below it the
// mirror row when a manual mirror switch is offered. Taps on it never reach the video under it. Closing the
// panel for the lighter variant and the mirror is the screen's part; it hears those signals first.
Column {
    id: root

    property var reading: null  // readingForView; none leaves the detail empty
    property string variant     // the current request's variant
    property string networkKind: "other"  // a network kind key: "wifi", "ethernet", "cellular", "other", "none"
    property string serverLabel
    property bool canLighter: false
    property bool canDownload: false
    property bool canSpeedTest: false
    property var mirrorLabel
    property var nextMirrorLabel
    property bool canSwitchMirror: false

    signal startBufferWait()
    signal lighterVariant()
    signal download()
    signal speedTest()
    signal switchMirror()

    readonly property bool hasReading: reading !== undefined && reading !== null
    readonly property bool hasMirrorRow: !!mirrorLabel && !!nextMirrorLabel && canSwitchMirror
    readonly property var advice: hasReading ? PlayerPanelRules.advice(reading.level, variant, networkKind, canLighter,
                                                                       canDownload, canSpeedTest)
                                             : ({})

    function hint(kind) {
        if (kind === "pauseToBuffer")
            root.startBufferWait()
        else if (kind === "lighterVariant")
            root.lighterVariant()
        else if (kind === "download")
            root.download()
        else if (kind === "speedTest")
            root.speedTest()
    }

    width: 360
    spacing: 8

    NetDetailPanel {
        objectName: "network-panel"
        width: root.width
        visible: root.hasReading
        reading: root.hasReading ? root.reading : ({})
        advice: root.advice
        kind: PlayerPanelRules.networkKindLabel(root.networkKind)
        serverLabel: "Máy chủ: " + root.serverLabel
        onHint: kind => root.hint(kind)

        // Caught here: a tap that reached the video would toggle playback.
        MouseArea {
            anchors.fill: parent
            z: -1
        }
    }

    Rectangle {
        id: mirrorRow
        objectName: "mirror-row"
        visible: root.hasMirrorRow
        width: root.width
        height: 44
        radius: 12
        color: mirrorArea.containsMouse ? KxTheme.surfaceHigh : KxTheme.surface
        border.color: KxTheme.border

        Accessible.role: Accessible.Button
        Accessible.name: "Máy phát: " + (root.mirrorLabel || "") + ". Đổi sang " + (root.nextMirrorLabel || "")
        Accessible.onPressAction: root.switchMirror()

        KxText {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: next.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Máy phát: " + (root.mirrorLabel || "")
            font.pixelSize: 13
            color: KxTheme.textMuted
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        KxText {
            id: next
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: "Đổi sang " + (root.nextMirrorLabel || "")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: KxTheme.gold
            Accessible.ignored: true
        }
        MouseArea {
            id: mirrorArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.switchMirror()
        }
    }
}
