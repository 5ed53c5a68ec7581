import QtQuick
import Tavirelo

// The stories found for the committed query, above the title results: "Truyện (n)" ("6+" at six) and one
// row per story. Nothing shows while they load, when none matches or when the story search fails. On the
// phone with the on-screen keyboard open only the first two show.
Item {
    id: root

    property string query
    // "phone", "desktop" or "tv".
    property string layout: "phone"
    property var openAction: null
    property real padding: 0
    // The window's bottom inset taken by the on-screen keyboard.
    property real bottomViewInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    readonly property var found: storiesWatch.hasValue ? storiesWatch.value : []
    readonly property bool keyboardOpen: bottomViewInset > 0
    readonly property var shown: layout === "phone" && keyboardOpen && found.length > 2 ? found.slice(0, 2) : found

    objectName: "search-stories-section"
    implicitHeight: shown.length > 0 ? column.height + 2 * padding : 0
    height: implicitHeight
    visible: shown.length > 0

    Watch { id: storiesWatch; provider: "searchStoriesProvider"; arg: root.query }

    Column {
        id: column

        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 8

        KxText {
            objectName: "search-stories-heading"
            text: SearchRules.storyHeading(root.shown.length)
            textStyle: KxTextStyles.sectionTitle
            font.pixelSize: root.layout === "tv" ? 22 : 16
            color: KxTheme.textPrimary
        }

        Repeater {
            model: root.shown

            SearchStoryRow {
                required property var modelData

                width: column.width
                story: modelData
                openAction: root.openAction
            }
        }
    }
}
