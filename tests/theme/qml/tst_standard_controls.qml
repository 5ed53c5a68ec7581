import QtQuick
import QtQuick.Controls
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "StandardControls"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component { id: button; Button { x: 20; y: 20; text: "Lưu" } }
    Component { id: scrollBar; ScrollBar { x: 20; y: 20; height: 100; size: 0.3; active: true; policy: ScrollBar.AlwaysOn } }
    Component { id: textField; TextField { x: 20; y: 20; placeholderText: "Email" } }
    Component { id: checkBox; CheckBox { text: "Nhớ tôi" } }
    Component { id: toggle; Switch {} }
    Component { id: label; Label { text: "Nội dung" } }
    Component { id: dialog; Dialog { title: "Xoá khỏi danh sách?"; modal: true; width: 300; height: 160 } }
    Component { id: sheet; Drawer { edge: Qt.BottomEdge; width: 400; height: 120 } }
    Component { id: menu; Menu { MenuItem { text: "Sửa" } MenuSeparator {} MenuItem { text: "Xoá" } } }
    Component { id: toolButton; ToolButton { x: 20; y: 20 } }
    Component { id: roundButton; RoundButton { x: 20; y: 20; radius: 8 } }

    function test_standard_controls_use_the_theme_style() {
        const b = createTemporaryObject(button, testCase)
        verify(b.toString().indexOf("Button") >= 0)
        verify(Qt.colorEqual(b.background.color, KxTheme.gold))
        compare(b.background.implicitHeight, 44)
        compare(b.font.family, "BeVietnamPro")
        compare(b.font.weight, 700)
    }

    function test_disabled_hovered_filled_button_resolves_to_disabled_colours() {
        const b = createTemporaryObject(button, testCase, { enabled: false })
        mouseMove(b, 10, 10)
        verify(Qt.colorEqual(b.background.color, "#ff2a3a2f"))
        verify(Qt.colorEqual(b.foreground, "#ff7f8a82"))
        b.enabled = true
        verify(b.hovered)
        verify(Qt.colorEqual(b.background.color, "#fff6da86"))
        b.forceActiveFocus(Qt.TabFocusReason)
        compare(b.background.border.width, 3)
        b.flat = true
        verify(Qt.colorEqual(b.foreground, "#fff6da86"))
        mouseMove(testCase, 1, 1)
    }

    function test_dragged_scrollbar_thumb_is_strong_without_hover() {
        const bar = createTemporaryObject(scrollBar, testCase)
        compare(bar.contentItem.implicitWidth, 6)
        compare(bar.contentItem.radius, 3)
        verify(Qt.colorEqual(bar.contentItem.color, "#ff2a3a2f"))
        bar.pressed = true
        verify(!bar.hovered)
        verify(Qt.colorEqual(bar.contentItem.color, "#ff3a4b3f"))
    }

    function test_text_field_border_turns_gold_with_focus() {
        const field = createTemporaryObject(textField, testCase)
        verify(Qt.colorEqual(field.background.border.color, "#ff2a3a2f"))
        verify(Qt.colorEqual(field.background.color, "#ff141c17"))
        field.forceActiveFocus()
        verify(Qt.colorEqual(field.background.border.color, "#ffe9c04f"))
        field.enabled = false
        verify(Qt.colorEqual(field.background.border.color, "#ff223027"))
    }

    function test_check_box_and_switch_colours() {
        const box = createTemporaryObject(checkBox, testCase)
        verify(Qt.colorEqual(box.indicator.color, "#00000000"))
        compare(box.indicator.border.width, 1.5)
        box.checked = true
        verify(Qt.colorEqual(box.indicator.color, KxTheme.gold))
        const s = createTemporaryObject(toggle, testCase)
        verify(Qt.colorEqual(s.indicator.color, "#ff2a3a2f"))
        verify(Qt.colorEqual(s.indicator.children[0].color, "#ffa4aea7"))
        s.checked = true
        verify(Qt.colorEqual(s.indicator.color, KxTheme.gold))
        verify(Qt.colorEqual(s.indicator.children[0].color, "#ff1a1405"))
    }

    function test_plain_label_is_the_body_role_in_the_main_colour() {
        const l = createTemporaryObject(label, testCase)
        verify(Qt.colorEqual(l.color, "#fff4f2ed"))
        compare(l.font.pixelSize, 14)
        compare(l.lineHeight, 21)
    }

    function test_icon_buttons_take_a_gold_side_with_keyboard_focus() {
        const tool = createTemporaryObject(toolButton, testCase)
        compare(tool.width, 44)
        compare(tool.background.border.width, 0)
        tool.forceActiveFocus(Qt.TabFocusReason)
        compare(tool.background.border.width, 3)
        verify(Qt.colorEqual(tool.background.border.color, KxTheme.gold))
        const round = createTemporaryObject(roundButton, testCase)
        compare(round.background.radius, 8)
        verify(Qt.colorEqual(round.icon.color, KxTheme.textPrimary))
    }

    function test_popups_open_in_the_theme() {
        const d = createTemporaryObject(dialog, testCase)
        d.open()
        tryVerify(() => d.opened)
        compare(d.background.radius, 20)
        verify(Qt.colorEqual(d.background.color, "#ff141c17"))
        verify(Qt.colorEqual(d.background.border.color, "#ff2a3a2f"))
        compare(d.header.text, "Xoá khỏi danh sách?")
        compare(d.header.font.pixelSize, 22)
        d.close()
        tryVerify(() => !d.visible)

        const s = createTemporaryObject(sheet, testCase)
        s.open()
        tryVerify(() => s.opened)
        compare(s.background.children[0].radius, 24)
        s.close()
        tryVerify(() => !s.visible)

        const m = createTemporaryObject(menu, testCase)
        m.open()
        tryVerify(() => m.opened)
        compare(m.background.radius, 12)
        compare(m.itemAt(0).font.pixelSize, 14)
        m.close()
    }
}
