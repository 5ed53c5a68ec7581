import QtQuick
import Tavirelo

// The frame of the TV account views on the TV canvas: "Quay lại" (back, else to the account page) and the
// title with its subtitle, then the body in a focus group of its own. Once the page shows, the body's first
// focusable item takes the focus, or Back with `backAutofocus`. The arrows walk the page in reading order.
FocusScope {
    id: root

    property string title
    property string subtitle
    property bool backAutofocus: false
    default property alias body: bodyScope.data

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    focus: true

    Watch { id: routerWatch; provider: "routerProvider" }

    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }
    Keys.onRightPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }
    TvScaledCanvas {
        anchors.fill: parent

        Row {
            id: header

            x: 48
            y: 32
            width: parent.width - 96
            spacing: 20

            KxTvButton {
                id: backButton
                objectName: "tv-account-back"
                label: "Quay lại"
                icon: KxIcons.back
                action: () => root.back()
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - x
                spacing: 4

                KxText {
                    objectName: "tv-account-title"
                    width: parent.width
                    text: root.title
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textStyle: KxTextStyle { weight: 700; size: 28; color: KxTheme.textPrimary }
                }
                KxText {
                    visible: root.subtitle !== ""
                    width: parent.width
                    text: root.subtitle
                    elide: Text.ElideRight
                    textStyle: KxTextStyle { size: 16; color: KxTheme.textMuted }
                }
            }
        }
        TvInitialFocus {
            objectName: "tv-account-focus"
            anchors.fill: parent
            preferred: root.backAutofocus ? backButton : null
            key: root.backAutofocus ? "back" : "body"

            FocusScope {
                id: bodyScope

                objectName: "tv-account-body"
                anchors { fill: parent; topMargin: header.y + header.height + 28; leftMargin: 48; rightMargin: 48; bottomMargin: 32 }
                focus: true
            }
        }
    }
}
