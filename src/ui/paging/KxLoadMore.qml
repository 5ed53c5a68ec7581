import QtQuick

// Grows an endless list as its end comes near: on every scroll that ends within `distance` of the end of
// `flickable`, and, while the content is too short to scroll at all (a page that added few or no rows),
// by itself, one page at a time, at most `fillLimit` pages in a row. `list` is a PagedListModel (or
// anything with loadMore(), loading, loadingMore, error, page, limit, total and count). While not `enabled`
// it asks for nothing (a list that must not grow past a failure).
//
//     Flickable { id: page; ... }
//     KxLoadMore { flickable: page; list: resultsModel }
Item {
    id: root

    property Flickable flickable: null
    property var list: null
    property real distance: 400
    property int fillLimit: 5

    // Pages asked for in a row because the content did not fill the view.
    property int filled: 0

    readonly property bool hasMore: list !== null && list.limit > 0 && list.page * list.limit < list.total
    readonly property bool busy: list !== null && (list.loading || list.loadingMore)

    function nearEnd() {
        const maxExtent = flickable.contentHeight - flickable.height
        return flickable.contentY >= maxExtent - distance
    }

    function fill() {
        if (!enabled || !flickable || !list)
            return
        if (flickable.contentHeight > flickable.height) {
            filled = 0
            return
        }
        if (busy || list.error !== "" || !hasMore || filled >= fillLimit)
            return
        ++filled
        list.loadMore()
    }

    visible: false
    onListChanged: {
        filled = 0
        Qt.callLater(fill)
    }

    Connections {
        target: root.flickable

        function onContentYChanged() {
            if (root.enabled && root.list && root.nearEnd())
                root.list.loadMore()
        }
        function onContentHeightChanged() { Qt.callLater(root.fill) }
        function onHeightChanged() { Qt.callLater(root.fill) }
    }

    Connections {
        target: root.list

        function onStateChanged() { Qt.callLater(root.fill) }
    }
}
