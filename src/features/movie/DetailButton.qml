import QtQuick
import Tavirelo

// A button of the title page: a DetailTappable whose box fades its colours over 120 ms, holding an optional
// icon and a one-line label centred in a row. Without an action it runs nothing and keeps its colours.
//
// Properties:
//   label                 the text, one line, elided
//   action                function run when pressed; null disables it
//   height                the box's height (46 unless set)
//   backgroundColor       the box's colour
//   foregroundColor       the label's colour (and the icon's unless iconColor is set)
//   hoverBackgroundColor  the box's colour while hovered
//   borderColor           null for no border, else a 1-px border of that colour
//   icon                  "" for none, else an SVG text of the icon set (KxIcons.play)
//   iconSize              the icon's size
//   iconColor             null for the foreground colour
//   iconGap               room between icon and label
//   horizontalPadding     room left and right inside the box
//   radius                the box's corner radius (and its focus ring's)
//   fontSize, fontWeight  of the label
//   expand                fill the parent's width (the row centred in it), else as wide as the content
//   accessibleLabel       the name screen readers say (the label unless set)
//   selected              reported to accessibility as the toggled state
// From DetailTappable: hoverHighlight, focusHighlight (read-only).
DetailTappable {
    id: root

    property string label
    property color backgroundColor: KxTheme.surfaceHigh
    property color foregroundColor: KxTheme.textPrimary
    property color hoverBackgroundColor: KxTheme.border
    property var borderColor: null
    property string icon
    property real iconSize: 18
    property var iconColor: null
    property real iconGap: 8
    property real fontSize: 14
    property int fontWeight: Font.DemiBold
    property bool expand: false
    property bool selected: false

    implicitHeight: 46
    width: expand && parent ? parent.width : implicitWidth
    horizontalPadding: 18
    radius: 12
    accessibleLabel: root.label
    toggled: selected

    background: Rectangle {
        objectName: "movie-button-box"
        radius: root.radius
        color: root.hoverHighlight ? root.hoverBackgroundColor : root.backgroundColor
        border.width: root.borderColor !== null ? 1 : 0
        border.color: root.borderColor !== null ? root.borderColor : "transparent"
        Behavior on color { ColorAnimation { duration: 120 } }
        Behavior on border.color { ColorAnimation { duration: 120 } }
        Behavior on radius { NumberAnimation { duration: 120 } }
    }

    contentItem: Item {
        id: content

        readonly property real iconPart: root.icon !== "" ? root.iconSize + root.iconGap : 0
        // The icon and label, centred: as wide as they need, at most the content's width.
        readonly property real shownWidth: Math.min(implicitWidth, width)

        implicitWidth: iconPart + labelText.implicitWidth
        implicitHeight: Math.max(root.icon !== "" ? root.iconSize : 0, labelText.implicitHeight)

        KxIcon {
            x: (content.width - content.shownWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== ""
            svg: root.icon
            size: root.iconSize
            color: root.iconColor !== null ? root.iconColor : root.foregroundColor
        }
        Text {
            id: labelText

            objectName: "movie-button-label"
            x: (content.width - content.shownWidth) / 2 + content.iconPart
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, content.shownWidth - content.iconPart)
            text: root.label
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.pixelSize: root.fontSize
            font.weight: root.fontWeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.2 * root.fontSize
            verticalAlignment: Text.AlignVCenter
            color: root.foregroundColor
        }
    }
}
