import QtQuick
import QtQuick.Layouts
import Tavirelo

// The watch history page ("/lich-su-xem"): the episodes the viewer watched on any device, grouped by day,
// older pages loaded near the end of the list; an entry opens the episode again. A title leaves the history
// with a five-second undo, the whole history after a question; both controls go for the run once the
// service says it cannot edit the history. The TV view removes a title after a question, without undo. The
// list is loaded afresh on every visit.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool desktop: KxLayout.layout === "desktop"
    readonly property alias pageState: history
    readonly property bool clearShown: history.editSupported && history.hasItems
    // The title whose undo notice is shown; empty when none is.
    property string undoToastFor: ""
    readonly property bool undoPending: history.undoPending

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function openEntry(entry) {
        if (router)
            router.push(Routes.watchEpisode(entry.alias, entry.episodeId), null)
    }

    function toast(text) {
        KxDialogs.showSnackBar(root, text, 4000)
    }

    function removeMovie(entry) {
        const movieId = entry.movieId
        if (!history.remove(movieId))
            return
        KxDialogs.showSnackBar(root, "Đã xóa khỏi lịch sử", 0, {
            persistent: true,
            actionLabel: "Hoàn tác",
            action: () => history.undo(movieId),
            onClosed: acted => {
                if (root.undoToastFor === movieId)
                    root.undoToastFor = ""
                if (!acted)
                    history.commit(movieId)
            }
        })
        undoToastFor = movieId
    }

    function clearAll() {
        KxDialogs.showKxConfirmDialog(root, "Xóa toàn bộ lịch sử xem?",
                                      "Vị trí xem dở của mọi phim cũng bị xóa, mục \"Xem tiếp\" sẽ trống. Không hoàn tác được.",
                                      "Xóa lịch sử", { destructive: true, layout: KxLayout.layout }).then(confirmed => {
            if (confirmed)
                history.clearAll().then(text => root.toast(text))
        })
    }

    objectName: "history-screen"
    color: KxTheme.background
    // The undo window ended by itself: its notice goes.
    onUndoPendingChanged: {
        if (!undoPending && undoToastFor !== "")
            KxDialogs.hideSnackBar()
    }

    Watch { id: routerWatch; provider: "routerProvider" }

    HistoryPageState {
        id: history
        onNotice: text => root.toast(text)
    }

    LayoutSwitch {
        anchors.fill: parent
        focus: true
        phone: phoneFrame
        desktop: desktopFrame
        tv: tvPage
    }

    Component {
        id: tvPage

        TvHistoryView { page: root }
    }

    Component {
        id: clearButton

        KxTextButton {
            objectName: "history-clear"
            label: "Xóa lịch sử"
            danger: true
            size: KxButtonSize.small
            action: () => root.clearAll()
        }
    }

    Component {
        id: phoneFrame

        Item {
            KxTopBar {
                id: topBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                title: "Lịch sử xem"
                backAction: () => root.back()

                Loader {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    active: root.clearShown
                    sourceComponent: clearButton
                }
            }
            HistoryBody {
                anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
                page: root
            }
        }
    }

    Component {
        id: desktopFrame

        ColumnLayout {
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 960
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                spacing: 8

                KxIconButton {
                    objectName: "history-back"
                    icon: KxIcons.back
                    label: "Quay lại"
                    action: () => root.back()
                }
                KxText {
                    objectName: "history-heading"
                    Layout.fillWidth: true
                    text: "Lịch sử xem"
                    textStyle: KxTextStyles.pageTitle
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Loader {
                    active: root.clearShown
                    sourceComponent: clearButton
                }
            }
            HistoryBody {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 960
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                page: root
            }
        }
    }
}
