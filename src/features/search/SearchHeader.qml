import QtQuick
import QtQuick.Controls
import Tavirelo

// The head of the search page: the title, the search field and the row of filter chips, one under the
// other. The chips work also while no query is committed.
Column {
    id: root

    required property var page

    readonly property bool desktop: page.desktop

    spacing: 14

    KxText {
        text: "Tìm kiếm"
        textStyle: KxTextStyles.pageHeading
        font.pixelSize: root.desktop ? 28 : 24
        color: KxTheme.textPrimary
    }

    KxTextField {
        id: field

        objectName: "search-field"
        width: root.desktop ? Math.min(640, parent.width) : parent.width
        hint: "Tên phim, truyện, tác giả, thể loại"
        semanticLabel: "Tìm phim và truyện"
        leadingIcon: KxIcons.search
        enterKeyType: Qt.EnterKeySearch
        clearable: true
        minimumHeight: root.desktop ? 48 : 50
        radius: root.desktop ? 12 : 14
        Component.onCompleted: text = root.page.fieldText
        onChanged: text => root.page.edit(text)
        onSubmitted: text => root.page.search.submit(text)

        Connections {
            target: root.page

            function onFieldSet(text) {
                field.text = text
                field.input.cursorPosition = text.length
            }
        }
    }

    Flickable {
        objectName: "search-filters"
        width: parent.width
        height: chips.height
        contentWidth: chips.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: chips

            spacing: 8

            Repeater {
                model: SearchRules.filterLabels

                KxFilterChip {
                    required property int index
                    required property string modelData

                    objectName: "search-filter-" + index
                    label: modelData
                    layout: root.page.layout
                    selected: root.page.search.filter === index
                    action: () => root.page.search.filter = index
                }
            }
        }
    }
}
