import QtQuick
import Tavirelo

// The shop's compact pill button, 36 high: filled gold with dark text, or outlined with light text. While
// busy it ignores taps and keeps its look.
Rectangle {
    id: root

    property string label
    property bool filled: false
    property bool busy: false
    property var action: null

    implicitWidth: text.implicitWidth + 32
    implicitHeight: 36
    radius: 18
    color: filled ? KxTheme.gold : "transparent"
    border.width: filled ? 0 : 1
    border.color: KxTheme.borderStrong
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: tap()

    function tap() {
        if (!busy && action)
            action()
    }

    KxText {
        id: text

        anchors.centerIn: parent
        text: root.label
        textStyle: KxTextStyle { size: 14; weight: 700; color: root.filled ? KxTheme.textOnGold : KxTheme.textPrimary }
        Accessible.ignored: true
    }
    TapHandler { onTapped: root.tap() }
}
