import QtQuick
import Tavirelo

// The TV genres sidebar: "Tất cả" and one row per category with its count. Its rows, the row of the genre
// it was first built with and the scroll that keeps that row third from the top are worked out once; that
// row takes the first focus unless something else already holds it.
ListView {
    id: root

    property var categories: []
    // null or the alias of the genre shown.
    property var genre: null
    // (alias or null) =>
    property var chooseAction: null

    property var rows: []
    property int initialIndex: 0
    // A row and its gap.
    readonly property real rowStep: 54

    function focusInitialRow() {
        if (KxFocus.focusIsOnControl(root.Window.window))
            return
        currentIndex = initialIndex
        forceActiveFocus()
    }

    objectName: "tv-genre-list"
    spacing: rowStep - 46
    clip: true
    model: rows
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: 0
    Component.onCompleted: {
        const built = [{ alias: null, count: 0, label: "Tất cả" }]
        for (const category of categories)
            built.push({ alias: category.alias, count: category.count, label: category.title })
        initialIndex = Math.max(0, built.findIndex(row => row.alias !== null && row.alias === genre))
        rows = built
        currentIndex = initialIndex
        contentY = originY + (initialIndex > 2 ? (initialIndex - 2) * rowStep : 0)
        Qt.callLater(focusInitialRow)
    }

    delegate: KxTvFocusable {
        id: row

        required property var modelData
        required property int index
        readonly property bool selected: modelData.alias === root.genre

        objectName: "tv-genre-" + index
        width: ListView.view.width
        height: 46
        focus: ListView.isCurrentItem
        radius: 10
        semanticLabel: modelData.label
        action: () => { if (root.chooseAction) root.chooseAction(modelData.alias) }
        onActiveFocusChanged: if (activeFocus) root.currentIndex = index

        background: Rectangle {
            radius: 10
            color: row.selected ? KxTheme.textPrimary : "transparent"
        }
        contentItem: Item {
            KxText {
                anchors { left: parent.left; leftMargin: 14; right: count.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.modelData.label
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.selected ? KxTheme.background : KxTheme.textPrimary
            }
            KxText {
                id: count

                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                visible: row.modelData.count > 0
                width: visible ? implicitWidth : 0
                text: KxFormat.thousands(row.modelData.count)
                font.pixelSize: 14
                color: row.selected ? KxTheme.background : KxTheme.textMuted
            }
        }
    }
}
