import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "States"
    when: windowShown
    visible: true
    width: 900
    height: 700

    property int retries: 0

    Component {
        id: errorState
        KxErrorState { anchors.fill: parent; title: "Không tải được"; detail: "Kiểm tra kết nối mạng rồi thử lại." }
    }
    Component {
        id: emptyState
        KxEmptyState { anchors.fill: parent; title: "Chưa có phim nào" }
    }
    Component {
        id: loadingState
        KxLoadingState { width: 900 }
    }

    function init() {
        retries = 0
    }

    function retry() {
        retries++
    }

    function test_error_without_retry_has_no_button() {
        const item = createTemporaryObject(errorState, testCase)
        compare(findChild(item, "kx-retry"), null)
        compare(findChild(item, "kx-state-title").text, "Không tải được")
        verify(findChild(item, "kx-state-detail").visible)
        compare(item.Accessible.role, Accessible.AlertMessage)
        const tile = findChild(item, "kx-state-tile")
        verify(Qt.colorEqual(tile.color, "#ff2a1512"))
        compare(tile.width, 64)
    }

    function test_tv_retry_takes_focus_and_is_disabled_while_retrying() {
        const item = createTemporaryObject(errorState, testCase, { layout: "tv", retryAction: retry })
        const button = findChild(item, "kx-retry")
        compare(button.label, "Thử lại")
        tryVerify(() => button.activeFocus)
        compare(findChild(item, "kx-state-tile").width, 88)
        keyClick(Qt.Key_Return)
        compare(retries, 1)
        item.retrying = true
        verify(!button.enabled)
        keyClick(Qt.Key_Return)
        mouseClick(button)
        compare(retries, 1)
    }

    function test_outline_retry_shows_its_spinner_while_retrying() {
        const item = createTemporaryObject(errorState, testCase, { retryAction: retry, retryLabel: "Tải lại" })
        const button = findChild(item, "kx-retry")
        compare(button.label, "Tải lại")
        compare(button.paddingX, 18)
        verify(!button.loading)
        mouseClick(button)
        compare(retries, 1)
        item.retrying = true
        verify(button.loading)
        const label = findChild(button, "kx-button-label")
        verify(label.parent.children[0].visible)  // the spinner
        mouseClick(button)
        compare(retries, 1)
    }

    function test_empty_state_needs_both_label_and_action_data() {
        return [
            { tag: "label only", props: { actionLabel: "Khám phá" }, button: false },
            { tag: "action only", props: { action: () => {} }, button: false },
            { tag: "both", props: { actionLabel: "Khám phá", action: () => {} }, button: true },
        ]
    }
    function test_empty_state_needs_both_label_and_action(data) {
        const item = createTemporaryObject(emptyState, testCase, data.props)
        compare(findChild(item, "kx-empty-action") !== null, data.button)
        verify(!findChild(item, "kx-state-detail").visible)
        verify(Qt.colorEqual(findChild(item, "kx-state-tile").color, KxTheme.surface))
    }

    function test_state_message_is_centred_and_bounded() {
        const item = createTemporaryObject(emptyState, testCase, {
            detail: "Những phim bạn yêu thích sẽ hiện ở đây. Hãy bấm vào trái tim trên trang phim để lưu lại." })
        const title = findChild(item, "kx-state-title")
        const column = title.parent
        compare(column.width, 380)
        compare(column.x + column.width / 2, 450)
        compare(findChild(item, "kx-state-detail").font.pixelSize, 14)
    }

    function test_loading_counts_data() {
        return [
            { tag: "grid default", props: {}, name: "kx-grid-skeleton", count: 12 },
            { tag: "list default", props: { variant: KxLoadingVariant.list }, name: "kx-list-row-skeleton", count: 5 },
            { tag: "list of 3", props: { variant: KxLoadingVariant.list, count: 3 }, name: "kx-list-row-skeleton", count: 3 },
            { tag: "empty grid", props: { count: 0 }, name: "kx-grid-skeleton", count: 0 },
        ]
    }
    function test_loading_counts(data) {
        const item = createTemporaryObject(loadingState, testCase, data.props)
        waitForRendering(item)
        let found = 0
        const visit = node => {
            for (let i = 0; i < node.children.length; ++i) {
                if (node.children[i].objectName === data.name)
                    ++found
                visit(node.children[i])
            }
        }
        visit(item)
        compare(found, data.count)
        compare(item.Accessible.name, "Đang tải")
    }

    function test_phone_loading_grid_has_three_columns_and_padding() {
        const item = createTemporaryObject(loadingState, testCase, { layout: "phone", label: "Đang tải thông báo" })
        const grid = findChild(item, "kx-loading-grid")
        compare(grid.columnCount, 3)
        compare(grid.columnGap, 12)
        compare(grid.rowGap, 16)
        compare(grid.parent.x, 16)
        compare(grid.width, 900 - 32)
        compare(item.Accessible.name, "Đang tải thông báo")
        compare(item.implicitHeight, 4 * grid.tileHeight + 3 * 16)
    }
}
