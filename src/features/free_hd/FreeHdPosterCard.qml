import QtQuick
import Tavirelo

// One title of the free list: the 2:3 poster with its episode tag, "Hoàn tất" and "Có bản 4K trong app"
// marks, then the name on at most two lines and the country and year. Without a picture the poster is a
// plain block in the colour of its position, captioned "ẢNH TỪ NGUỒN". Tapped as a whole.
FreeHdTap {
    id: root

    property var card: null
    property int position: 0
    property bool desktop: false

    readonly property bool hasThumb: card !== null && card.thumb !== ""
    readonly property string episodeTag: card ? FreeHdRules.cardEpisodeTag(card) : ""

    objectName: "free-hd-card-" + (card ? card.slug : "")
    label: card ? card.name : ""
    radius: 12

    contentItem: Column {
        spacing: 6

        Rectangle {
            id: poster

            objectName: "free-hd-poster"
            width: root.width
            height: root.width * 1.5
            radius: 12
            color: FreeHdPillTone.placeholderColours[((root.position % 6) + 6) % 6]  // a pooled card has position -1
            clip: true

            KxNetworkImage {
                anchors.fill: parent
                visible: root.hasThumb
                source: root.hasThumb ? root.card.thumb : ""
                displayWidth: root.desktop ? 180 : 200
            }
            // Beside "Hoàn tất" while both fit, under it otherwise, so that the tag keeps its text.
            Rectangle {
                readonly property real besideRoom: parent.width - 16 - (done.visible ? done.width + 6 : 0)
                readonly property bool below: done.visible && tag.implicitWidth + 14 > besideRoom

                objectName: "free-hd-episode-tag"
                visible: root.episodeTag !== ""
                x: 8
                y: below ? done.y + done.height + 6 : 8
                width: Math.min(tag.implicitWidth + 14, below ? parent.width - 16 : besideRoom)
                height: 22
                radius: 6
                color: "#b3000000"

                FreeHdText {
                    id: tag

                    x: 7
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 14
                    text: root.episodeTag
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                id: done

                objectName: "free-hd-done"
                visible: root.card !== null && root.card.done
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 8
                width: doneText.implicitWidth + 14
                height: 22
                radius: 6
                color: KxTheme.greenFill
                border.width: 1
                border.color: KxTheme.greenBorder

                FreeHdText {
                    id: doneText

                    anchors.centerIn: parent
                    text: "Hoàn tất"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: KxTheme.greenText
                }
            }
            FreeHdText {
                objectName: "free-hd-source-caption"
                visible: !root.hasThumb
                x: 10
                anchors.bottom: strip.visible ? strip.top : parent.bottom
                anchors.bottomMargin: 8
                text: "ẢNH TỪ NGUỒN"
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 1
                color: KxTheme.textMuted
            }
            Rectangle {
                id: strip

                objectName: "free-hd-4k-strip"
                visible: root.card !== null && root.card.hasApp4k
                anchors.bottom: parent.bottom
                width: parent.width
                height: 24
                color: KxTheme.gold

                FreeHdText {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 8)
                    text: "Có bản 4K trong app"
                    font.pixelSize: 11
                    font.weight: Font.ExtraBold
                    color: KxTheme.textOnGold
                    elide: Text.ElideRight
                }
            }
        }
        FreeHdText {
            objectName: "free-hd-card-name"
            width: root.width
            text: root.card ? root.card.name : ""
            font.pixelSize: 14
            font.weight: Font.DemiBold
            lineHeight: 1.3
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        FreeHdText {
            objectName: "free-hd-card-meta"
            width: root.width
            text: root.card ? FreeHdRules.cardMeta(root.card) : ""
            font.pixelSize: 12
            color: KxTheme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
