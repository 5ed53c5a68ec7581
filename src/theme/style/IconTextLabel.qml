import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T

// A control's icon and text laid out as the controls' own IconLabel does (side by side, the text under the
// icon, or one of the two), with the text always plain: a button's or a menu entry's text may come from the
// service, and IconLabel would lay out markup.
Item {
    id: root

    property var icon
    property string text
    property font font
    property color color
    property real spacing
    property int display: T.AbstractButton.TextBesideIcon
    property bool mirrored: false
    property int alignment: Qt.AlignCenter

    readonly property bool iconShown: display !== T.AbstractButton.TextOnly && !!icon
                                      && (icon.name !== "" || icon.source.toString() !== "")
    readonly property bool textShown: display !== T.AbstractButton.IconOnly && text !== ""
    readonly property bool stacked: display === T.AbstractButton.TextUnderIcon
    readonly property real gap: iconShown && textShown ? spacing : 0
    readonly property real iconWidth: iconShown ? image.implicitWidth : 0
    readonly property real iconHeight: iconShown ? image.implicitHeight : 0
    readonly property real textWidth: textShown ? label.implicitWidth : 0
    readonly property real textHeight: textShown ? label.implicitHeight : 0
    // Where the icon and text together begin, within the width given.
    readonly property real contentWidth: Math.min(width, stacked ? Math.max(iconWidth, textWidth) : iconWidth + gap + textWidth)
    readonly property int horizontal: {
        const given = alignment & Qt.AlignHorizontal_Mask
        if (given === Qt.AlignLeft) return mirrored ? Qt.AlignRight : Qt.AlignLeft
        if (given === Qt.AlignRight) return mirrored ? Qt.AlignLeft : Qt.AlignRight
        return Qt.AlignHCenter
    }
    readonly property real startX: horizontal === Qt.AlignLeft ? 0 : horizontal === Qt.AlignRight ? width - contentWidth
                                                                                                   : (width - contentWidth) / 2

    implicitWidth: stacked ? Math.max(iconWidth, textWidth) : iconWidth + gap + textWidth
    implicitHeight: stacked ? iconHeight + gap + textHeight : Math.max(iconHeight, textHeight)

    IconImage {
        id: image

        visible: root.iconShown
        x: root.stacked ? root.startX + (root.contentWidth - width) / 2
                        : root.mirrored ? root.startX + root.contentWidth - width : root.startX
        y: root.stacked ? (root.height - root.implicitHeight) / 2 : (root.height - height) / 2
        name: root.icon ? root.icon.name : ""
        source: root.icon ? root.icon.source : ""
        sourceSize: root.icon ? Qt.size(root.icon.width, root.icon.height) : Qt.size(0, 0)
        color: root.icon ? root.icon.color : "transparent"
        cache: root.icon ? root.icon.cache : true
    }
    Text {
        id: label

        visible: root.textShown
        width: Math.min(implicitWidth, root.stacked ? root.width : root.width - root.iconWidth - root.gap)
        x: root.stacked ? root.startX + (root.contentWidth - width) / 2
                        : root.mirrored ? root.startX : root.startX + root.iconWidth + root.gap
        y: root.stacked ? (root.height - root.implicitHeight) / 2 + root.iconHeight + root.gap : (root.height - height) / 2
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        elide: Text.ElideRight
    }
}
