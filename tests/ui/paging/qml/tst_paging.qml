import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Paging"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: pager
        KxPagination { width: 800 }
    }
    Component {
        id: pickSpy
        SignalSpy { signalName: "pageChosen" }
    }

    // A paged list as KxLoadMore reads it; loadMore only counts.
    Component {
        id: fakeList
        QtObject {
            signal stateChanged()
            property bool loading: false
            property bool loadingMore: false
            property string error: ""
            property int page: 1
            property int limit: 24
            property int total: 240
            property int asked: 0
            function loadMore() { ++asked; loadingMore = true; stateChanged() }
            // The page asked for arrives.
            function arrive() { ++page; loadingMore = false; stateChanged() }
        }
    }
    Component {
        id: scroller
        Flickable { width: 400; height: 600; contentHeight: 300 }
    }
    Component {
        id: loadMore
        KxLoadMore {}
    }

    function itemsText(items) {
        return items.map(item => item === null ? "…" : String(item)).join(" ")
    }

    function test_items_data() {
        return [
            { tag: "1 of 5", current: 1, total: 5, items: "1 2 3 4 5" },
            { tag: "1 of 10", current: 1, total: 10, items: "1 2 3 … 10" },
            { tag: "4 of 7, one page is no gap", current: 4, total: 7, items: "1 2 3 4 5 6 7" },
            { tag: "5 of 10", current: 5, total: 10, items: "1 2 3 4 5 6 7 … 10" },
            { tag: "6 of 10", current: 6, total: 10, items: "1 … 4 5 6 7 8 9 10" },
            { tag: "7 of 12", current: 7, total: 12, items: "1 … 5 6 7 8 9 … 12" },
            { tag: "10 of 10", current: 10, total: 10, items: "1 … 8 9 10" },
            { tag: "0 of 10 reads as 1", current: 0, total: 10, items: "1 2 3 … 10" },
            { tag: "one page", current: 1, total: 1, items: "1" },
            { tag: "no pages", current: 1, total: 0, items: "" },
        ]
    }
    function test_items(data) {
        compare(itemsText(KxPaging.items(data.current, data.total)), data.items)
    }

    function button(item, key) {
        return findChild(item, "kx-page-" + key)
    }

    function test_one_page_or_none_shows_nothing_data() {
        return [{ tag: "none", total: 0 }, { tag: "one", total: 1 }]
    }
    function test_one_page_or_none_shows_nothing(data) {
        const item = createTemporaryObject(pager, testCase, { current: 1, total: data.total })
        verify(!item.visible)
        compare(item.implicitHeight, 0)
        verify(!button(item, "first"))
    }

    function test_out_of_range_current_is_clamped_data() {
        return [
            { tag: "0 of 10", current: 0, selected: 1, inert: ["first", "previous"], open: ["next", "last"] },
            { tag: "15 of 10", current: 15, selected: 10, inert: ["next", "last"], open: ["first", "previous"] },
        ]
    }
    function test_out_of_range_current_is_clamped(data) {
        const item = createTemporaryObject(pager, testCase, { current: data.current, total: 10 })
        verify(button(item, data.selected).selected)
        for (const key of data.inert)
            verify(!button(item, key).enabled, key)
        for (const key of data.open)
            verify(button(item, key).enabled, key)
    }

    function test_presses_name_the_target_page() {
        const item = createTemporaryObject(pager, testCase, { current: 6, total: 10 })
        const spy = createTemporaryObject(pickSpy, testCase, { target: item })
        waitForRendering(item)
        mouseClick(button(item, "last"))
        mouseClick(button(item, "previous"))
        mouseClick(button(item, 8))
        mouseClick(button(item, 6))  // the current page
        compare(spy.count, 3)
        compare(spy.signalArguments.map(args => args[0]), [10, 5, 8])
    }

    // While the caller loads, every button is inert and nothing is chosen; the current page stays selected.
    function test_inert_while_loading() {
        const item = createTemporaryObject(pager, testCase, { current: 3, total: 10, interactive: false })
        const spy = createTemporaryObject(pickSpy, testCase, { target: item })
        waitForRendering(item)
        for (const key of ["first", "previous", 1, 2, 4, 5, 10, "next", "last"])
            verify(!button(item, key).enabled, key)
        verify(button(item, 3).selected && button(item, 3).enabled)
        mouseClick(button(item, 4))
        button(item, 3).activate()
        compare(spy.count, 0)
    }

    // A short row wraps, each line centred.
    function test_wraps_centred() {
        const item = createTemporaryObject(pager, testCase, { current: 7, total: 12, width: 300 })
        tryVerify(() => item.implicitHeight > 40)
        const at = key => button(item, key).mapToItem(item, 0, 0)
        verify(at("last").y > at("first").y)
        let right = 0
        for (const key of ["first", "previous", 1, 5, 6, 7, 8, 9, 12, "next", "last"]) {
            if (at(key).y === at("first").y)
                right = Math.max(right, at(key).x + button(item, key).width)
        }
        fuzzyCompare(at("first").x, 300 - right, 1)
    }

    // A view too short to scroll asks for the next page by itself, one at a time, at most fillLimit in a
    // row; a failure or the last page stops it.
    function test_fills_a_short_view() {
        const list = createTemporaryObject(fakeList, testCase)
        const view = createTemporaryObject(scroller, testCase)
        createTemporaryObject(loadMore, testCase, { flickable: view, list: list, fillLimit: 3 })
        tryCompare(list, "asked", 1)
        wait(0)
        compare(list.asked, 1)  // one at a time
        list.arrive()
        tryCompare(list, "asked", 2)
        list.arrive()
        tryCompare(list, "asked", 3)
        list.arrive()
        wait(0)
        compare(list.asked, 3)  // bounded
    }
    function test_fill_stops_on_failure_and_at_the_end() {
        const list = createTemporaryObject(fakeList, testCase, { error: "Không tải được", total: 48 })
        const view = createTemporaryObject(scroller, testCase)
        createTemporaryObject(loadMore, testCase, { flickable: view, list: list })
        wait(0)
        compare(list.asked, 0)
        list.page = 2
        list.error = ""
        list.stateChanged()
        wait(0)
        compare(list.asked, 0)  // 2 × 24 of 48: nothing more
    }

    function test_scrolling_near_the_end_loads_more() {
        const list = createTemporaryObject(fakeList, testCase)
        const view = createTemporaryObject(scroller, testCase, { contentHeight: 3000 })
        createTemporaryObject(loadMore, testCase, { flickable: view, list: list })
        view.contentY = 1500
        wait(0)
        compare(list.asked, 0)
        view.contentY = 2000  // 400 from the end
        compare(list.asked, 1)
    }

    // Not enabled (a failure stands on the page): neither a scroll nor a short view asks for anything.
    function test_asks_nothing_while_not_enabled() {
        const list = createTemporaryObject(fakeList, testCase)
        const view = createTemporaryObject(scroller, testCase, { contentHeight: 3000 })
        const more = createTemporaryObject(loadMore, testCase, { flickable: view, list: list, enabled: false })
        view.contentY = 2500
        view.contentHeight = 300
        wait(0)
        compare(list.asked, 0)
        more.enabled = true
        list.stateChanged()
        tryCompare(list, "asked", 1)
    }

    // A page with its own run of numbers and dimmed inert buttons.
    function test_own_items_and_dimmed_inert_buttons() {
        const item = createTemporaryObject(pager, testCase, { current: 1, total: 20, items: [1, 2, null, 20],
                                                              inertOpacity: 0.4 })
        waitForRendering(item)
        verify(!button(item, 3))
        verify(button(item, 20))
        compare(button(item, "previous").opacity, 0.4)
        compare(button(item, 1).opacity, 1)
        compare(button(item, 2).opacity, 1)
    }
}
