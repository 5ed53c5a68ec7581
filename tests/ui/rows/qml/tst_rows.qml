import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Rows"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    property var taps: []

    Component {
        id: tile
        Rectangle { objectName: "tile"; color: KxTheme.surfaceHigh; property int shown: index }
    }
    Component {
        id: row
        KxMovieRow { width: 600; title: "Phim mới"; delegate: rowEntry }
    }
    Component {
        id: rowEntry
        Rectangle { objectName: "entry"; width: 150; height: 225; color: KxTheme.surfaceHigh }
    }
    // A row fed as the pages feed theirs: the loading flag and the entries change at once, and each entry
    // reads its item by index.
    Component {
        id: fedRow
        KxMovieRow {
            id: fed
            property var feed: ({ loading: true, items: [] })
            width: 600
            title: "Phim mới"
            loading: feed.loading
            count: feed.items.length
            delegate: Rectangle {
                required property int index
                objectName: "entry"
                property string name: fed.feed.items[index].name
                width: 150
                height: 225
            }
        }
    }
    Component {
        id: grid
        KxMovieGrid { width: 1000; height: 700; delegate: tile; textHeight: 46 }
    }
    Component {
        id: header
        KxSectionHeader { width: 600; title: "Thịnh hành" }
    }
    Component {
        id: trailingView
        Text { objectName: "trailing"; text: "12 phim" }
    }

    function cleanup() {
        KxAccessibility.textScale = 1
        taps = []
    }

    function countNamed(item, name) {
        let n = 0
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name && child.visible)
                ++n
            n += countNamed(child, name)
        }
        return n
    }

    function test_grid_columns_data() {
        return [
            { tag: "1000 wide, gap 16", width: 1000, gap: 16, columns: 6 },
            { tag: "100 wide", width: 100, gap: 16, columns: 1 },
            { tag: "infinite", width: Infinity, gap: 16, columns: 1 },
            { tag: "negative", width: -20, gap: 16, columns: 1 },
            { tag: "not a number", width: NaN, gap: 16, columns: 1 },
            { tag: "exactly two", width: 316, gap: 16, columns: 2 },
            { tag: "tiles of 240, three fit", width: 748, gap: 14, minWidth: 240, columns: 3 },
            { tag: "tiles of 240, one short of three", width: 747, gap: 14, minWidth: 240, columns: 2 },
            { tag: "tiles of 240, narrower than one", width: 200, gap: 14, minWidth: 240, columns: 1 },
        ]
    }
    function test_grid_columns(data) {
        compare(KxGridMetrics.kxGridColumns(data.width, data.gap, data.minWidth), data.columns)
    }

    function test_grid_metrics() {
        const m = KxGridMetrics.compute(336, 12, 2 / 3, 46, 3)
        compare(m.columns, 3)
        compare(m.tileWidth, 104)
        compare(m.tileHeight, 202)
        const cramped = KxGridMetrics.compute(20, 12, 2 / 3, 46, 3)
        compare(cramped.tileWidth, 0)
        compare(cramped.tileHeight, 46)
        compare(KxGridMetrics.compute(1000, 16, 2 / 3, 0).columns, 6)
    }

    function test_loading_row_shows_four_skeletons_whatever_its_count() {
        const item = createTemporaryObject(row, testCase, { count: 9, loading: true })
        compare(countNamed(item, "kx-row-skeleton"), 4)
        compare(countNamed(item, "entry"), 0)
        item.loading = false
        compare(countNamed(item, "kx-row-skeleton"), 0)
        compare(countNamed(item, "entry"), 9)
    }

    function test_a_loaded_row_builds_entries_only_for_its_items() {
        failOnWarning(/TypeError/)
        const item = createTemporaryObject(fedRow, testCase)
        compare(countNamed(item, "kx-row-skeleton"), 4)
        item.feed = { loading: false, items: [{ name: "Tiên Nghịch" }] }
        compare(countNamed(item, "entry"), 1)
        compare(countNamed(item, "kx-row-skeleton"), 0)
        item.feed = { loading: false, items: [{ name: "Một" }, { name: "Hai" }, { name: "Ba" }] }
        compare(countNamed(item, "entry"), 3)
        item.feed = { loading: false, items: [{ name: "Một" }] }
        compare(countNamed(item, "entry"), 1)
    }

    function test_loading_grid_shows_its_skeleton_count_data() {
        return [
            { tag: "default", props: { loading: true }, skeletons: 12 },
            { tag: "five", props: { loading: true, skeletonCount: 5 }, skeletons: 5 },
        ]
    }
    function test_loading_grid_shows_its_skeleton_count(data) {
        const item = createTemporaryObject(grid, testCase, data.props)
        waitForRendering(item)
        compare(item.view.count, data.skeletons)
        compare(countNamed(item, "kx-grid-skeleton"), data.skeletons)
        compare(countNamed(item, "tile"), 0)
    }

    // Only the tiles in view (and the view's small cache) exist; every tile has the grid's fixed size.
    function test_long_grid_creates_only_visible_tiles() {
        const item = createTemporaryObject(grid, testCase, { model: 1000 })
        waitForRendering(item)
        compare(item.columnCount, 6)
        const created = countNamed(item, "tile")
        verify(created > 0 && created < 60, "created " + created)
        const first = findChild(item, "tile")
        compare(first.width, item.tileWidth)
        compare(first.height, item.tileHeight)
        compare(item.tileWidth, (1000 - 5 * 16) / 6)
        compare(item.tileHeight, item.tileWidth * 1.5 + 46)
        item.view.positionViewAtIndex(999, GridView.End)
        waitForRendering(item)
        verify(countNamed(item, "tile") < 60)
    }

    function test_grid_places_tiles_in_columns_with_the_gaps() {
        const item = createTemporaryObject(grid, testCase, { model: 20, columns: 4, columnGap: 12, rowGap: 16 })
        waitForRendering(item)
        const tileWidth = (1000 - 3 * 12) / 4
        compare(item.tileWidth, tileWidth)
        compare(item.view.itemAtIndex(3).x, 3 * (tileWidth + 12))
        compare(item.view.itemAtIndex(4).y, item.tileHeight + 16)
        compare(item.view.itemAtIndex(4).x, 0)
    }

    function test_text_scale_grows_the_text_block_up_to_its_limit_data() {
        return [
            { tag: "1", scale: 1, extra: 46 },
            { tag: "1.2", scale: 1.2, extra: 56 },
            { tag: "2 (limited to 1.3)", scale: 2, extra: 60 },
        ]
    }
    function test_text_scale_grows_the_text_block_up_to_its_limit(data) {
        KxAccessibility.textScale = data.scale
        const item = createTemporaryObject(grid, testCase, { model: 3 })
        compare(item.extraHeight, data.extra)
    }

    function test_shrink_wrapped_grid_is_as_tall_as_its_rows() {
        const item = createTemporaryObject(grid, testCase, { model: 7, columns: 3, rowGap: 20,
                                                             shrinkWrap: true, topPadding: 4, bottomPadding: 6 })
        compare(item.rowCount, 3)
        compare(item.implicitHeight, 4 + 6 + 3 * item.tileHeight + 2 * 20)
    }

    function test_row_arrows_follow_hover_and_scroll_position() {
        const item = createTemporaryObject(row, testCase, { count: 8 })
        const left = findChild(item, "row-arrow-left")
        const right = findChild(item, "row-arrow-right")
        const flick = findChild(item, "kx-row-flickable")
        verify(!left.visible && !right.visible)
        mouseMove(flick, 100, 50)
        tryVerify(() => right.visible)
        verify(!left.visible)
        compare(right.x, 600 - 40 - 4)
        fuzzyCompare(right.y + right.height / 2, right.parent.height / 2, 0.5)
        mouseClick(right)
        tryCompare(flick, "contentX", 0.8 * 600)
        verify(left.visible)
        flick.contentX = flick.contentWidth - flick.width
        verify(!right.visible)
        verify(left.visible)
        mouseMove(testCase, 900, 650)
        tryVerify(() => !left.visible)
    }

    // Gold posters on a black page: after scrolling, no gold may show outside a row's or a grid's box.
    Component {
        id: scrolledPage
        Rectangle {
            property alias desktopRow: desktopRow
            property alias phoneRow: phoneRow
            property alias posterGrid: posterGrid
            width: 1000
            height: 700
            color: "black"
            KxMovieRow { id: desktopRow; x: 100; y: 40; width: 400; title: "Phim mới"; count: 8; delegate: goldEntry }
            KxMovieRow { id: phoneRow; x: 100; y: 330; width: 400; title: "Phim mới"; layout: "phone"; count: 8; delegate: goldEntry }
            KxMovieGrid { id: posterGrid; x: 600; y: 120; width: 300; height: 300; model: 60; delegate: goldTile }
        }
    }
    Component {
        id: goldEntry
        Rectangle { width: 100; height: 150; color: KxTheme.gold }
    }
    Component {
        id: goldTile
        Rectangle { color: KxTheme.gold }
    }
    function goldOutside(image, box, band) {
        const found = []
        for (let y = Math.max(0, box.y - band); y < Math.min(image.height, box.y + box.height + band); y += 2) {
            for (let x = Math.max(0, box.x - band); x < Math.min(image.width, box.x + box.width + band); x += 2) {
                const inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height
                if (!inside && Qt.colorEqual(image.pixel(x, y), KxTheme.gold))
                    found.push(x + "," + y)
            }
        }
        return found
    }
    function test_scrolled_rows_and_grids_draw_only_inside_their_bounds() {
        const page = createTemporaryObject(scrolledPage, testCase)
        waitForRendering(page)
        findChild(page.desktopRow, "kx-row-flickable").contentX = 250
        findChild(page.phoneRow, "kx-row-flickable").contentX = 250
        page.posterGrid.view.contentY = 200
        waitForRendering(page)
        const image = grabImage(page)
        for (const box of [page.desktopRow, page.phoneRow, page.posterGrid]) {
            const gold = goldOutside(image, Qt.rect(box.x, box.y, box.width, box.height), 60)
            compare(gold.length, 0, "gold outside " + box + " at " + gold.slice(0, 3))
        }
        // The arrows sit at the row's visible edges.
        mouseMove(page.desktopRow, 200, page.desktopRow.height - 40)
        const right = findChild(page.desktopRow, "row-arrow-right")
        tryVerify(() => right.visible)
        compare(right.mapToItem(page.desktopRow, 0, 0).x + right.width, 400 - 4)
        compare(findChild(page.desktopRow, "row-arrow-left").mapToItem(page.desktopRow, 0, 0).x, 4)
        mouseMove(testCase, 900, 650)
    }

    function test_row_narrower_than_its_view_has_no_arrow() {
        const item = createTemporaryObject(row, testCase, { count: 2 })
        mouseMove(findChild(item, "kx-row-flickable"), 100, 50)
        wait(50)
        verify(!findChild(item, "row-arrow-left").visible)
        verify(!findChild(item, "row-arrow-right").visible)
        mouseMove(testCase, 900, 650)
    }

    function test_row_spacing_by_layout_data() {
        return [
            { tag: "phone", layout: "phone", gap: 12, x: 16 },
            { tag: "desktop", layout: "desktop", gap: 16, x: 0 },
            { tag: "tv", layout: "tv", gap: 22, x: 8 },
        ]
    }
    function test_row_spacing_by_layout(data) {
        const item = createTemporaryObject(row, testCase, { count: 3, layout: data.layout })
        const first = findChild(item, "entry")
        const entries = first.parent
        compare(entries.spacing, data.gap)
        compare(entries.x, data.x)
        compare(findChild(item, "row-arrow-left") !== null, data.layout === "desktop")
    }

    function test_section_header_right_part_data() {
        return [
            { tag: "trailing wins", props: { trailing: trailingView, actionLabel: "Xem tất cả", action: () => {} }, trailing: true, link: false },
            { tag: "label without action", props: { actionLabel: "Xem tất cả" }, trailing: false, link: false },
            { tag: "label and action", props: { actionLabel: "Xem tất cả", action: () => testCase.taps.push("all") }, trailing: false, link: true },
        ]
    }
    function test_section_header_right_part(data) {
        const item = createTemporaryObject(header, testCase, data.props)
        compare(findChild(item, "trailing") !== null, data.trailing)
        const link = findChild(item, "kx-section-action")
        compare(link.visible, data.link)
        if (data.link) {
            compare(link.Accessible.name, "Xem tất cả")
            mouseClick(link)
            compare(testCase.taps, ["all"])
        }
    }

    function test_section_header_cuts_a_long_title_before_the_link() {
        const item = createTemporaryObject(header, testCase, {
            title: "Một tiêu đề rất rất dài của mục phim hoạt hình được yêu thích nhất tuần này", suffix: "(24)",
            actionLabel: "Xem tất cả", action: () => {} })
        const line = findChild(item, "kx-section-title")
        const link = findChild(item, "kx-section-action")
        verify(line.width + 12 + link.width <= 600 + 0.5)
        compare(line.Accessible.role, Accessible.Heading)
    }
}
