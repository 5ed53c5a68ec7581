import QtQuick
import Tavirelo

// "Miễn phí" of the TV views: the free badge at a given height and font size, fully rounded.
FreeHdFreeBadge {
    property real badgeHeight: 28

    fixedHeight: badgeHeight
    paddingX: 0.44 * badgeHeight
    cornerRadius: badgeHeight / 2
    fontSize: 14
}
