import QtQuick
import Tavirelo

// The history page on the TV layout: the episodes by day, two a line, older pages asked for within 500 of
// the end. While the service lets the history be edited, each episode has a button that takes its title
// out after a question (at once, no undo) and the header has "Xóa lịch sử". Each change of what the body
// shows (loading, error, list, empty) puts the focus into it again.
FocusScope {
    id: root

    required property Item page
    property bool shown: true

    readonly property var history: page.pageState
    readonly property bool hasItems: history.status === "ready" && history.hasItems
    readonly property string kind: history.status === "error" ? "error"
                                 : history.status === "ready" ? (history.hasItems ? "list" : "empty") : "loading"

    function removeMovie(entry) {
        KxDialogs.showKxConfirmDialog(root, "Xóa khỏi lịch sử?",
                                      entry.movieTitle + ": vị trí xem dở của mọi tập phim này bị xóa. Không hoàn tác được.",
                                      "Xóa", { destructive: true, layout: "tv" }).then(confirmed => {
            // Sent at once through the run-long removal, so leaving the page never loses it; a refusal
            // puts the entries back and comes as the page's notice.
            if (confirmed && root.shown && root.history.remove(entry.movieId))
                root.history.commit(entry.movieId)
        })
    }
    // Moves the focus to the line `step` lines away that holds episodes, in the same slot where it can.
    function moveFrom(line, slot, step) {
        for (let i = line + step; i >= 0 && i < list.count; i += step) {
            list.positionViewAtIndex(i, ListView.Contain)
            const item = list.itemAtIndex(i)
            if (item && item.pair) {
                item.focusSlot(slot)
                return
            }
        }
    }

    objectName: "tv-history"
    focus: true
    Component.onDestruction: shown = false

    Row {
        id: header

        x: 48
        y: 32
        width: parent.width - 96
        spacing: 16

        KxTvButton {
            id: back

            objectName: "tv-hist-back"
            icon: KxIcons.back
            semanticLabel: "Quay lại"
            action: () => root.page.back()
        }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - back.width - (clear.visible ? clear.width + header.spacing : 0) - header.spacing
            text: "Lịch sử xem"
            textStyle: KxTextStyles.heroTitleDesktop
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        KxTvButton {
            id: clear

            objectName: "tv-hist-clear"
            visible: root.history.editSupported && root.hasItems
            label: "Xóa lịch sử"
            icon: KxIcons.close
            action: visible ? () => root.page.clearAll() : null
        }
    }

    TvInitialFocus {
        id: body

        objectName: "tv-hist-body"
        anchors { top: header.bottom; topMargin: 20; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 48; rightMargin: 48 }
        key: root.kind

        Column {
            width: parent.width
            visible: root.kind === "loading"
            spacing: 16

            Repeater {
                model: 4

                Row {
                    spacing: 20

                    Repeater {
                        model: 2

                        KxSkeleton { width: (body.width - 20) / 2; height: 120; radius: 14 }
                    }
                }
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: root.kind === "error"
            sourceComponent: LibraryErrorView {
                layout: "tv"
                failure: root.history.failure
                retryAction: () => root.history.reload()
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: root.kind === "empty"
            sourceComponent: KxEmptyState {
                objectName: "tv-hist-empty"
                layout: "tv"
                icon: KxIcons.history
                title: "Chưa có lịch sử xem"
                detail: "Những tập bạn đã xem sẽ hiện ở đây để xem tiếp."
                actionLabel: "Khám phá phim"
                action: () => root.page.router.go("/")
            }
        }
        ListView {
            id: list

            objectName: "tv-hist-list"
            anchors.fill: parent
            visible: root.kind === "list"
            model: visible ? root.history.tvLines : null
            clip: false
            spacing: 16
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: if (contentHeight - height - (contentY - originY) < 500) root.history.loadMore()
            onCountChanged: Qt.callLater(() => { if (list.contentHeight <= list.height) root.history.loadMore() })

            delegate: Loader {
                id: line

                required property var model
                required property int index
                readonly property var row: model.row
                readonly property bool pair: row.kind === "pair"

                function focusSlot(slot) {
                    const cells = item.cells
                    cells[slot < cells.length ? slot : cells.length - 1].forceActiveFocus()
                }

                width: ListView.view.width
                sourceComponent: pair ? pairLine : headerLine

                Component {
                    id: headerLine

                    KxText {
                        topPadding: 8
                        text: line.row.label
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        font.letterSpacing: 1
                        color: KxTheme.textMuted
                        Accessible.role: Accessible.Heading
                    }
                }
                Component {
                    id: pairLine

                    FocusScope {
                        id: pairScope

                        readonly property var cells: line.row.second ? [first, second] : [first]

                        height: first.implicitHeight
                        Keys.onUpPressed: event => { root.moveFrom(line.index, cells.findIndex(c => c.activeFocus), -1); event.accepted = true }
                        Keys.onDownPressed: event => { root.moveFrom(line.index, cells.findIndex(c => c.activeFocus), 1); event.accepted = true }
                        Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(pairScope, false); event.accepted = true }
                        Keys.onRightPressed: event => { KxFocus.stepFocusWithin(pairScope, true); event.accepted = true }

                        TvHistoryCell {
                            id: first

                            width: (parent.width - 20) / 2
                            entry: line.row.first
                            openAction: entry => root.page.openEntry(entry)
                            removeAction: root.history.editSupported ? entry => root.removeMovie(entry) : null
                            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(line.index, ListView.Contain)
                        }
                        Loader {
                            id: second

                            x: first.width + 20
                            width: first.width
                            active: line.row.second !== null
                            onLoaded: item.focus = true
                            sourceComponent: TvHistoryCell {
                                entry: line.row.second
                                openAction: entry => root.page.openEntry(entry)
                                removeAction: root.history.editSupported ? entry => root.removeMovie(entry) : null
                            }
                            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(line.index, ListView.Contain)
                        }
                    }
                }
            }

            footer: Item {
                width: list.width
                height: root.history.loadingMore || root.history.loadMoreFailed ? 80 : 0

                KxSpinner {
                    anchors.centerIn: parent
                    visible: root.history.loadingMore && !root.history.loadMoreFailed
                    size: 28
                    color: KxTheme.gold
                    semanticLabel: "Đang tải"
                }
                KxTvButton {
                    objectName: "tv-hist-more-retry"
                    anchors.centerIn: parent
                    visible: root.history.loadMoreFailed
                    label: "Không tải thêm được. Thử lại"
                    action: visible ? () => root.history.loadMore() : null
                }
            }
        }
    }
}
