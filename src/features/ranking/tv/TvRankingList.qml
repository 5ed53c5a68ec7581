import QtQuick
import Tavirelo

// What the TV rankings show of one list: the placeholder while it loads, its error block (which takes the
// focus once shown), the empty state, or its cells two by two.
FocusScope {
    id: root

    property var watch: null
    property var cells: []
    property string headerText
    property Component cell: null
    property string failedTitle
    property string emptyTitle

    readonly property bool failed: watch.failure !== null && !watch.loading
    readonly property alias list: list

    KxLoadingState {
        width: parent.width
        visible: root.watch.loading && !root.watch.hasValue
        variant: KxLoadingVariant.list
        count: 6
        layout: "tv"
        label: "Đang tải"
    }
    Loader {
        anchors.fill: parent
        active: root.failed
        sourceComponent: TvInitialFocus {
            objectName: "tv-rank-error"

            RankingError {
                anchors.centerIn: parent
                width: parent.width
                layout: "tv"
                failedTitle: root.failedTitle
                failure: root.watch.failure
                retryAction: () => root.watch.invalidate()
            }
        }
    }
    KxEmptyState {
        anchors.centerIn: parent
        width: parent.width
        visible: !root.failed && root.watch.hasValue && root.cells.length === 0
        layout: "tv"
        title: root.emptyTitle
    }
    TvTwoColumns {
        id: list

        anchors.fill: parent
        focus: true
        visible: !root.failed && root.cells.length > 0
        cells: visible ? root.cells : []
        headerText: root.headerText
        cell: root.cell
    }
}
