import QtQuick
import Tavirelo

// The sample subtitle line over the video while the subtitle panel is open, in the published style (the
// default one until it has loaded). In info-only mode there is no dialogue to show, so it draws nothing.
Item {
    id: root

    property bool canStyle: false
    property bool infoOnlyAvailable: false
    // The area the video is drawn in: the window's size.
    property size screenSize: Qt.size(width, height)

    readonly property var style: styleWatch.hasValue ? styleWatch.value : SubtitleStyleKit.defaultStyle

    Watch { id: styleWatch; provider: "subtitleStyleProvider" }

    Item {
        anchors.fill: parent
        visible: !(root.style.show && root.style.infoOnly && root.infoOnlyAvailable)

        SubtitlePreviewText {
            anchors.fill: parent
            style: root.style
            canStyle: root.canStyle
            screenSize: root.screenSize
        }
    }
}
