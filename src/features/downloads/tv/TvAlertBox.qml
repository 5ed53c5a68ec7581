import QtQuick
import Tavirelo

// The warning of a location nearly full (amber, a gold sign) or full (red, an orange sign): the sign, the
// title in bold and the body. Announced as soon as it shows.
Rectangle {
    id: root

    property string title
    property string body
    property bool severe: false

    readonly property color accent: severe ? KxTheme.orange : KxTheme.gold
    // The outline warning sign, in the form of KxIcons.
    readonly property string warningSign: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" '
        + 'stroke-linecap="round" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg">'
        + '<path d="M12 3.5L2.5 20h19z"/><path d="M12 10v4.5"/><path d="M12 17.5h.01"/></svg>'

    implicitHeight: texts.implicitHeight + 32
    radius: 14
    color: severe ? KxTheme.errorFill : KxTheme.goldToneFill
    border.width: 1
    border.color: severe ? KxTheme.errorBorder : KxTheme.goldBorder

    KxIcon {
        x: 16
        y: 16
        svg: root.warningSign
        size: 26
        color: root.accent
    }
    Column {
        id: texts

        x: 56
        y: 16
        width: root.width - 72
        spacing: 4

        DlText {
            width: parent.width
            text: root.title
            size: 16
            font.weight: Font.Bold
            color: root.severe ? KxTheme.errorText : KxTheme.goldHover
            wrapMode: Text.Wrap
        }
        DlText {
            width: parent.width
            text: root.body
            size: 14
            color: KxTheme.textSoft
            wrapMode: Text.Wrap
            lineHeightFactor: 1.3
        }
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: title + ". " + body
}
