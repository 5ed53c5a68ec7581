import QtQuick
import Tavirelo

// The numbered page switcher under a paged grid: first, previous, a run of page numbers with gaps (KxPaging),
// next and last, centred, wrapping onto further lines when the width is short. It holds no page of its own:
// the caller shows `current`, loads the page that `pageChosen` names and turns `interactive` off meanwhile.
// With one page or none it shows nothing.
//
//     KxPagination { current: list.page; total: pages; interactive: !list.loading; onPageChosen: page => list.goToPage(page) }
Item {
    id: root

    property int current: 1
    property int total: 0
    // Page numbers on each side of the current one.
    property int window: 2
    // False while the caller loads a page: every button is inert, the current page stays selected.
    property bool interactive: true
    // The run of page numbers, a gap as null; a page with a run of its own replaces it.
    property var items: KxPaging.items(shownCurrent, total, window)
    // How strongly an inert button is drawn.
    property real inertOpacity: 1

    // Never the current page, never a page outside 1..total.
    signal pageChosen(int page)

    readonly property int shownCurrent: Math.max(1, Math.min(current, total))
    readonly property real spacing: 6
    readonly property string doubleLeft: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" xmlns="http://www.w3.org/2000/svg"><path d="M12 5l-7 7 7 7M19 5l-7 7 7 7"/></svg>'
    readonly property string doubleRight: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" xmlns="http://www.w3.org/2000/svg"><path d="M5 5l7 7-7 7M12 5l7 7-7 7"/></svg>'
    readonly property var entries: {
        if (total <= 1)
            return []
        const c = shownCurrent
        const list = [
            { key: "first", label: "Trang đầu", icon: doubleLeft, page: 1, open: c > 1 },
            { key: "previous", label: "Trang trước", icon: KxIcons.back, page: c - 1, open: c > 1 }
        ]
        for (const item of items) {
            if (item === null)
                list.push({ key: "gap" })
            else
                list.push({ key: "page", label: "Trang " + item, text: String(item), page: item, open: true,
                            selected: item === c })
        }
        list.push({ key: "next", label: "Trang sau", icon: KxIcons.chevronRight, page: c + 1, open: c < total })
        list.push({ key: "last", label: "Trang cuối", icon: doubleRight, page: total, open: c < total })
        return list
    }

    function choose(page) {
        if (interactive && page !== shownCurrent && page >= 1 && page <= total)
            pageChosen(page)
    }

    // Lines filled from the left, each centred.
    function relayout() {
        const placed = []
        for (let i = 0; i < buttons.count; ++i) {
            const item = buttons.itemAt(i)
            if (item)
                placed.push(item)
        }
        let y = 0
        let start = 0
        while (start < placed.length) {
            let end = start
            let lineWidth = placed[start].width
            while (end + 1 < placed.length && lineWidth + spacing + placed[end + 1].width <= width)
                lineWidth += spacing + placed[++end].width
            let x = Math.max(0, (width - lineWidth) / 2)
            let lineHeight = 0
            for (let i = start; i <= end; ++i) {
                placed[i].x = x
                placed[i].y = y
                x += placed[i].width + spacing
                lineHeight = Math.max(lineHeight, placed[i].height)
            }
            y += lineHeight + spacing
            start = end + 1
        }
        implicitHeight = placed.length > 0 ? y - spacing : 0
    }

    visible: total > 1
    implicitWidth: 0
    onWidthChanged: Qt.callLater(relayout)
    onEntriesChanged: Qt.callLater(relayout)

    Repeater {
        id: buttons

        model: root.entries
        delegate: Loader {
            required property var modelData

            sourceComponent: modelData.key === "gap" ? gapMark : pageButton
            onWidthChanged: Qt.callLater(root.relayout)
        }
    }

    Component {
        id: gapMark

        Text {
            objectName: "kx-pagination-gap"
            width: 24
            height: 40
            text: "…"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: "BeVietnamPro"
            font.pixelSize: 14
            color: KxTheme.textMuted
            Accessible.ignored: true
        }
    }

    Component {
        id: pageButton

        KxTvFocusable {
            id: button

            readonly property var entry: parent.modelData
            readonly property bool selected: entry.selected === true
            readonly property bool inert: action === null && !selected
            readonly property color ink: selected ? KxTheme.textOnGold : inert ? KxTheme.textMuted : KxTheme.textPrimary

            objectName: "kx-page-" + (entry.key === "page" ? entry.page : entry.key)
            action: root.interactive && entry.open ? () => root.choose(entry.page) : null
            enabled: !inert
            opacity: inert ? root.inertOpacity : 1
            padding: 0
            radius: 10
            ringWidth: 3
            ringGap: 2
            semanticLabel: entry.label
            Accessible.role: Accessible.Button
            Accessible.selectable: entry.key === "page"
            Accessible.selected: selected

            contentItem: Rectangle {
                implicitWidth: Math.max(40, label.implicitWidth + 20)
                implicitHeight: 40
                radius: 10
                color: button.selected ? KxTheme.gold : KxTheme.surface
                border.width: button.selected ? 0 : 1
                border.color: KxTheme.border

                Text {
                    id: label

                    anchors.centerIn: parent
                    visible: button.entry.text !== undefined
                    text: button.entry.text ?? ""
                    textFormat: Text.PlainText
                    font.family: "BeVietnamPro"
                    font.pixelSize: 14
                    font.weight: button.selected ? Font.Bold : Font.DemiBold
                    color: button.ink
                    Accessible.ignored: true
                }
                KxIcon {
                    anchors.centerIn: parent
                    visible: button.entry.icon !== undefined
                    svg: button.entry.icon ?? ""
                    size: 20
                    color: button.ink
                }
            }
        }
    }
}
