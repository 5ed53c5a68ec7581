import QtQuick
import QtQuick.Layouts
import Tavirelo

// One favourite in the grid: the poster (with the new-episode badge) opening the title, the title beside
// the filled heart that unfavourites it, and the watch line.
Item {
    id: root

    // { id, alias, title, poster, badge, meta }; null while the grid swaps its tiles.
    required property var cell
    required property bool desktop
    property var openAction: null
    property var unfavoriteAction: null

    readonly property string title: cell?.title ?? ""
    readonly property string filledHeart: '<svg viewBox="0 0 24 24" xmlns="http://www.w3.org/2000/svg"><path fill="currentColor" d="M12 20s-7-4.5-7-10a4 4 0 017-2.6A4 4 0 0119 10c0 5.5-7 10-7 10z"/></svg>'

    objectName: "favorite-cell"

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        KxTvFocusable {
            objectName: "favorite-poster"
            Layout.fillWidth: true
            Layout.preferredHeight: width * 3 / 2
            radius: 12
            semanticLabel: root.title
            action: () => root.openAction(root.cell)

            contentItem: KxRoundedClip {
                radius: 12

                KxNetworkImage {
                    anchors.fill: parent
                    source: root.cell?.poster ?? ""
                    fillMode: Image.PreserveAspectCrop
                    displayWidth: width
                }
                KxBadge {
                    objectName: "favorite-badge"
                    x: 6
                    y: 6
                    visible: text !== ""
                    text: root.cell?.badge ?? ""
                    tone: KxBadgeTone.gold
                    size: root.desktop ? KxBadgeSize.posterDesktop : KxBadgeSize.poster
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            KxText {
                objectName: "favorite-title"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: root.title
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                textStyle: KxTextStyles.itemTitle
                font.pixelSize: root.desktop ? 14 : 13
            }
            KxIconButton {
                objectName: "favorite-unfavorite"
                Layout.alignment: Qt.AlignTop
                icon: root.filledHeart
                label: "Bỏ yêu thích " + root.title
                size: root.desktop ? 28 : 44
                iconSize: root.desktop ? 16 : 22
                color: KxTheme.gold
                action: () => root.unfavoriteAction(root.cell)
            }
        }
        KxText {
            objectName: "favorite-meta"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.cell?.meta ?? ""
            elide: Text.ElideRight
            textStyle: KxTextStyles.itemMeta
            color: KxTheme.textMuted
        }
        Item { Layout.fillHeight: true }
    }
}
