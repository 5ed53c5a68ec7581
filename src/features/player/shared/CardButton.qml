import QtQuick
import Tavirelo

// The button of the cards over the video: a 32 px box (filled gold when primary, dark with a thin border
// otherwise) or, as a link, the gold text alone. Its touch target is 44 px high, centred on the box.
KxButtonBase {
    id: root

    property bool primary: false
    property bool link: false

    signal tapped()

    readonly property var secondaryColors: ({
        bg: "#e60a0f0c", fg: KxTheme.textPrimary, hoverBg: "#f21e2a22", borderColor: KxTheme.borderStrong,
        disabledBg: "#e60a0f0c", disabledFg: KxTheme.textFaint
    })

    action: () => root.tapped()
    colors: link ? KxButtonColors.text(false) : primary ? KxButtonColors.primary : secondaryColors
    buttonHeight: 32
    radius: 10
    paddingX: link ? 0 : 14
    fontSize: 13
    weight: Font.Bold

    // Above and below the box, up to 44 px; beneath the box, so that the box keeps its own presses.
    MouseArea {
        objectName: "card-button-target"
        z: -1
        anchors.fill: parent
        anchors.topMargin: -6
        anchors.bottomMargin: -6
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
}
