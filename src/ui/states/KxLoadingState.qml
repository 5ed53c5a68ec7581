import QtQuick
import Tavirelo

// The placeholder a screen shows while its content loads: a grid of poster skeletons (12 unless told) or a
// column of list-row skeletons (5 unless told). Assistive technology hears only the label ("Đang tải").
Item {
    id: root

    property string variant: KxLoadingVariant.posterGrid
    // Below 0: the variant's own count.
    property int count: -1
    // "phone", "desktop" or "tv".
    property string layout: "desktop"
    property string label: "Đang tải"

    readonly property bool phone: layout === "phone"
    readonly property real paddingX: phone ? 16 : 0

    implicitHeight: loader.implicitHeight

    component ListRowSkeleton: Rectangle {
        objectName: "kx-list-row-skeleton"
        width: parent.width
        height: 70
        radius: 12
        color: KxTheme.surface

        KxSkeleton {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 54
            radius: 8
        }
        Column {
            x: 116
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 124
            spacing: 8

            KxSkeleton { width: 0.6 * parent.width; height: 14; radius: 4 }
            KxSkeleton { width: 0.4 * parent.width; height: 11; radius: 4 }
        }
    }

    Loader {
        id: loader

        x: root.paddingX
        width: root.width - 2 * root.paddingX
        sourceComponent: root.variant === KxLoadingVariant.list ? rows : grid
        Accessible.ignored: true
    }

    Component {
        id: grid

        KxMovieGrid {
            objectName: "kx-loading-grid"
            loading: true
            skeletonCount: root.count >= 0 ? root.count : 12
            columns: root.phone ? 3 : 0
            columnGap: root.phone ? 12 : 16
            rowGap: root.phone ? 16 : 20
            textHeight: 46
            shrinkWrap: true
            interactive: false
        }
    }
    Component {
        id: rows

        Column {
            objectName: "kx-loading-list"
            spacing: 8

            Repeater {
                model: root.count >= 0 ? root.count : 5
                ListRowSkeleton {}
            }
        }
    }

    Accessible.role: Accessible.StatusBar
    Accessible.name: label
}
