import QtQuick
import Tavirelo

// The frame of the TV sign-in pages, on the TV canvas: an optional icon tile, the title, the message, an
// extra view, the error, the action bar and a support view, centred in a column at most 900 wide that
// scrolls when it does not fit. The arrow keys move the focus between its controls and never out of the
// page; Back leaves like on any sign-in page.
AuthBackScope {
    id: root

    property string title
    property string message
    property string icon
    property Component extra: null
    property string error
    property Component support: null
    property list<Item> actions

    function step(forward) {
        KxFocus.stepFocusWithin(group, forward)
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    TvScaledCanvas {
        anchors.fill: parent

        FocusScope {
            id: group
            anchors.fill: parent
            focus: true

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down || event.key === Qt.Key_Right) {
                    root.step(true)
                    event.accepted = true
                } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Left) {
                    root.step(false)
                    event.accepted = true
                }
            }

            Flickable {
                id: flickable
                anchors.fill: parent
                flickableDirection: Flickable.VerticalFlick
                contentWidth: width
                contentHeight: Math.max(height, column.implicitHeight + 96)

                TvFocusReveal { flickable: flickable }

                Column {
                    id: column
                    width: Math.min(900, flickable.width - 96)
                    x: (flickable.width - width) / 2
                    y: (flickable.contentHeight - implicitHeight) / 2
                    spacing: 20

                    AuthIconTile {
                        visible: root.icon !== ""
                        icon: root.icon
                        size: 72
                    }
                    KxText {
                        width: column.width
                        text: root.title
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 800; size: 34; lineHeight: 1.2 }
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KxText {
                        width: column.width
                        visible: root.message !== ""
                        text: root.message
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { size: 20; lineHeight: 1.45; color: KxTheme.textMuted }
                    }
                    Loader {
                        width: column.width
                        active: root.extra !== null
                        visible: active
                        sourceComponent: root.extra
                    }
                    KxText {
                        objectName: "auth-error"
                        width: column.width
                        visible: root.error !== ""
                        text: root.error
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 600; size: 18; color: KxTheme.error }
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                    TvActions {
                        width: column.width
                        actions: root.actions
                    }
                    Loader {
                        width: column.width
                        active: root.support !== null
                        visible: active
                        sourceComponent: root.support
                    }
                }
            }
        }
    }
}
