import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Focus"
    when: windowShown
    visible: true
    width: 600
    height: 400

    property int activations: 0

    Component {
        id: focusable
        KxTvFocusable {
            x: 50
            y: 50
            action: () => testCase.activations++
            contentItem: Rectangle { implicitWidth: 100; implicitHeight: 60; color: KxTheme.surface }
        }
    }
    Component {
        id: tvButton
        KxTvButton {}
    }

    function init() {
        activations = 0
        KxAccessibility.reduceMotion = false
    }

    function test_ring_lies_outside_by_gap_plus_width_with_matching_radius() {
        const item = createTemporaryObject(focusable, testCase, { radius: 14, ringWidth: 4, ringGap: 3 })
        const ring = findChild(item, "kx-focus-ring")
        verify(!ring.visible)
        item.forceActiveFocus()
        verify(ring.visible)
        const box = ring.mapToItem(item, 0, 0, ring.width, ring.height)
        compare(box.x, -7)
        compare(box.y, -7)
        compare(box.width, 114)
        compare(box.height, 74)
        compare(ring.radius, 21)
        compare(ring.border.width, 4)
        verify(Qt.colorEqual(ring.border.color, "#ffe9c04f"))
        item.showRing = false
        verify(!ring.visible)
    }

    function test_activation_keys_data() {
        return [
            { tag: "Enter", key: Qt.Key_Return, modifiers: Qt.NoModifier, activates: true },
            { tag: "numpad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, activates: true },
            { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier, activates: true },
            { tag: "Select", key: Qt.Key_Select, modifiers: Qt.NoModifier, activates: true },
            { tag: "Shift+Enter", key: Qt.Key_Return, modifiers: Qt.ShiftModifier, activates: false },
            { tag: "a letter", key: Qt.Key_A, modifiers: Qt.NoModifier, activates: false },
        ]
    }
    function test_activation_keys(data) {
        const item = createTemporaryObject(focusable, testCase)
        item.forceActiveFocus()
        keyClick(data.key, data.modifiers)
        compare(activations, data.activates ? 1 : 0)
    }

    function test_tap_activates_without_moving_focus() {
        const item = createTemporaryObject(focusable, testCase)
        mouseClick(item, 2, 2)
        compare(activations, 1)
        verify(!item.activeFocus)
        compare(findChild(item, "kx-cursor").cursorShape, Qt.PointingHandCursor)
        compare(item.Accessible.role, Accessible.Button)
    }

    function test_without_action_it_focuses_but_is_not_a_button() {
        const item = createTemporaryObject(focusable, testCase, { action: null })
        item.forceActiveFocus()
        verify(item.focused)
        verify(findChild(item, "kx-focus-ring").visible)
        keyClick(Qt.Key_Return)
        mouseClick(item)
        compare(activations, 0)
        verify(!findChild(item, "kx-cursor").enabled)
        verify(item.Accessible.role !== Accessible.Button)
    }

    function test_disabled_item_takes_no_focus_and_ignores_taps() {
        const item = createTemporaryObject(focusable, testCase, { enabled: false })
        item.forceActiveFocus()
        verify(!item.activeFocus)
        mouseClick(item)
        compare(activations, 0)
    }

    function test_focus_scale_animates_unless_motion_is_reduced() {
        const item = createTemporaryObject(focusable, testCase, { focusScale: 1.04 })
        item.forceActiveFocus()
        verify(item.scale < 1.04)
        tryCompare(item, "scale", 1.04, 1000)
        item.focus = false
        tryCompare(item, "scale", 1.0, 1000)

        KxAccessibility.reduceMotion = true
        item.forceActiveFocus()
        compare(item.scale, 1.04)
    }

    function test_tv_button_without_action_is_unfocusable_and_stays_unfocused() {
        const button = createTemporaryObject(tvButton, testCase, { label: "Xem phim" })
        button.forceActiveFocus()
        verify(!button.activeFocus)
        verify(Qt.colorEqual(button.contentItem.color, KxTheme.surfaceHigh))
        verify(Qt.colorEqual(button.contentColor, KxTheme.textPrimary))
    }

    function test_icon_only_tv_button_is_a_56_square_with_a_24_icon() {
        const button = createTemporaryObject(tvButton, testCase, { icon: KxIcons.search, action: () => {} })
        compare(button.width, 56)
        compare(button.height, 56)
        const icons = button.contentItem.children[0].children
        compare(icons[0].size, 24)
        verify(!icons[1].visible)
    }

    function test_focused_tv_button_turns_light_with_dark_content() {
        const button = createTemporaryObject(tvButton, testCase, { label: "Xem phim", semanticLabel: "", action: () => testCase.activations++ })
        compare(button.Accessible.name, "Xem phim")
        button.forceActiveFocus()
        verify(Qt.colorEqual(button.contentColor, KxTheme.background))
        tryVerify(() => Qt.colorEqual(button.contentItem.color, KxTheme.textPrimary), 1000)
        keyClick(Qt.Key_Select)
        compare(activations, 1)
    }

    // The guard: a page with two buttons inside a nested scope.
    Component {
        id: guardedPage
        FocusScope {
            property alias guard: guard
            property alias first: first
            property alias second: second
            width: 300
            height: 200
            KxTvFocusGuard { id: guard; interval: 60000 }
            FocusScope {
                focus: true
                width: 300
                height: 200
                Column {
                    KxPrimaryButton { id: first; label: "Một"; action: () => {} }
                    KxPrimaryButton { id: second; label: "Hai"; action: () => {} }
                }
            }
        }
    }

    function test_guard_refocuses_on_the_second_tick_without_real_focus() {
        const page = createTemporaryObject(guardedPage, testCase)
        page.forceActiveFocus()
        page.guard.active = true
        verify(findChild(page.guard, "kx-focus-guard-timer").running)
        verify(!page.first.focused && !page.first.activeFocus)

        page.guard.tick()
        compare(page.guard.misses, 1)
        verify(!page.first.activeFocus)
        page.guard.tick()
        compare(page.guard.misses, 0)
        verify(page.first.activeFocus)

        // A tick with real focus starts the count again.
        page.second.forceActiveFocus()
        page.guard.tick()
        compare(page.guard.misses, 0)
        verify(page.second.activeFocus)
    }

    function test_guard_counts_from_zero_when_switched_and_holds_no_timer_while_inactive() {
        const page = createTemporaryObject(guardedPage, testCase)
        page.forceActiveFocus()
        page.guard.active = true
        page.guard.tick()
        compare(page.guard.misses, 1)
        page.guard.active = false
        compare(page.guard.misses, 0)
        verify(!findChild(page.guard, "kx-focus-guard-timer").running)
        page.guard.tick()
        compare(page.guard.misses, 0)
        page.guard.active = true
        compare(page.guard.misses, 0)
    }

    // The keeper: the lower button is declared first, so reading order differs from declaration order.
    Component {
        id: keptDialog
        KxFocusKeeper {
            property alias upper: upper
            property alias lower: lower
            property alias nested: nested
            interval: 60000
            width: 300
            height: 200
            KxPrimaryButton { id: lower; y: 100; label: "Dưới"; action: () => {} }
            KxPrimaryButton { id: upper; y: 10; label: "Trên"; action: () => {} }
            FocusScope { id: nested; y: 160; width: 10; height: 10 }
        }
    }
    Component {
        id: emptyKeeper
        KxFocusKeeper { interval: 60000; Rectangle { width: 20; height: 20 } }
    }
    Component {
        id: outsider
        KxPrimaryButton { label: "Ngoài"; action: () => {} }
    }

    function test_keeper_focuses_its_first_item_in_reading_order() {
        const dialog = createTemporaryObject(keptDialog, testCase)
        tryVerify(() => dialog.upper.activeFocus)
    }

    Component {
        id: row
        Item {
            property alias leftButton: leftButton
            width: 300
            height: 100
            KxPrimaryButton { x: 150; y: 0; label: "Phải"; buttonHeight: 44; action: () => {} }
            KxPrimaryButton { id: leftButton; x: 0; y: 6; label: "Trái"; buttonHeight: 30; action: () => {} }
            KxPrimaryButton { x: 0; y: 60; label: "Dưới"; action: () => {} }
        }
    }

    function test_first_focusable_is_the_left_most_of_the_top_row() {
        const items = createTemporaryObject(row, testCase)
        compare(KxFocus.firstFocusableIn(items), findChild(items.leftButton, "kx-button"))
        compare(KxFocus.firstFocusableIn(null), null)
    }

    function test_keeper_moves_focus_off_a_nested_scope() {
        const dialog = createTemporaryObject(keptDialog, testCase)
        tryVerify(() => dialog.upper.activeFocus)
        dialog.nested.forceActiveFocus()
        verify(dialog.nested.activeFocus)
        dialog.check()
        verify(dialog.upper.activeFocus)
    }

    // Kit buttons and TV buttons are focus scopes to Qt; focus on one of them is focus kept in the dialog.
    Component {
        id: keptButtons
        KxFocusKeeper {
            property alias first: first
            property alias second: second
            interval: 60000
            width: 300
            height: 200
            Column {
                KxPrimaryButton { id: first; label: "Cập nhật"; action: () => {} }
                KxPrimaryButton { id: second; label: "Để sau"; action: () => {} }
            }
        }
    }
    Component {
        id: keptTvButtons
        KxFocusKeeper {
            property alias first: first
            property alias second: second
            interval: 60000
            width: 300
            height: 200
            Column {
                KxTvButton { id: first; label: "Cập nhật"; action: () => {} }
                KxTvButton { id: second; label: "Để sau"; action: () => {} }
            }
        }
    }
    function holdsFocus(button) {
        const inner = findChild(button, "kx-button")
        return inner ? inner.activeFocus : button.activeFocus
    }
    function test_tab_moves_between_buttons_inside_a_keeper_data() {
        return [
            { tag: "kit buttons", dialog: keptButtons },
            { tag: "TV buttons", dialog: keptTvButtons },
        ]
    }
    function test_tab_moves_between_buttons_inside_a_keeper(data) {
        const dialog = createTemporaryObject(data.dialog, testCase)
        tryVerify(() => holdsFocus(dialog.first))
        keyClick(Qt.Key_Tab)
        verify(holdsFocus(dialog.second))
        dialog.check()  // the periodic check
        verify(holdsFocus(dialog.second))
        wait(0)         // the check scheduled by the focus change
        verify(holdsFocus(dialog.second))
    }

    // The arrows' walk of a view: along the Tab chain while it stays inside the scope.
    Component {
        id: walkedView
        Item {
            property alias inside: inside
            property alias first: first
            property alias second: second
            width: 300
            height: 200
            Column {
                id: inside
                KxTvButton { id: first; label: "Một"; action: () => {} }
                KxTvButton { id: second; label: "Hai"; action: () => {} }
            }
            KxTvButton { y: 150; label: "Ngoài"; action: () => {} }
        }
    }
    function test_focus_steps_within_its_scope() {
        const view = createTemporaryObject(walkedView, testCase)
        view.first.forceActiveFocus()
        verify(KxFocus.stepFocusWithin(view.inside, true))
        verify(holdsFocus(view.second))
        verify(!KxFocus.stepFocusWithin(view.inside, true))  // the next one lies outside
        verify(holdsFocus(view.second))
        verify(KxFocus.stepFocusWithin(view.inside, false))
        verify(holdsFocus(view.first))
        verify(!KxFocus.stepFocusWithin(view.inside, false))  // the chain wraps to the one outside
        verify(holdsFocus(view.first))
        verify(!KxFocus.stepFocusWithin(null, true))
    }

    function test_keeper_without_focusable_items_leaves_focus_alone() {
        const other = createTemporaryObject(outsider, testCase)
        const keeper = createTemporaryObject(emptyKeeper, testCase)
        other.forceActiveFocus()
        keeper.check()
        verify(other.focused || findChild(other, "kx-button").activeFocus)
    }
}
