import QtQuick
import Tavirelo

// A "continue watching" card: a wide picture with the watched part as a gold bar along its bottom, the
// title and the subtitle (the episode). The phone form puts the texts under the picture and borders the
// picture in gold while focused; the TV form lays them on a dark band over the picture and grows the whole
// card to 300/260 with a gold ring while focused.
KxTvFocusable {
    id: root

    property string title
    property string subtitle
    property string imageUrl
    property real progress: 0
    property bool tv: false
    // NaN takes the form's width: 220 on phone, 260 on TV.
    property real cardWidth: NaN

    readonly property real effectiveWidth: isNaN(cardWidth) ? (tv ? 260 : 220) : cardWidth

    implicitWidth: effectiveWidth
    padding: 0
    semanticLabel: title + ", " + subtitle
    focusScale: tv ? 300 / 260 : 1
    showRing: tv
    radius: 14
    ringWidth: 4
    ringGap: tv ? 0 : 3

    component CardText: Text {
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: "BeVietnamPro"
        Accessible.ignored: true
    }

    contentItem: Loader {
        sourceComponent: root.tv ? tvForm : phoneForm
    }

    Component {
        id: phoneForm

        Column {
            width: root.effectiveWidth
            spacing: 6

            Item {
                width: parent.width
                height: width * 124 / 220

                KxRoundedClip {
                    anchors.fill: parent
                    radius: 12

                    KxNetworkImage {
                        anchors.fill: parent
                        source: root.imageUrl
                        displayWidth: root.effectiveWidth
                    }
                    KxProgressBar {
                        objectName: "kx-continue-progress"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        value: root.progress
                        barHeight: 4
                        fillColor: KxTheme.gold
                        trackColor: "#2effffff"
                        radius: 0
                    }
                }
                Rectangle {
                    objectName: "kx-continue-focus-border"
                    anchors.fill: parent
                    visible: root.focused
                    radius: 12
                    color: "transparent"
                    border.width: 4
                    border.color: KxTheme.gold
                }
            }
            CardText {
                text: root.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: KxTheme.textPrimary
            }
            CardText {
                text: root.subtitle
                font.pixelSize: 12
                color: KxTheme.textMuted
            }
        }
    }

    Component {
        id: tvForm

        KxRoundedClip {
            width: root.effectiveWidth
            height: 146 * root.effectiveWidth / 260
            radius: 14

            KxNetworkImage {
                anchors.fill: parent
                source: root.imageUrl
                displayWidth: root.effectiveWidth * 300 / 260
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: caption.implicitHeight + 24
                color: "#c70a0f0c"

                Column {
                    id: caption

                    x: 12
                    y: 10
                    width: parent.width - 24

                    CardText {
                        text: root.title
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: KxTheme.textPrimary
                    }
                    CardText {
                        text: root.subtitle
                        font.pixelSize: 12
                        color: KxTheme.textSynopsis
                    }
                }
            }
            KxProgressBar {
                objectName: "kx-continue-progress"
                anchors.bottom: parent.bottom
                width: parent.width
                value: root.progress
                barHeight: 4
                fillColor: KxTheme.gold
                trackColor: "transparent"
                radius: 0
            }
        }
    }
}
