import QtQuick
import QtQuick.Layouts
import Tavirelo

// One entry of the watch history: the whole card opens the episode again; the thumbnail with the progress
// along its foot, the title, how much is left and when and where it was watched, and the remove button
// while the service lets the history be edited.
KxTvFocusable {
    id: root

    // { movieId, alias, episodeId, title, movieTitle, meta, sub, image, progress }
    required property var entry
    required property bool desktop
    property var openAction: null
    property var removeAction: null

    objectName: "history-row"
    radius: 12
    semanticLabel: "Xem tiếp " + entry.title
    action: () => root.openAction(root.entry)
    implicitHeight: card.implicitHeight

    contentItem: Rectangle {
        id: card
        implicitHeight: content.implicitHeight + 20
        radius: 12
        color: KxTheme.surface

        RowLayout {
            id: content
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
            spacing: 12

            KxRoundedClip {
                Layout.preferredWidth: root.desktop ? 176 : 128
                Layout.preferredHeight: Layout.preferredWidth * 9 / 16
                radius: 8

                KxNetworkImage {
                    anchors.fill: parent
                    source: root.entry.image
                    fillMode: Image.PreserveAspectCrop
                    displayWidth: width
                }
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 3
                    color: Qt.rgba(1, 1, 1, 0.25)

                    KxProgressBar {
                        objectName: "history-progress"
                        anchors.fill: parent
                        value: root.entry.progress
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                KxText {
                    objectName: "history-title"
                    Layout.fillWidth: true
                    text: root.entry.title
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    textStyle: KxTextStyles.itemTitle
                }
                KxText {
                    objectName: "history-meta"
                    Layout.fillWidth: true
                    text: root.entry.meta
                    textStyle: KxTextStyles.itemMeta
                    color: KxTheme.textMuted
                }
                KxText {
                    objectName: "history-sub"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.entry.sub
                    elide: Text.ElideRight
                    textStyle: KxTextStyles.itemMeta
                    color: KxTheme.textFaint
                }
            }
            KxIconButton {
                objectName: "history-remove"
                visible: root.removeAction !== null
                icon: KxIcons.close
                label: "Xóa " + root.entry.movieTitle + " khỏi lịch sử"
                size: 36
                iconSize: 18
                color: KxTheme.textMuted
                action: root.removeAction === null ? null : () => root.removeAction(root.entry)
            }
        }
    }
}
