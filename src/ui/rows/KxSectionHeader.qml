import QtQuick
import Tavirelo

// The title row of a section: the title (with an optional muted suffix) and an optional badge on the left;
// on the right a trailing view or else an action link ("Xem tất cả") when both its label and action are
// given. Sizes follow the layout ("phone", "desktop", "tv").
Item {
    id: root

    property string title
    property string layout: "desktop"
    property Component badge: null
    property string suffix
    property string actionLabel
    property var action: null
    property Component trailing: null

    readonly property var sizes: layout === "tv" ? { title: 22, action: 14, suffix: 15 }
                               : layout === "phone" ? { title: 17, action: 13, suffix: 14 }
                               : { title: 20, action: 16, suffix: 17 }
    readonly property bool showsLink: trailing === null && actionLabel !== "" && action !== null
    readonly property Item rightPart: trailing !== null ? trailingLoader : showsLink ? link : null
    readonly property real rightWidth: rightPart ? rightPart.width + 12 : 0
    readonly property real badgeWidth: badgeLoader.item ? badgeLoader.item.implicitWidth + 8 : 0
    // The title line takes what the other parts leave; the title first, then what is left of the suffix.
    readonly property real lineRoom: Math.max(0, width - rightWidth - badgeWidth)
    readonly property real titleWidth: Math.min(titleText.implicitWidth, lineRoom)
    readonly property real suffixWidth: suffix === "" ? 0 : Math.max(0, Math.min(suffixText.implicitWidth, lineRoom - titleWidth))

    implicitWidth: titleText.implicitWidth + (suffix === "" ? 0 : suffixText.implicitWidth) + badgeWidth + rightWidth
    implicitHeight: Math.max(titleText.implicitHeight, badgeLoader.height, rightPart ? rightPart.height : 0)

    Item {
        id: titleLine

        objectName: "kx-section-title"
        width: root.titleWidth + root.suffixWidth
        height: titleText.implicitHeight
        anchors.verticalCenter: parent.verticalCenter

        Text {
            id: titleText

            width: root.titleWidth
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.pixelSize: root.sizes.title
            font.weight: Font.Bold
            color: KxTheme.textPrimary
            Accessible.ignored: true
        }
        Text {
            id: suffixText

            x: root.titleWidth
            anchors.baseline: titleText.baseline
            width: root.suffixWidth
            visible: root.suffix !== "" && width > 0
            text: " " + root.suffix
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.pixelSize: root.sizes.suffix
            font.weight: Font.Medium
            color: KxTheme.textMuted
            Accessible.ignored: true
        }

        Accessible.role: Accessible.Heading
        Accessible.name: root.suffix === "" ? root.title : root.title + " " + root.suffix
    }

    Loader {
        id: badgeLoader

        x: titleLine.width + 8
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.badge
    }

    Loader {
        id: trailingLoader

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.trailing
    }

    KxTvFocusable {
        id: link

        objectName: "kx-section-action"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showsLink
        enabled: visible
        action: root.showsLink ? root.action : null
        padding: 0
        topPadding: 4
        bottomPadding: 4
        radius: 6
        focusScale: 1
        ringWidth: 3
        ringGap: 2
        showRing: true
        semanticLabel: root.actionLabel

        contentItem: Text {
            text: root.actionLabel
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: "BeVietnamPro"
            font.pixelSize: root.sizes.action
            font.weight: Font.DemiBold
            color: KxTheme.gold
            Accessible.ignored: true
        }
    }
}
