import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Buttons"
    when: windowShown
    visible: true
    width: 600
    height: 300

    property int presses: 0

    Component {
        id: primary
        KxPrimaryButton { x: 40; y: 40; label: "Tiếp tục"; icon: KxIcons.play }
    }
    Component {
        id: outline
        KxOutlineButton { x: 40; y: 40; label: "Chia sẻ" }
    }
    Component {
        id: textButton
        KxTextButton { x: 40; y: 40; label: "Quên mật khẩu?" }
    }
    Component {
        id: iconButton
        KxIconButton { x: 40; y: 40; icon: KxIcons.bell }
    }

    function init() {
        presses = 0
    }

    function press() {
        presses++
    }

    function body(button) { return findChild(button, "kx-button-body") }
    function inner(button) { return findChild(button, "kx-button") }
    function label(button) { return findChild(button, "kx-button-label") }

    function test_disabled_primary_keeps_disabled_colours_under_the_pointer() {
        const button = createTemporaryObject(primary, testCase)
        mouseMove(button, 10, 10)
        verify(Qt.colorEqual(button.background, "#ff2a3a2f"))
        verify(Qt.colorEqual(button.foreground, "#ff7f8a82"))
        verify(Qt.colorEqual(body(button).color, "#ff2a3a2f"))
        compare(findChild(button, "kx-cursor").cursorShape, Qt.ArrowCursor)
        button.forceActiveFocus()
        verify(!inner(button).activeFocus)
        verify(!inner(button).enabled)  // announced as a disabled button
        compare(inner(button).Accessible.role, Accessible.Button)
        mouseClick(button)
        compare(presses, 0)
    }

    function test_enabled_primary_hovers_and_shows_the_hand() {
        const button = createTemporaryObject(primary, testCase, { action: press })
        verify(Qt.colorEqual(button.background, KxTheme.gold))
        mouseMove(button, 10, 10)
        tryVerify(() => Qt.colorEqual(button.background, "#fff6da86"))
        verify(Qt.colorEqual(button.foreground, "#ff1a1405"))
        compare(findChild(button, "kx-cursor").cursorShape, Qt.PointingHandCursor)
        mouseClick(button)
        compare(presses, 1)
        mouseMove(testCase, 1, 1)
    }

    function test_loading_primary_keeps_gold_and_refuses_input() {
        const button = createTemporaryObject(primary, testCase, { action: press, loading: true })
        mouseMove(button, 10, 10)
        verify(Qt.colorEqual(button.background, KxTheme.gold))
        verify(Qt.colorEqual(button.foreground, "#ff1a1405"))
        compare(findChild(button, "kx-cursor").cursorShape, Qt.ArrowCursor)
        const row = label(button).parent
        verify(row.children[0].visible)     // the spinner
        compare(row.children[0].semanticLabel, "Đang tải")
        verify(!row.children[1].visible)    // the icon
        mouseClick(button)
        button.forceActiveFocus()
        verify(!inner(button).activeFocus)
        keyClick(Qt.Key_Return)
        compare(presses, 0)
        mouseMove(testCase, 1, 1)
    }

    function test_activation_keys_data() {
        return [
            { tag: "Enter", key: Qt.Key_Return, modifiers: Qt.NoModifier },
            { tag: "numpad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier },
            { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
            { tag: "Select", key: Qt.Key_Select, modifiers: Qt.NoModifier },
        ]
    }
    function test_activation_keys(data) {
        const button = createTemporaryObject(primary, testCase, { action: press })
        button.forceActiveFocus()
        verify(inner(button).activeFocus)
        keyClick(data.key, data.modifiers)
        compare(presses, 1)
    }

    function test_keyboard_focus_draws_the_ring_two_pixels_outside() {
        const button = createTemporaryObject(primary, testCase, { action: press })
        const ring = findChild(button, "kx-focus-ring")
        inner(button).forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        const box = ring.mapToItem(button, 0, 0, ring.width, ring.height)
        compare(box.x, -5)
        compare(box.y, -5)
        compare(box.width, button.width + 10)
        compare(box.height, 54)
        compare(ring.border.width, 3)
        compare(ring.radius, 12 + 5)
    }

    // Focus shows the ring however it arrived (Enter acts on an autofocused button, so it must show); a click
    // does not move focus, so it draws no ring.
    function test_autofocus_shows_the_ring_and_a_click_does_not() {
        const focused = createTemporaryObject(primary, testCase, { action: press, autofocus: true })
        verify(inner(focused).activeFocus)
        verify(findChild(focused, "kx-focus-ring").visible)
        const clicked = createTemporaryObject(outline, testCase, { action: press, x: 300 })
        mouseClick(clicked)
        compare(presses, 1)
        verify(!inner(clicked).activeFocus)
        verify(!findChild(clicked, "kx-focus-ring").visible)
    }

    function test_outline_and_text_buttons_when_disabled() {
        const outlined = createTemporaryObject(outline, testCase)
        tryVerify(() => Qt.colorEqual(body(outlined).border.color, "#ff223027"))
        compare(body(outlined).border.width, 1)
        const link = createTemporaryObject(textButton, testCase)
        verify(Qt.colorEqual(link.foreground, "#ff7f8a82"))
        compare(body(link).border.width, 0)
        outlined.action = press
        verify(Qt.colorEqual(outlined.borderColor, "#ff2a3a2f"))
        outlined.strong = true
        verify(Qt.colorEqual(outlined.borderColor, "#ff3a4b3f"))
    }

    function test_medium_outline_label_is_14_px_and_primary_15() {
        compare(label(createTemporaryObject(outline, testCase)).font.pixelSize, 14)
        compare(label(createTemporaryObject(outline, testCase, { size: KxButtonSize.large })).font.pixelSize, 16)
        compare(label(createTemporaryObject(primary, testCase)).font.pixelSize, 15)
        compare(createTemporaryObject(primary, testCase, { size: KxButtonSize.large }).height, 52)
        compare(createTemporaryObject(textButton, testCase, { action: press }).height, 36)
    }

    function test_long_label_is_cut_on_one_line() {
        const button = createTemporaryObject(primary, testCase, { action: press,
                                                                  label: "Một nhãn rất dài không vừa với nút này" })
        button.width = 120
        const text = label(button)
        tryVerify(() => text.truncated)
        compare(text.lineCount, 1)
        verify(text.width <= 120 - 2 * 20)
    }

    function test_icon_button_tooltip_follows_its_label() {
        const silent = createTemporaryObject(iconButton, testCase, { action: press })
        mouseMove(silent, 20, 20)
        wait(50)
        verify(!findChild(silent, "kx-icon-tooltip").visible)

        const labelled = createTemporaryObject(iconButton, testCase, { action: press, label: "Thông báo", x: 200 })
        mouseMove(labelled, 20, 20)
        tryVerify(() => findChild(labelled, "kx-icon-tooltip").visible)
        compare(findChild(labelled, "kx-icon-tooltip").text, "Thông báo")
        compare(labelled.Accessible.name, "Thông báo")
        mouseMove(testCase, 1, 1)
    }

    function test_icon_button_without_action_is_faint_and_unfocusable() {
        const button = createTemporaryObject(iconButton, testCase, { dot: true })
        verify(Qt.colorEqual(button.contentItem.children[0].resolvedColor, "#ff7f8a82"))
        button.forceActiveFocus()
        verify(!button.activeFocus)
        const dot = findChild(button, "kx-icon-dot")
        verify(dot.visible)
        compare(dot.x, 44 - 11 - 8)
        compare(dot.y, 10)
        compare(button.radius, 22)
    }
}
