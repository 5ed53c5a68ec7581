import QtQuick
import Tavirelo

// The visitor's card in place of continue watching on the TV home: the user icon and the invitation; lighter
// while focused. Select opens the sign-in.
KxTvFocusable {
    id: root

    objectName: "tv-sign-in-invite"
    implicitWidth: 560
    implicitHeight: 146
    padding: 0
    radius: 18
    focusScale: 1.04
    semanticLabel: "Đăng nhập để xem tiếp các tập đang xem dở"

    background: Rectangle {
        radius: 18
        color: root.focused ? KxTheme.surfaceHigh : KxTheme.surface
        border.color: KxTheme.border
    }
    contentItem: Item {
        Row {
            x: 28
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: 20

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: 64
                radius: 32
                color: KxTheme.goldToneFill

                KxIcon { anchors.centerIn: parent; svg: KxIcons.user; size: 30; color: KxTheme.gold }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 64 - 20
                spacing: 8

                KxText {
                    width: parent.width
                    text: "Đăng nhập để xem tiếp các tập đang xem dở"
                    textStyle: KxTextStyle { size: 20; weight: 700 }
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                KxText {
                    objectName: "tv-sign-in-invite-hint"
                    width: parent.width
                    text: "Nhấn OK để đăng nhập bằng điện thoại"
                    textStyle: KxTextStyle { size: 15; weight: 600; color: root.focused ? KxTheme.gold : KxTheme.textMuted }
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
        }
    }
}
