import QtQuick
import Tavirelo

// The in-page player in the mini window: the video (a tap opens the title page), a spinner while it opens or
// buffers, play/pause at the bottom left, close at the top right and a gold progress line along the bottom.
Item {
    id: root

    property QtObject engine: null

    signal open()
    signal closeRequested()

    readonly property string state: mini.status.state
    readonly property bool active: state === "playing" || state === "buffering"

    MiniPlayerModel {
        id: mini
        engine: root.engine
        onEngineSet: video.rebuild()
    }

    Item {
        id: video
        anchors.fill: parent
        enabled: false  // the picture takes no pointer; the area above does

        function rebuild() {
            const item = mini.buildVideo(video)
            if (item)
                item.anchors.fill = video
        }
        Component.onCompleted: rebuild()
    }

    MouseArea {
        objectName: "shared-mini-open"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.open()
        Accessible.role: Accessible.Button
        Accessible.name: "Mở trang phim"
        Accessible.onPressAction: root.open()
    }

    KxSpinner {
        objectName: "shared-mini-spinner"
        anchors.centerIn: parent
        visible: mini.spinner
        size: 20
        color: KxTheme.gold
        semanticLabel: "Đang tải"
    }

    SharedRoundButton {
        objectName: "shared-mini-play"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 6 - inset
        anchors.bottomMargin: 8 - inset
        size: 30
        label: root.active ? "Tạm dừng" : "Phát"
        icon: root.active ? SharedPlayerIcons.pause : KxIcons.play
        onTapped: mini.playOrPause()
    }

    SharedRoundButton {
        objectName: "shared-mini-close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6 - inset
        anchors.rightMargin: 6 - inset
        size: 28
        label: "Đóng trình phát"
        icon: KxIcons.close
        onTapped: root.closeRequested()
    }

    Rectangle {
        objectName: "shared-mini-progress"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: parent.width * PlayerBarRules.seekView(mini.status, null).fraction
        height: 3
        color: KxTheme.gold
    }
}
