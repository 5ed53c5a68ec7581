import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "TextField"
    when: windowShown
    visible: true
    width: 500
    height: 400

    property var changes: []
    property var submissions: []

    Component {
        id: field
        KxTextField {
            x: 20
            y: 20
            width: 300
            onChanged: text => testCase.changes = testCase.changes.concat([text])
            onSubmitted: text => testCase.submissions = testCase.submissions.concat([text])
        }
    }

    function cleanup() {
        changes = []
        submissions = []
    }

    function input(item) { return findChild(item, "kx-field-input") }
    function box(item) { return findChild(item, "kx-field-box") }

    function test_clear_button_follows_the_text() {
        const item = createTemporaryObject(field, testCase, { clearable: true, hint: "Tìm phim" })
        const clear = findChild(item, "kx-clear-text")
        verify(!clear.visible)
        input(item).forceActiveFocus()
        keyClick(Qt.Key_A)
        verify(clear.visible)
        compare(clear.label, "Xóa chữ")
        compare(clear.iconSize, 18)
        keyClick(Qt.Key_B)
        compare(changes, ["a", "ab"])
        mouseClick(clear)
        compare(item.text, "")
        verify(!clear.visible)
        compare(changes, ["a", "ab", ""])
    }

    function test_password_field_shows_only_the_toggle() {
        const item = createTemporaryObject(field, testCase, { password: true, clearable: true, text: "bí mật" })
        const toggle = findChild(item, "kx-password-toggle")
        verify(toggle.visible)
        compare(findChild(item, "kx-clear-text"), null)
        compare(input(item).echoMode, TextInput.Password)
        compare(input(item).displayText, "••••••")
        compare(toggle.label, "Hiện mật khẩu")
        compare(toggle.icon, KxIcons.eye)
        mouseClick(toggle)
        compare(input(item).echoMode, TextInput.Normal)
        compare(toggle.label, "Ẩn mật khẩu")
        compare(toggle.icon, KxIcons.eyeOff)
        verify(input(item).inputMethodHints & Qt.ImhSensitiveData)
        verify(input(item).inputMethodHints & Qt.ImhNoPredictiveText)
    }

    function test_error_colours_the_border_and_shows_the_line() {
        const item = createTemporaryObject(field, testCase, { error: "" })
        const line = findChild(item, "kx-field-error")
        verify(!line.visible)
        verify(Qt.colorEqual(box(item).border.color, KxTheme.border))
        input(item).forceActiveFocus()
        verify(Qt.colorEqual(box(item).border.color, KxTheme.gold))
        item.error = "Mật khẩu không đúng"
        verify(line.visible)
        compare(line.text, "Mật khẩu không đúng")
        compare(line.Accessible.role, Accessible.AlertMessage)
        verify(Qt.colorEqual(box(item).border.color, "#ffff8a65"))
        input(item).focus = false
        testCase.forceActiveFocus()
        verify(Qt.colorEqual(box(item).border.color, "#ff7a3326"))
        item.enabled = false
        verify(Qt.colorEqual(box(item).border.color, "#ff223027"))
    }

    function test_sizes_follow_the_minimum_height_data() {
        return [
            { tag: "40", height: 40, font: 14, padding: 10.9 },
            { tag: "48", height: 48, font: 15, padding: 14.25 },
            { tag: "20", height: 20, font: 14, padding: 4 },
        ]
    }
    function test_sizes_follow_the_minimum_height(data) {
        const item = createTemporaryObject(field, testCase, { minimumHeight: data.height })
        compare(item.fontSize, data.font)
        fuzzyCompare(item.verticalPadding, data.padding, 1e-9)
        compare(input(item).font.pixelSize, data.font)
        verify(input(item).height >= data.height)
    }

    function test_maximum_length_stops_input_without_a_counter() {
        const item = createTemporaryObject(field, testCase, { maximumLength: 3, label: "Mã" })
        input(item).forceActiveFocus()
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_2)
        keyClick(Qt.Key_3)
        keyClick(Qt.Key_4)
        compare(item.text, "123")
        keyClick(Qt.Key_Return)
        compare(submissions, ["123"])
        compare(findChild(item, "kx-field-label").text, "Mã")
        compare(input(item).Accessible.name, "Mã")
    }

    function test_disabled_clearable_field_shows_an_inactive_clear_button() {
        const item = createTemporaryObject(field, testCase, { clearable: true, text: "abc", enabled: false })
        const clear = findChild(item, "kx-clear-text")
        verify(clear.visible)
        mouseClick(clear)
        compare(item.text, "abc")
        compare(changes, [])
    }

    function test_semantic_label_only_without_a_visible_label() {
        const item = createTemporaryObject(field, testCase, { semanticLabel: "Tìm phim", leadingIcon: KxIcons.search })
        compare(input(item).Accessible.name, "Tìm phim")
        compare(input(item).leftPadding, 44)
        verify(!findChild(item, "kx-field-label").visible)
    }
}
