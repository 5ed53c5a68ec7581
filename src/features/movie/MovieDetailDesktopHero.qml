import QtQuick
import Tavirelo

// The top of the desktop title page: the 220 × 330 poster ("movie-poster") beside the title's information
// from a width of 668, above it below that, 28 apart. The poster shows the card's poster, else the banner,
// and opens the first poster image when the title has images.
Item {
    id: root

    property var viewData
    property var actions

    readonly property bool sideBySide: width >= 668

    objectName: "movie-hero"
    implicitHeight: sideBySide ? Math.max(poster.height, info.implicitHeight) : poster.height + 28 + info.implicitHeight

    DetailTappable {
        id: poster

        readonly property bool tappable: root.viewData.images.length > 0

        objectName: "movie-poster"
        width: 220
        height: 330
        radius: 16
        accessibleLabel: tappable ? picture.semanticLabel : ""
        action: tappable ? () => root.actions.openImage(root.viewData.posterImageIndex) : null

        contentItem: KxRoundedClip {
            radius: 16

            Rectangle {
                anchors.fill: parent
                color: "#ff241a33"
            }
            KxNetworkImage {
                id: picture

                anchors.fill: parent
                source: root.viewData.poster !== "" ? root.viewData.poster : root.viewData.banner
                displayWidth: 220
                semanticLabel: "Ảnh bìa " + root.viewData.title
            }
        }
    }

    MovieDetailDesktopHeroInfo {
        id: info

        x: root.sideBySide ? poster.width + 28 : 0
        y: root.sideBySide ? 0 : poster.height + 28
        width: root.sideBySide ? root.width - poster.width - 28 : root.width
        viewData: root.viewData
        actions: root.actions
    }
}
