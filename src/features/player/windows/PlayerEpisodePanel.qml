import QtQuick
import Tavirelo

// The episode panel over the whole window: a translucent barrier, and against the right edge the list of
// episodes, opened with the current one in the middle. Dragging the panel to the right moves it; it closes
// past 60 or when released fast, else it snaps back. It asks the screen to close with `closeRequested`; a tap
// on another episode's row then emits `episodeChosen`. Made anew at each opening.
Item {
    id: root

    property var episodes: []  // [{id, title}]
    property string currentEpisodeId
    property real dragOffset: 0
    signal closeRequested()
    signal episodeChosen(string id)

    readonly property real panelWidth: PlayerPanelRules.panelWidth(width)

    function close() {
        root.closeRequested()
    }
    function choose(id) {
        root.closeRequested()
        if (id !== currentEpisodeId)
            root.episodeChosen(id)
    }

    // Once the list has its size: it starts with the current episode in the middle, as far as its end allows.
    property bool scrolled: false
    function scrollToCurrent() {
        if (scrolled || list.height <= 0)
            return
        scrolled = true
        list.positionViewAtIndex(PlayerPanelRules.episodeFirstRow(episodes, currentEpisodeId, height), ListView.Beginning)
    }

    Rectangle {
        objectName: "episode-panel-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)

        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    // The list keeps a native video out of its box; over the barrier the video stays.
    VideoOverlayRegion {
        x: root.width - panel.width + root.dragOffset

        Rectangle {
            id: panel
            objectName: "episode-panel"
            width: root.panelWidth
            height: root.height
            color: KxTheme.surface
            border.color: KxTheme.border

            // Takes the taps between the rows, which must not reach the barrier.
            MouseArea {
                anchors.fill: parent
            }

            DragHandler {
                id: drag
                target: null
                yAxis.enabled: false
                property real lastX: 0
                onActiveChanged: {
                    if (active) {
                        lastX = 0
                        root.dragOffset = 0
                    } else if (PlayerPanelRules.dragCloses(root.dragOffset, centroid.velocity.x)) {
                        root.close()
                    } else {
                        root.dragOffset = 0
                    }
                }
                onTranslationChanged: {
                    if (!active)
                        return
                    const moved = translation.x - lastX
                    lastX = translation.x
                    root.dragOffset = Math.max(0, Math.min(root.panelWidth, root.dragOffset + moved))
                }
            }

            KxText {
                x: 20
                height: PlayerPanelRules.listTop
                verticalAlignment: Text.AlignVCenter
                text: "Danh sách tập"
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            PlayerIconTap {
                objectName: "episode-panel-close"
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: (PlayerPanelRules.listTop - height) / 2
                size: 40
                icon: KxIcons.close
                label: "Đóng danh sách tập"
                action: () => root.close()
            }

            ListView {
                id: list
                objectName: "episode-list"
                y: PlayerPanelRules.listTop
                width: parent.width
                height: parent.height - y
                clip: true
                model: root.episodes
                boundsBehavior: Flickable.StopAtBounds
                // After the list's first layout, which would start it at the top again.
                onHeightChanged: Qt.callLater(root.scrollToCurrent)

                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property bool current: modelData.id === root.currentEpisodeId

                    objectName: "episode-panel-" + modelData.id
                    width: ListView.view.width
                    height: PlayerPanelRules.rowHeight
                    color: current ? KxTheme.goldToneFill : (rowArea.containsMouse ? Qt.rgba(1, 1, 1, 0.05) : "transparent")

                    Accessible.role: Accessible.Button
                    Accessible.name: current ? modelData.title + ", đang xem" : modelData.title
                    Accessible.selected: current
                    Accessible.onPressAction: root.choose(modelData.id)

                    Rectangle {
                        visible: row.current
                        width: 3
                        height: parent.height
                        color: KxTheme.gold
                    }
                    KxText {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.right: watching.visible ? watching.left : parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 15
                        font.weight: row.current ? Font.Bold : Font.Normal
                        color: row.current ? KxTheme.gold : KxTheme.textPrimary
                        Accessible.ignored: true
                    }
                    KxText {
                        id: watching
                        visible: row.current
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Đang xem"
                        font.pixelSize: 12
                        color: KxTheme.gold
                        Accessible.ignored: true
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.choose(row.modelData.id)
                    }
                }
            }
        }
    }
}
