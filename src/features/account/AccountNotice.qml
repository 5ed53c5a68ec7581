import QtQuick
import Tavirelo

// The result of an account form in a bordered box: green with a tick when `ok`, red with the alert icon
// otherwise, with an optional view (`action`) under the text. Announced when it shows.
Rectangle {
    id: root

    property string text
    property bool ok: false
    property Component action: null
    readonly property var tone: ok ? KxTheme.toneGreen : KxTheme.toneError

    objectName: ok ? "account-notice-ok" : "account-notice-error"
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: tone.fill
    border.width: 1
    border.color: tone.border

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Row {
        id: row
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        KxIcon {
            svg: root.ok ? KxIcons.check : KxIcons.alert
            size: 18
            color: root.tone.text
        }
        Column {
            id: column
            width: row.width - 28
            KxText {
                width: parent.width
                text: root.text
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 13; lineHeight: 1.5; color: root.tone.text }
            }
            Loader {
                active: root.action !== null
                visible: active
                sourceComponent: root.action
            }
        }
    }
}
