import QtQuick
import QtQuick.Layouts
import Tavirelo

// The player's top bar on a translucent dark band: back, what plays and where it comes from, the data chip
// and the network badge. It shows the status map of the view (playerStatusForView) and emits what the
// screen must do.
Rectangle {
    id: root

    property var status: ({})
    property bool offline: false
    // The network reading's level ("green"|"orange"|"red"), "" without a reading.
    property string networkLevel
    property bool networkPanelOpen: false
    property QtObject engine: null  // for the data chip
    signal back()
    signal networkBadge()

    readonly property var request: status.request || ({})
    readonly property string title: [request.title || "", request.episodeTitle || ""].filter(part => part !== "")
                                                                                      .join(" · ")
    readonly property bool showsBadge: !offline && networkLevel !== "" && status.hasStats === true
                                       && status.state !== "opening" && !status.error

    implicitHeight: 72
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.72) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.0) }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 24
        anchors.bottomMargin: 8
        spacing: 12

        PlayerIconTap {
            objectName: "player-back"
            Layout.alignment: Qt.AlignVCenter
            size: 40
            icon: KxIcons.back
            label: "Quay lại"
            action: () => root.back()
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            KxText {
                objectName: "player-title"
                width: parent.width
                text: root.title
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            KxText {
                objectName: "player-source-line"
                width: parent.width
                text: PlayerBarRules.sourceLine(root.status, root.offline)
                font.pixelSize: 13
                color: KxTheme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        PlaybackDataChip {
            Layout.alignment: Qt.AlignVCenter
            visible: !root.offline && label !== ""
            engine: root.engine
        }
        NetIndicator {
            objectName: "network-badge"
            Layout.alignment: Qt.AlignVCenter
            visible: root.showsBadge
            level: root.networkLevel || "green"
            expanded: root.networkPanelOpen
            onTapped: root.networkBadge()
        }
    }
}
