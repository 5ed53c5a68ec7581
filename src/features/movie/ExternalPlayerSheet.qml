import QtQuick
import QtQuick.Controls
import Tavirelo

// The external-player sheet as a modal bottom sheet over the window (scrim 0xB8050806); it destroys itself
// once closed. Opened by showExternalPlayerSheet of DownloadsDialogs.
Drawer {
    id: drawer

    required property string episodeId
    property string fileTitle
    property string headingText
    readonly property alias content: body

    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 640) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: body.implicitHeight
    modal: true
    dim: true
    padding: 0
    background: Item {}

    contentItem: ExternalPlayerSheetContent {
        id: body
        episodeId: drawer.episodeId
        fileTitle: drawer.fileTitle
        headingText: drawer.headingText
    }

    onClosed: {
        body.model.close()
        drawer.destroy()
    }
}
