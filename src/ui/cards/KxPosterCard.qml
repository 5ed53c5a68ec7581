import QtQuick
import Tavirelo

// The catalogue's poster card: a rounded poster with optional corner badges and a bottom row (a badge and
// the views pill), under it a title of up to two lines (one for mini) and an optional subtitle. Focusable
// and activatable like every card; focus rings the poster in gold and grows it by the size's focus scale,
// never the texts. Assistive technology hears "title, Phim 2D, 1,2 nghìn lượt xem".
KxTvFocusable {
    id: root

    property string title
    property string imageUrl
    property var size: KxPosterSize.desktop
    // The card's width: NaN takes the size's width; Infinity fills the parent (the picture is then decoded
    // at full size). A width set from outside (a grid cell) wins.
    property real cardWidth: NaN
    property string subtitle
    property string topLeftBadge
    property var topLeftTone: KxBadgeTone.scrim
    property string topRightBadge
    property var topRightTone: KxBadgeTone.gold
    property string bottomBadge
    property real views: 0
    property string typeLabel

    readonly property bool fillsParent: cardWidth === Infinity
    readonly property string accessibleLabel: {
        const parts = [title]
        if (typeLabel !== "")
            parts.push("Phim " + typeLabel)
        if (views > 0)
            parts.push(KxFormat.viewsSpoken(views))
        return parts.join(", ")
    }

    implicitWidth: fillsParent ? (parent ? parent.width : size.width) : isNaN(cardWidth) ? size.width : cardWidth
    padding: 0
    focusScale: 1
    showRing: false
    semanticLabel: accessibleLabel

    contentItem: Column {
        width: root.width

        Item {
            id: poster

            objectName: "kx-poster"
            width: root.width
            height: width / root.size.aspect
            scale: root.focused ? root.size.focusScale : 1
            Behavior on scale {
                enabled: !KxAccessibility.reduceMotion
                NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }

            KxRoundedClip {
                anchors.fill: parent
                radius: root.size.radius

                KxNetworkImage {
                    anchors.fill: parent
                    source: root.imageUrl
                    displayWidth: root.fillsParent ? 0 : root.width
                }
            }

            KxBadge {
                objectName: "kx-badge-top-left"
                x: root.size.badgeInset
                y: root.size.badgeInset
                visible: root.topLeftBadge !== ""
                text: root.topLeftBadge
                tone: root.topLeftTone
                size: root.size.badgeSize
                Accessible.ignored: true
            }
            KxBadge {
                objectName: "kx-badge-top-right"
                anchors.right: parent.right
                anchors.rightMargin: root.size.badgeInset
                y: root.size.badgeInset
                visible: root.topRightBadge !== ""
                text: root.topRightBadge
                tone: root.topRightTone
                size: root.size.badgeSize
                Accessible.ignored: true
            }

            // The bottom badge at the left, the views pill at the right, scaled down when the row is too
            // narrow for it. When both do not fit (a phone poster with "Tập 98" beside "3D 2,5 Tr"), the pill
            // yields room to the badge down to half its size, and goes when even that would cut the badge, so
            // that the badge keeps its text (the card's spoken label still gives the views).
            Item {
                id: bottomRow

                readonly property bool hasBadge: root.bottomBadge !== ""
                readonly property real pillRoom: Math.max(0, width - 4)
                readonly property real pillSpare: hasBadge ? pillRoom - bottomBadge.implicitWidth : pillRoom
                readonly property real pillShown: root.views < 1 && root.typeLabel === "" ? 0
                    : !hasBadge ? Math.min(pill.implicitWidth, pillRoom)
                    : pillSpare >= pill.implicitWidth / 2 ? Math.min(pill.implicitWidth, pillSpare)
                    : 0
                readonly property bool showsPill: pillShown > 0

                objectName: "kx-poster-bottom-row"
                visible: root.bottomBadge !== "" || showsPill
                x: root.size.badgeInset
                width: parent.width - 2 * root.size.badgeInset
                height: Math.max(bottomBadge.visible ? bottomBadge.height : 0,
                                 showsPill ? pill.implicitHeight * (pillShown / pill.implicitWidth) : 0)
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.size.badgeInset

                KxBadge {
                    id: bottomBadge

                    objectName: "kx-badge-bottom"
                    anchors.bottom: parent.bottom
                    visible: root.bottomBadge !== ""
                    width: Math.min(implicitWidth, Math.max(0, parent.width - (bottomRow.showsPill ? 4 + bottomRow.pillShown : 0)))
                    text: root.bottomBadge
                    tone: KxBadgeTone.scrim
                    size: root.size.badgeSize
                    Accessible.ignored: true
                }
                KxViewsLabel {
                    id: pill

                    objectName: "kx-views-label"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: bottomRow.showsPill
                    views: root.views
                    typeLabel: root.typeLabel
                    size: root.size
                    transformOrigin: Item.BottomRight
                    scale: implicitWidth > 0 ? bottomRow.pillShown / implicitWidth : 1
                }
            }

            KxFocusRing {
                visible: root.focused
                contentRadius: root.size.radius
                ringWidth: 4
                gap: 3
            }
        }

        Item {
            width: 1
            height: root.size.gap + root.size.extraTopGap
        }
        Text {
            objectName: "kx-poster-title"
            width: root.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: root.size.titleLines
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.pixelSize: root.size.titleSize
            font.weight: Font.DemiBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.3 * root.size.titleSize
            color: KxTheme.textPrimary
            Accessible.ignored: true
        }
        Item {
            visible: root.subtitle !== ""
            width: 1
            height: root.size.gap
        }
        Text {
            objectName: "kx-poster-subtitle"
            visible: root.subtitle !== ""
            width: root.width
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.pixelSize: root.size.subtitleSize
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.4 * root.size.subtitleSize
            color: KxTheme.textMuted
            Accessible.ignored: true
        }
    }
}
