import QtQuick
import QtQuick.Controls
import Tavirelo

// The free list on the phone or the desktop layout, one scroll view: the header (phone: back, title and
// badge; desktop: the title block beside the search field from 760 px, above it below), the search field
// and the count line, then the cards in a grid built as it scrolls. The desktop shows one page at a time
// with the numbered pager under it; the phone appends the next page when the scroll comes within 600 px of
// the end, with a bar over the page's bottom edge while more can come. Failures and an empty result take
// the grid's place; a failed later phone page keeps its cards and offers "Thử lại" under them.
Item {
    id: root

    required property var page
    property bool desktop: false

    readonly property bool sectionEnabled: enabledWatch.hasValue && enabledWatch.value === true
    readonly property var query: FreeHdRules.query(page.search.applied, desktop)
    readonly property alias list: list
    readonly property int pages: list.limit >= 1 ? Math.ceil(list.total / list.limit) : 0
    readonly property bool failed: list.error !== ""
    readonly property var failure: ({ code: list.errorCode, message: list.errorMessage, isNetwork: list.networkError })
    readonly property bool showsCards: sectionEnabled && list.count > 0 && (!desktop || (!list.loading && !failed))
    readonly property bool hasMore: list.limit > 0 && list.page * list.limit < list.total
    readonly property bool showsMoreBar: !desktop && list.count > 0 && (hasMore || list.loadingMore) && !failed

    readonly property real sidePadding: desktop ? 32 : 16
    readonly property real spacingAcross: desktop ? 16 : 12
    readonly property real contentWidth: Math.max(0, width - 2 * sidePadding)
    readonly property int columns: desktop ? Math.max(2, Math.min(12, Math.floor((width - 64 + 16) / 166))) : 2
    readonly property real cardWidth: (contentWidth - (columns - 1) * spacingAcross) / columns
    readonly property real cellHeight: cardWidth * 1.5 + 66.4

    // The phone's endless list: near the end of the scroll, the next page. The height comes from the rows:
    // the view moves by a pixel as a page is added, before its content height counts the new rows.
    function loadNearEnd() {
        if (root.desktop || !root.sectionEnabled)
            return
        const rows = Math.ceil(grid.count / root.columns)
        const height = (grid.headerItem ? grid.headerItem.height : 0) + rows * grid.cellHeight
                       + (grid.footerItem ? grid.footerItem.height : 0)
        const maxY = grid.originY + height + grid.bottomMargin - grid.height
        if (grid.contentY >= maxY - 600)
            list.loadMore()
    }

    function choosePage(page) {
        grid.contentY = grid.originY
        list.goToPage(page)
    }

    objectName: desktop ? "free-hd-list-desktop" : "free-hd-list-phone"

    Watch { id: enabledWatch; provider: "freeHdEnabledProvider" }
    Watch { id: listWatch; provider: root.sectionEnabled ? "freeHdListProvider" : ""; arg: root.query }

    PagedListModel {
        id: list

        objectName: "free-hd-list"
        notifier: root.sectionEnabled ? listWatch.notifier : null
    }

    GridView {
        id: grid

        objectName: "free-hd-scroll"
        anchors.fill: parent
        leftMargin: root.sidePadding
        rightMargin: root.sidePadding - root.spacingAcross
        bottomMargin: 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.cardWidth + root.spacingAcross
        cellHeight: root.cellHeight
        model: root.showsCards ? list : null
        reuseItems: true
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: root.loadNearEnd()

        delegate: FreeHdPosterCard {
            required property int index
            required property var item

            width: root.cardWidth
            card: item
            position: index
            desktop: root.desktop
            action: () => root.page.open(item)
        }

        header: Column {
            id: header

            width: root.contentWidth
            topPadding: root.desktop ? 28 : 12
            bottomPadding: root.showsCards ? (root.desktop ? 16 : 12) : 0
            spacing: root.desktop ? 18 : 12

            Loader {
                width: parent.width
                sourceComponent: root.desktop ? desktopHeader : phoneHeader
            }
            FreeHdSearchField {
                visible: root.sectionEnabled && !root.desktop
                width: parent.width
                onChanged: text => root.page.search.edit(text)
                onSubmitted: text => root.page.search.submit(text)
            }
            FreeHdText {
                objectName: "free-hd-count"
                visible: root.sectionEnabled && (root.desktop ? (!root.list.loading || root.list.total !== 0) && !root.failed : true)
                width: parent.width
                horizontalAlignment: root.desktop ? Text.AlignRight : Text.AlignLeft
                text: !root.desktop ? (root.list.loading && root.list.count === 0 ? " " : FreeHdRules.listCountText(root.list.total, false, 1, 1))
                                    : FreeHdRules.listCountText(root.list.total, true, Math.max(root.list.page, 1), root.pages)
                font.pixelSize: 13
                color: KxTheme.textMuted
                elide: Text.ElideRight
            }
            Loader {
                objectName: "free-hd-state"
                width: parent.width
                height: item ? Math.max(item.implicitHeight, root.height - y - 24) : 0
                active: !root.showsCards
                sourceComponent: !root.sectionEnabled ? hiddenState
                               : (root.list.loading && (root.desktop || root.list.count === 0)) ? skeletons
                               : root.failed ? errorState
                               : root.list.isEmpty ? emptyState : null
            }
        }

        footer: Column {
            width: root.contentWidth
            topPadding: 12

            KxPagination {
                objectName: "free-hd-pager"
                visible: root.desktop && root.showsCards && total > 1
                width: parent.width
                current: Math.max(1, root.list.page)
                total: root.pages
                interactive: !root.list.loading
                onPageChosen: page => root.choosePage(page)
            }
            Column {
                // As tall as the room for the loading bar: a footer that changed height at the end of the
                // scroll would move the view and ask for the failed page again at once.
                objectName: "free-hd-more-error"
                visible: !root.desktop && root.failed && root.list.count > 0
                width: parent.width
                height: 56
                spacing: 4

                FreeHdText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Không tải thêm được phim."
                    font.pixelSize: 13
                    color: KxTheme.textMuted
                }
                FreeHdTap {
                    objectName: "free-hd-more-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Thử lại"
                    radius: 6
                    action: () => root.list.retry()
                    contentItem: FreeHdText {
                        text: "Thử lại"
                        padding: 6
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: KxTheme.gold
                    }
                }
            }
            Item {
                visible: root.showsMoreBar
                width: 1
                height: 56
            }
        }
    }

    Rectangle {
        objectName: "free-hd-more-bar"
        visible: root.showsMoreBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 72
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.55; color: KxTheme.background }
        }
        Accessible.ignored: true

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            spacing: 8

            KxSpinner {
                size: 16
                color: KxTheme.gold
                semanticLabel: "Đang tải"
            }
            FreeHdText {
                text: "Đang tải thêm phim khi cuộn xuống"
                font.pixelSize: 12
                color: KxTheme.textMuted
            }
        }
    }

    Component {
        id: phoneHeader

        Row {
            spacing: 10

            KxIconButton {
                objectName: "free-hd-back"
                anchors.verticalCenter: parent.verticalCenter
                icon: KxIcons.back
                label: "Quay lại"
                size: 40
                iconSize: 20
                bg: KxTheme.surface
                action: () => root.page.back()
            }
            FreeHdText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 50 - badge.width - 20)
                text: "Hoạt hình Full HD"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }
            FreeHdFreeBadge {
                id: badge

                anchors.verticalCenter: parent.verticalCenter
                paddingX: 10
            }
        }
    }

    Component {
        id: desktopHeader

        Grid {
            readonly property bool wide: root.width >= 760

            objectName: "free-hd-desktop-header"
            columns: wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            Column {
                id: titleBlock

                width: parent.wide ? parent.width - 340 - parent.columnSpacing : parent.width
                spacing: 8

                Row {
                    spacing: 12

                    FreeHdText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Hoạt hình Full HD"
                        font.pixelSize: 28
                        font.weight: Font.ExtraBold
                        Accessible.role: Accessible.Heading
                    }
                    FreeHdFreeBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        paddingX: 11
                    }
                }
                FreeHdText {
                    width: parent.width
                    text: "Hoạt hình Trung Quốc và anime Nhật Bản, cập nhật liên tục, phát từ " + FreeHdRules.sourceName + "."
                    font.pixelSize: 14
                    color: KxTheme.textMuted
                    wrapMode: Text.Wrap
                }
            }
            FreeHdSearchField {
                visible: root.sectionEnabled
                width: parent.wide ? 340 : parent.width
                onChanged: text => root.page.search.edit(text)
                onSubmitted: text => root.page.search.submit(text)
            }
        }
    }

    Component {
        id: hiddenState

        FreeHdHiddenState { layout: root.desktop ? "desktop" : "phone" }
    }
    Component {
        id: skeletons

        Item {
            implicitHeight: skeletonGrid.height

            Grid {
                id: skeletonGrid

                objectName: "free-hd-skeletons"
                columns: root.columns
                columnSpacing: root.spacingAcross
                rowSpacing: 12

                Repeater {
                    model: root.desktop ? root.columns * 2 : 4

                    KxPosterSkeleton { width: root.cardWidth }
                }
            }
        }
    }
    Component {
        id: errorState

        FreeHdErrorView {
            error: root.failure
            layout: root.desktop ? "desktop" : "phone"
            retryAction: root.desktop ? () => root.list.retryPage() : () => root.list.retry()
        }
    }
    Component {
        id: emptyState

        KxEmptyState {
            objectName: "free-hd-empty"
            layout: root.desktop ? "desktop" : "phone"
            icon: KxIcons.search
            title: "Không có phim phù hợp"
            detail: "Thử từ khóa khác."
        }
    }
}
