import QtQuick
import QtQuick.Controls
import Tavirelo

// The recent searches while no query is committed: a hint when there are none (also while they load or
// when they cannot be read), else "Tìm gần đây" with "Xóa tất cả" and one row per search, newest first.
Item {
    id: root

    required property var page

    readonly property var entries: recentWatch.hasValue ? recentWatch.value : []
    readonly property real paddingX: page.desktop ? 0 : 16

    Watch { id: recentWatch; provider: "recentSearchesProvider" }

    KxText {
        objectName: "search-hint"
        visible: root.entries.length === 0
        x: root.paddingX
        width: parent.width - 2 * root.paddingX
        text: "Nhập ít nhất 2 ký tự để tìm phim hoặc truyện"
        textStyle: KxTextStyles.itemMeta
        wrapMode: Text.Wrap
    }

    ListView {
        id: list

        objectName: "search-recent"
        visible: root.entries.length > 0
        anchors.fill: parent
        anchors.leftMargin: root.paddingX
        anchors.rightMargin: root.paddingX
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.entries
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: list.width
            height: 44

            KxText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tìm gần đây"
                textStyle: KxTextStyles.sectionTitle
            }
            KxTextButton {
                objectName: "search-recent-clear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: "Xóa tất cả"
                action: () => root.page.search.clearRecent()
            }
        }

        delegate: KxTvFocusable {
            id: row

            required property string modelData

            objectName: "search-recent-row"
            width: list.width
            height: 44
            padding: 0
            focusScale: 1
            semanticLabel: modelData
            action: () => root.page.pickRecent(modelData)

            contentItem: Item {
                KxIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.history
                    size: 18
                    color: KxTheme.textMuted
                }
                KxText {
                    objectName: "search-recent-text"
                    x: 30
                    width: parent.width - x - remove.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData
                    textStyle: KxTextStyles.body
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                KxIconButton {
                    id: remove

                    objectName: "search-recent-remove"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.close
                    label: "Xóa \"" + row.modelData + "\""
                    size: 36
                    iconSize: 16
                    color: KxTheme.textMuted
                    action: () => root.page.search.removeRecent(row.modelData)
                }
            }
        }
    }
}
