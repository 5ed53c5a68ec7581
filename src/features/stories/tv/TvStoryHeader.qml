import QtQuick
import QtQuick.Layouts
import Tavirelo

// The header of the TV story views: the title, the subtitle beside it when there is one, the page's own
// controls (`actions`) and "Quay lại", which a page focuses with focusBack() once it knows it shows nothing
// else to focus.
FocusScope {
    id: root

    property string title
    property string subtitle
    default property alias actions: actionRow.data
    property var backAction: null

    function focusBack() {
        back.forceActiveFocus()
    }

    objectName: "tv-story-header"
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; leftMargin: 10; rightMargin: 10 }
        spacing: 0

        TvStoryText {
            id: title
            objectName: "tv-story-title"
            Layout.maximumWidth: row.width - actionRow.width - back.width - 24
            Layout.alignment: Qt.AlignBaseline
            text: root.title
            size: 28
            weight: 800
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TvStoryText {
            objectName: "tv-story-subtitle"
            Layout.leftMargin: 16
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBaseline
            visible: root.subtitle !== ""
            text: root.subtitle
            tone: KxTheme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            Layout.fillWidth: true
            visible: root.subtitle === ""
        }
        Row {
            id: actionRow
            Layout.leftMargin: children.length > 0 ? 12 : 0
            spacing: 12
        }
        KxTvButton {
            id: back
            objectName: "tv-story-back"
            Layout.leftMargin: 12
            label: "Quay lại"
            icon: KxIcons.back
            action: root.backAction
        }
    }
}
