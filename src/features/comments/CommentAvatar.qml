import QtQuick
import Tavirelo

// A commenter's badge: the initials on a 36 px circle. Screen readers skip it; the name is read beside it.
Rectangle {
    property string initials

    width: 36
    height: 36
    radius: 18
    color: KxTheme.surfaceHigh
    border.width: 1
    border.color: KxTheme.border
    Accessible.ignored: true

    KxText {
        anchors.centerIn: parent
        text: parent.initials
        textStyle: KxTextStyle { size: 13; weight: 700; color: KxTheme.goldPale }
        Accessible.ignored: true
    }
}
